/*
 * Holds a listener's frame and velocity and passes them to the audio kit. Either setter stores its
 * value and then sends the whole set, so the kit gets position, directions and velocity together.
 * Construction and destruction keep a shared count of listeners, which supplies a new listener's
 * index and goes along with each selection in the kit.
 */
#include "TAV/Sound/SoundListener.h"

#include "Kits/Audio/AudioKit.h"
#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Sound/KitVector.h"
#include "TAV/Sound/SoundMgr.h"

TAV_IMPLEMENT_CLASS(TSoundListener, TInstance, FACTORY_PRIORITY_SOUND_LISTENER, 1);

TAV_PROPERTIES(TSoundListener) {
    TAV_PROPERTY(MATRIX, "Orientation", GetOrientation, SetOrientationProperty);
    TAV_PROPERTY(VECTOR, "Velocity", GetVelocity, SetVelocityProperty);
    TAV_PROPERTY(INTEGER, "ListenerIndex", GetListenerIndex, SetListenerIndex);
    TAV_REQUIRED_PROPERTY(POINTER, "SoundMgr", GetSoundMgr);
}

int32_t TSoundListener::s_nNumListeners = 0;
int32_t TSoundListener::s_nReadWithoutManager = 0;

// The count is read before it grows, so the first listener gets index 0.
TSoundListener::TSoundListener() : m_nListenerIndex(s_nNumListeners++) {}

TSoundListener::~TSoundListener()
{
    m_nListenerIndex = -1;
    --s_nNumListeners;
    // Otherwise the shared count would stay raised and keep the manager quiet about a missing
    // listener.
    CountAsReadWithoutManager(false);
    if (TSoundMgr* pSoundMgr = GetSoundMgr())
        pSoundMgr->RemoveListener(this);
}

void TSoundListener::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // Without its manager (the package's load named it) the listener hears nothing.
    TSoundMgr* pSoundMgr = GetSoundMgr();
    if (pSoundMgr != nullptr)
        pSoundMgr->AddListener(this);
    // Initialised again with its manager present, a listener counted earlier is taken out.
    CountAsReadWithoutManager(bPropertiesRead && pSoundMgr == nullptr);
}

void TSoundListener::CountAsReadWithoutManager(bool bCount)
{
    // The flag lets a listener add itself to the shared count only once, however often it is
    // initialised.
    if (bCount == m_bCountedWithoutManager)
        return;
    m_bCountedWithoutManager = bCount;
    s_nReadWithoutManager += bCount ? 1 : -1;
}

void TSoundListener::SetOrientation(const RwMatrix* pMatrix)
{
    if (!TAV_ASSERT(pMatrix != NULL))
        return;
    m_Orientation.Assign(*pMatrix);
    UpdateAttributes();
}

void TSoundListener::SetVelocity(const RwV3d* pVelocity)
{
    if (!TAV_ASSERT(pVelocity != NULL))
        return;
    static_cast<RwV3d&>(m_Velocity) = *pVelocity;
    UpdateAttributes();
}

void TSoundListener::UpdateAttributes()
{
    // The attribute call below names no listener, so the selection has to come first.
    AudioKit::SelectListener(m_nListenerIndex, s_nNumListeners);
    const AudioKit::AudioVector position = ToKitVector(m_Orientation.GetPos());
    const AudioKit::AudioVector velocity = ToKitVector(m_Velocity);
    const RwV3d& forward = m_Orientation.GetAt();
    const RwV3d& top = m_Orientation.GetUp();
    AudioKit::SetListenerAttributes(&position, &velocity, forward.x, forward.y, forward.z, top.x, top.y, top.z);
}

TAV_IMPLEMENT_FIELDS(TSoundListener, TInstance);

template <class TArchive>
void TSoundListener::ExchangeProperties(TArchive* pArchive)
{
    // ListenerIndex is not among the values exchanged here, so reading leaves the index from
    // construction in place.
    ExchangeNamedValue(pArchive, "Orientation", m_Orientation.AsRwMatrix());
    ExchangeNamedValue(pArchive, "Velocity", m_Velocity);
    ExchangeNamedValue(pArchive, "SoundMgr", m_pSoundMgr);
}
