#include "TAV/Sound/SoundMgr.h"

#include "Kits/Audio/AudioKit.h"
#include "TAV/Core/Assert.h"

TAV_IMPLEMENT_CLASS(TSoundMgr, TInstance, FACTORY_PRIORITY_SOUND_MANAGER, 0);

void TSoundMgr::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    TAV_ASSERT_MSG(m_bInitialised == false, "SoundMgr already initialised");
    m_bInitialised = true;
}

void TSoundMgr::Update(float /*fElapsed*/) { AudioKit::Update(); }

TInstance* TSoundMgr::GetListener() const
{
    std::span<TInstance* const> aListeners = m_Listeners.GetEntries();
    if (!TAV_ASSERT_MSG(!aListeners.empty(), "SoundMgr has no listener"))
        return NULL;
    return aListeners.front();
}
