#pragma once
// Deferred destruction. Marking a root instance as garbage queues it; TerminateGarbage, once per
// frame and at shut-down, destroys the queued instances in the order they were marked. While it
// runs, marking destroys at once, so an owner's release takes its owned instances with it, depth
// first, before the next queued instance. The pointers left dangling by the instances that died
// are reported when the outermost run ends (StillReferenced.h).
#include "TAV/Core/NodeList.h"

class TInstance;

// The garbage nodes of the instances waiting for destruction, in the order they were marked.
extern TNodeList g_GarbageList;
// Above 0 while TerminateGarbage runs.
extern int g_nTerminateGarbageDepth;

// Queues a root instance once. NULL, TAV_INVALID_PTR, a Shared or Owned instance and an instance
// that no factory holds assert and are not queued.
void MarkAsGarbage(TInstance* pInstance);

void TerminateGarbage();
