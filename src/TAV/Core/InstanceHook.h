#pragma once
// Observers of every instance's initialisation and destruction (the debugging services keep
// their watch lists with them). Hooks are called in descending priority.
#include "TAV/Core/Node.h"
#include "TAV/Core/NodeList.h"

#include <cstdint>

class TInstance;

class TInstanceHook {
public:
    explicit TInstanceHook(int32_t nPriority) : m_Node(nPriority) {}
    virtual ~TInstanceHook() = default;
    TInstanceHook(const TInstanceHook&) = delete;
    TInstanceHook& operator=(const TInstanceHook&) = delete;

    virtual void OnInitialize(TInstance* pInstance) = 0;
    virtual void OnDestroy(TInstance* pInstance) = 0;

    void Register();
    // A hook may unregister itself from its own OnDestroy.
    void Unregister();

private:
    friend void CallInitializeHooks(TInstance* pInstance);
    friend void CallDestroyHooks(TInstance* pInstance);

    TPriorityNode m_Node;
    using TIterator = TNodeList::TIterator<TInstanceHook, &TInstanceHook::m_Node>;
};

TNodeList& GetInstanceHooks();

void CallInitializeHooks(TInstance* pInstance);
void CallDestroyHooks(TInstance* pInstance);
