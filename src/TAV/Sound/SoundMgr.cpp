#include "TAV/Sound/SoundMgr.h"

#include "Kits/Audio/AudioKit.h"
#include "TAV/Core/Assert.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Sound/SoundListener.h"
#include "TAV/Sound/SoundSource.h"

TAV_IMPLEMENT_CLASS(TSoundMgr, TInstance, FACTORY_PRIORITY_SOUND_MANAGER, 0);
TAV_IMPLEMENT_FIELDS(TSoundMgr, TInstance);

TAV_PROPERTIES(TSoundMgr) {
    TAV_PROPERTY(REAL, "MasterVolume", GetMasterVolume, SetMasterVolume);
    TAV_PROPERTY(REAL, "MasterPitch", GetMasterPitch, SetMasterPitch);
    TAV_PROPERTY(BOOLEAN, "SoundEnabled", GetSoundEnabled);
    TAV_PROPERTY(BOOLEAN, "Initialised", GetInitialised, SetInitialised);
}

template <class TArchive>
void TSoundMgr::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "MasterVolume", m_fMasterVolume);
    ExchangeNamedValue(pArchive, "MasterPitch", m_fMasterPitch);
    ExchangeNamedValue(pArchive, "SoundEnabled", m_bSoundEnabled);
}

void TSoundMgr::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // Initialised again, read back over itself (a saved manager loaded again), it stays so.
    m_bInitialised = true;
}

void TSoundMgr::Update(float /*fElapsed*/) { AudioKit::Update(); }

void TSoundMgr::SetMasterVolume(float fVolume)
{
    m_fMasterVolume = fVolume;
    for (TSoundSource* pSource : m_Sources2D.GetEntries())
        pSource->ApplyVolume();
    for (TSoundSource* pSource : m_Sources3D.GetEntries())
        pSource->ApplyVolume();
}

void TSoundMgr::SetMasterPitch(float fPitch)
{
    m_fMasterPitch = fPitch;
    for (TSoundSource* pSource : m_Sources2D.GetEntries())
        pSource->ApplyPitch();
    for (TSoundSource* pSource : m_Sources3D.GetEntries())
        pSource->ApplyPitch();
}

TSoundListener* TSoundMgr::GetListener() const
{
    std::span<TSoundListener* const> aListeners = m_Listeners.GetEntries();
    if (aListeners.empty()) {
        // A listener whose package left this manager out was named at its line: the game's
        // sources go unheard without a report each time they ask.
        if (!TSoundListener::AnyReadWithoutManager())
            TAV_ASSERT_MSG(!aListeners.empty(), "SoundMgr has no listener");
        return NULL;
    }
    return aListeners.front();
}
