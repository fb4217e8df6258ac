#include "TAV/Core/InstanceHook.h"

#include "TAV/Core/FastCast.h"

// One call of every hook in order. Walks nest (a hook may destroy an instance); a hook that
// leaves the list moves every walk that was about to reach it on to the hook after it.
class THookWalk {
public:
    THookWalk() : m_pNext(GetInstanceHooks().GetFirst()), m_pOuter(s_pInnermost) { s_pInnermost = this; }
    ~THookWalk() { s_pInnermost = m_pOuter; }
    THookWalk(const THookWalk&) = delete;
    THookWalk& operator=(const THookWalk&) = delete;

    // The next hook, or NULL at the end.
    TInstanceHook* Next()
    {
        if (m_pNext == GetInstanceHooks().GetEnd())
            return nullptr;
        TNode* pNode = m_pNext;
        m_pNext = pNode->Next;
        return fast_cast<TInstanceHook>(pNode, -OffsetOfMember(&TInstanceHook::m_Node));
    }

    static void SkipLeaving(const TNode* pNode)
    {
        for (THookWalk* pWalk = s_pInnermost; pWalk != nullptr; pWalk = pWalk->m_pOuter) {
            if (pWalk->m_pNext == pNode)
                pWalk->m_pNext = pNode->Next;
        }
    }

private:
    TNode* m_pNext;
    THookWalk* m_pOuter;
    static inline THookWalk* s_pInnermost = nullptr;
};

TNodeList& GetInstanceHooks()
{
    static TNodeList s_Hooks;
    return s_Hooks;
}

void TInstanceHook::Register() { GetInstanceHooks().InsertByPriority(&m_Node); }

void TInstanceHook::Unregister()
{
    if (!m_Node.IsLinked())
        return;
    THookWalk::SkipLeaving(&m_Node);
    m_Node.Unlink();
}

void CallInitializeHooks(TInstance* pInstance)
{
    THookWalk walk;
    while (TInstanceHook* pHook = walk.Next())
        pHook->OnInitialize(pInstance);
}

void CallDestroyHooks(TInstance* pInstance)
{
    THookWalk walk;
    while (TInstanceHook* pHook = walk.Next())
        pHook->OnDestroy(pInstance);
}
