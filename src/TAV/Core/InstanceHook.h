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
    virtual ~TInstanceHook() { Unregister(); }
    TInstanceHook(const TInstanceHook&) = delete;
    TInstanceHook& operator=(const TInstanceHook&) = delete;

    virtual void OnInitialize(TInstance* pInstance) = 0;
    virtual void OnDestroy(TInstance* pInstance) = 0;

    void Register();
    // Any hook may unregister, and die, while the hooks are being called: from its own
    // OnDestroy, or from another's, or from the calls for an instance that a hook destroys.
    void Unregister();

private:
    friend class THookWalk;

    TPriorityNode m_Node;
};

TNodeList& GetInstanceHooks();

void CallInitializeHooks(TInstance* pInstance);
void CallDestroyHooks(TInstance* pInstance);
