#include "TAV/Core/InstanceHook.h"

TNodeList& GetInstanceHooks()
{
    static TNodeList s_Hooks;
    return s_Hooks;
}

void TInstanceHook::Register() { GetInstanceHooks().InsertByPriority(&m_Node); }

void TInstanceHook::Unregister() { m_Node.UnlinkIfLinked(); }

void CallInitializeHooks(TInstance* pInstance)
{
    for (TInstanceHook::TIterator it(GetInstanceHooks()); it.Next();)
        it.Get()->OnInitialize(pInstance);
}

void CallDestroyHooks(TInstance* pInstance)
{
    for (TInstanceHook::TIterator it(GetInstanceHooks()); it.Next();)
        it.Get()->OnDestroy(pInstance);
}
