/*
 * Feeds marked instances to TInstance::QueueAsGarbage and drains the queue through
 * DestroyAsGarbage, with the depth counter telling the former whether to queue or destroy.
 */
#include "TAV/Core/Garbage.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/SmartPtr.h"
#include "TAV/Core/StillReferenced.h"

TNodeList g_GarbageList;
int g_nTerminateGarbageDepth = 0;

void MarkAsGarbage(TInstance* pInstance)
{
    if (pInstance == nullptr) {
        AssertFailed(__FILE__, __LINE__, "this != NULL", "MarkAsGarbage was called on a NULL pointer");
        return;
    }
    if (pInstance == TAV_INVALID_PTR) {
        AssertFailed(__FILE__, __LINE__, "this != TAV_INVALID_PTR", "MarkAsGarbage was called on an invalid pointer");
        return;
    }
    pInstance->QueueAsGarbage();
}

void TerminateGarbage()
{
    ++g_nTerminateGarbageDepth;
    // Takes the head afresh each time, since one destruction may unlink other nodes.
    // DestroyAsGarbage unlinks its own node first, so the loop advances.
    while (!g_GarbageList.IsEmpty()) {
        TNode* pNode = g_GarbageList.GetFirst();
        fast_cast<TInstance>(pNode, -OffsetOfMember(&TInstance::m_GarbageNode))->DestroyAsGarbage();
    }
    --g_nTerminateGarbageDepth;
    if (g_nTerminateGarbageDepth == 0)
        TStillReferenced::ReportHeldPointers();
}
