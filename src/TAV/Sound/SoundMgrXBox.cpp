#include "TAV/Sound/SoundMgrXBox.h"

#include "Kits/Audio/AudioKit.h"
#include "TAV/Core/Assert.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <new>

TAV_IMPLEMENT_CLASS(TSoundMgrXBox, TSoundMgr, FACTORY_PRIORITY_SOUND_MANAGER, 1);
TAV_IMPLEMENT_FIELDS(TSoundMgrXBox, TSoundMgr);

TAV_PROPERTIES(TSoundMgrXBox) {
    TAV_PROPERTY(INTEGER, "MemorySize", GetMemorySize);
}

namespace {

constexpr const char* DSP_IMAGE_PATH = "d:\\data\\sound\\dsstdfx.bin";
constexpr int SPEAKER_MODE = 6;
constexpr int MIX_RATE = 48000;

} // namespace

TSoundMgrXBox::~TSoundMgrXBox() { ShutdownAudioKit(); }

void TSoundMgrXBox::Initialize(bool bPropertiesRead)
{
    // Read back over itself (a saved manager loaded again), it keeps the running kit and its pool.
    const bool bAgain = GetInitialised();
    TSoundMgr::Initialize(bPropertiesRead);
    if (!bAgain)
        InitAudioKit();
}

template <class TArchive>
void TSoundMgrXBox::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "MemorySize", m_nMemorySize);
}

void TSoundMgrXBox::InitAudioKit()
{
    // A second pool would leave the running kit's pool behind.
    if (!TAV_ASSERT(m_pBuff == NULL))
        return;
    // A size from the package that is not positive or cannot be allocated gives the kit no pool:
    // it then refuses to start, says so, and the game runs silent.
    if (m_nMemorySize > 0)
        m_pBuff.reset(new (std::nothrow) uint8_t[static_cast<size_t>(m_nMemorySize)]);
    const size_t nPoolLength = m_pBuff != nullptr ? static_cast<size_t>(m_nMemorySize) : 0;

    // The kit allocates only inside the pool. What the kit answers is not examined: a kit that
    // did not start answers every later call harmlessly.
    AudioKit::SetMemoryPool(m_pBuff.get(), nPoolLength);
    AudioKit::SetDspImage(DSP_IMAGE_PATH);
    AudioKit::SetSpeakerMode(SPEAKER_MODE);
    AudioKit::Initialise(MIX_RATE, 0, 0);
}

void TSoundMgrXBox::ShutdownAudioKit()
{
    // The kit lets go of the pool before it is freed.
    AudioKit::Close();
    m_pBuff.reset();
}
