#include "TAV/Sound/SoundSource.h"

#include "Kits/Audio/AudioKit.h"
#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Sound/KitVector.h"
#include "TAV/Sound/SoundListener.h"
#include "TAV/Sound/SoundMgr.h"
#include "TAV/Sound/SoundSample.h"
#include "TAV/Sound/SoundSourceTemplate.h"

#include <cmath>
#include <limits>

TAV_IMPLEMENT_CLASS(TSoundSource, TInstance, FACTORY_PRIORITY_CONTROLLER, 1);

TAV_PROPERTIES(TSoundSource) {
    TAV_PROPERTY(REAL, "Volume", GetVolume, SetVolume);
    TAV_PROPERTY(REAL, "Pitch", GetPitch, SetPitch);
    TAV_PROPERTY(REAL, "Panning2D", GetPanning2D, SetPanning2D);
    TAV_PROPERTY(VECTOR, "Position", GetPosition, SetPositionProperty);
    TAV_PROPERTY(VECTOR, "Velocity", GetVelocity, SetVelocityProperty);
    TAV_PROPERTY(POINTER, "SoundMgr", GetSoundMgr);
    TAV_REQUIRED_PROPERTY(POINTER, "SSTemplate", GetSSTemplate);
    TAV_REQUIRED_PROPERTY(POINTER, "Listener", GetListener);
    TAV_PROPERTY(INTEGER, "ChannelHandle", GetChannelHandle);
    TAV_PROPERTY(INTEGER, "OrigFrequency", GetOrigFrequency);
}

namespace {

constexpr int KIT_PAN_CENTRE = 128;

// Truncates toward zero; factors far out of range (a huge master volume, a NaN from data) give
// the nearest integer the kit can take rather than an undefined conversion.
int TruncateToInt(float fValue)
{
    if (std::isnan(fValue))
        return 0;
    if (fValue >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (fValue <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(fValue);
}

} // namespace

TSoundSource::~TSoundSource()
{
    // Without a template, named at load, the source never joined a list.
    if (m_pSSTemplate.GetPtr() == nullptr)
        return;
    if (!TAV_ASSERT(m_pSSTemplate != NULL))
        return;
    // The source is in the list its sample chose at initialisation, or in none (a template
    // without a manager); leaving both needs no sample, which may be gone by now.
    TSoundMgr* pSoundMgr = GetSoundMgr();
    if (pSoundMgr == nullptr)
        return;
    pSoundMgr->RemoveSource2D(this);
    pSoundMgr->RemoveSource3D(this);
}

void TSoundSource::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // A source without a template, named at load, stands idle.
    if (m_pSSTemplate.GetPtr() == nullptr)
        return;
    // So does one whose template lacks its manager or sample, named at the template's load.
    TSoundMgr* pSoundMgr = GetSoundMgr();
    TSoundSample* pSample = TemplateSample();
    if (pSoundMgr == nullptr || pSample == nullptr)
        return;
    if (pSample->Is3D())
        pSoundMgr->AddSource3D(this);
    else
        pSoundMgr->AddSource2D(this);
}

TSoundMgr* TSoundSource::GetSoundMgr() const
{
    if (!TAV_ASSERT(m_pSSTemplate != NULL))
        return nullptr;
    const TSoundSourceTemplate* pTemplate = m_pSSTemplate.Get();
    return pTemplate != nullptr ? pTemplate->GetSoundMgr() : nullptr;
}

TSoundSample* TSoundSource::TemplateSample() const
{
    const TSoundSourceTemplate* pTemplate = m_pSSTemplate.GetLivePtr();
    return pTemplate != nullptr ? pTemplate->GetSample() : nullptr;
}

void TSoundSource::Play()
{
    if (m_pSSTemplate.GetPtr() == nullptr)
        return;
    const TSoundSourceTemplate* pTemplate = m_pSSTemplate.Get();
    if (pTemplate == nullptr)
        return;
    // A package's template without its sample or manager was named at load, and its sources stay
    // silent; one made in code asserts each time the game asks for a sound that cannot be heard.
    TSoundSample* pSample = pTemplate->GetSample();
    if (pTemplate->IsReadFromPackage() && (pSample == nullptr || pTemplate->GetSoundMgr() == nullptr))
        return;
    if (!TAV_ASSERT(pSample != NULL))
        return;

    // Paused, so that the voice is heard only with all its settings in place.
    if (pSample->GetPlaybackType() == SOUND_PLAYBACKMODE_STREAMED)
        m_nChannelHandle = AudioKit::PlayStream(-1, pSample->GetStream(), true);
    else
        m_nChannelHandle = AudioKit::PlaySample(-1, pSample->GetSample(), true);
    if (!HoldsChannel())
        return;
    m_nOrigFrequency = AudioKit::GetFrequency(m_nChannelHandle);
    ApplyVolume();
    ApplyPitch();
    SetPosition(&m_Position);
    AudioKit::SetPriority(m_nChannelHandle, pTemplate->GetPriority());
    AudioKit::SetPaused(m_nChannelHandle, false);
}

void TSoundSource::Stop()
{
    if (HoldsChannel())
        AudioKit::Stop(m_nChannelHandle);
}

bool TSoundSource::IsPlaying() const { return HoldsChannel() && AudioKit::IsPlaying(m_nChannelHandle); }

void TSoundSource::SetVolume(float fVolume)
{
    m_fVolume = fVolume;
    if (!HoldsChannel())
        return;
    if (!TAV_ASSERT(GetSoundMgr() != NULL) || !TAV_ASSERT(m_pSSTemplate != NULL))
        return;
    const TSoundSourceTemplate* pTemplate = m_pSSTemplate.Get();
    // Each product is a 32-bit float, as the kit's volume always was.
    float fKitVolume = GetSoundMgr()->GetMasterVolume();
    fKitVolume = fKitVolume * pTemplate->GetVolume();
    fKitVolume = fKitVolume * pTemplate->GetGroupVolume();
    fKitVolume = fKitVolume * m_fVolume;
    AudioKit::SetVolume(m_nChannelHandle, TruncateToInt(fKitVolume * 255.0f));
}

void TSoundSource::SetPitch(float fPitch)
{
    m_fPitch = fPitch;
    if (!HoldsChannel())
        return;
    if (!TAV_ASSERT(GetSoundMgr() != NULL))
        return;
    const float fFactor = GetSoundMgr()->GetMasterPitch() * m_fPitch;
    AudioKit::SetFrequency(m_nChannelHandle, TruncateToInt(static_cast<float>(m_nOrigFrequency) * fFactor));
}

int TSoundSource::KitPan(float fPanning)
{
    if (std::isnan(fPanning))
        return KIT_PAN_CENTRE;
    // The kit's centre lies nearer its right end: 128 steps to the left, 127 to the right.
    const float fClamped = std::fmax(-1.0f, std::fmin(1.0f, fPanning));
    return KIT_PAN_CENTRE + static_cast<int>(std::lround(fClamped * (fClamped < 0.0f ? 128.0f : 127.0f)));
}

void TSoundSource::SetPanning2D(float fPanning)
{
    m_fPanning2D = fPanning;
    const TSoundSample* pSample = TemplateSample();
    if (HoldsChannel() && pSample != nullptr && !pSample->Is3D())
        AudioKit::SetPan(m_nChannelHandle, KitPan(m_fPanning2D));
}

void TSoundSource::SetPosition(const RwV3d* pPosition)
{
    if (!TAV_ASSERT(pPosition != NULL))
        return;
    static_cast<RwV3d&>(m_Position) = *pPosition;
    if (HoldsChannel())
        SendAttributes(&m_Position, nullptr);
}

void TSoundSource::SetVelocity(const RwV3d* pVelocity)
{
    if (!TAV_ASSERT(pVelocity != NULL))
        return;
    static_cast<RwV3d&>(m_Velocity) = *pVelocity;
    if (HoldsChannel())
        SendAttributes(nullptr, &m_Velocity);
}

void TSoundSource::SendAttributes(const RwV3d* pPosition, const RwV3d* pVelocity)
{
    // Without a listener, named at load, the kit keeps the attributes it has.
    const TSoundListener* pListener = m_pListener.GetLivePtr();
    if (pListener == nullptr)
        return;
    AudioKit::SelectListener(pListener->GetListenerIndex(), TSoundListener::GetNumListeners());
    // The kit keeps the attribute that is not passed.
    const AudioKit::AudioVector position = pPosition != nullptr ? ToKitVector(*pPosition) : AudioKit::AudioVector{};
    const AudioKit::AudioVector velocity = pVelocity != nullptr ? ToKitVector(*pVelocity) : AudioKit::AudioVector{};
    AudioKit::SetChannelAttributes(m_nChannelHandle, pPosition != nullptr ? &position : nullptr,
                                   pVelocity != nullptr ? &velocity : nullptr);
}

TAV_IMPLEMENT_FIELDS(TSoundSource, TInstance);

template <class TArchive>
void TSoundSource::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Volume", m_fVolume);
    ExchangeNamedValue(pArchive, "Pitch", m_fPitch);
    ExchangeNamedValue(pArchive, "Panning2D", m_fPanning2D);
    ExchangeNamedValue(pArchive, "Position", m_Position);
    ExchangeNamedValue(pArchive, "Velocity", m_Velocity);
    ExchangeNamedValue(pArchive, "SoundMgr", m_pSoundMgr);
    ExchangeNamedValue(pArchive, "SSTemplate", m_pSSTemplate);
    ExchangeNamedValue(pArchive, "Listener", m_pListener);
}
