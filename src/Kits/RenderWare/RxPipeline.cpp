/*
 * Builds pipelines as lists of nodes and keeps the default one for atomics. Nodes are added
 * between lock and unlock, and each starts with the callbacks of its definition, which can then be
 * replaced on that node alone. Finding a node by name and setting its callbacks works whether or
 * not the pipeline is locked. The default pipeline takes the same route, with a single all-in-one
 * node.
 */
#include "Kits/RenderWare/RxPipeline.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RxXboxAllInOne.h"

#include <cstdarg>
#include <cstring>
#include <new>

namespace {

RxPipeline* g_pDefaultAtomicPipeline = nullptr;

// Nodes keep a pointer to their definition, so definitions must outlive the pipelines; these two
// are static. They share their callbacks and differ in name, by which a search tells their nodes
// apart.
RxNodeDefinition g_AtomicAllInOne{"nodeXboxAtomicAllInOne.csl", _rxXboxAtomicDefaultRenderCallBack,
                                  _rxXboxAtomicDefaultLightingCallBack};
RxNodeDefinition g_SkinAtomicAllInOne{"nodeXboxSkinAtomicAllInOne.csl", _rxXboxAtomicDefaultRenderCallBack,
                                      _rxXboxAtomicDefaultLightingCallBack};

} // namespace

RxPipeline* RxPipelineCreate() { return new (std::nothrow) RxPipeline(); }

void _rxPipelineDestroy(RxPipeline* pPipeline) { delete pPipeline; }

RxLockedPipe* RxPipelineLock(RxPipeline* pPipeline)
{
    if (pPipeline->locked) {
        RwDebugSendMessage(rwDEBUGERROR, "RxPipelineLock", "the pipeline is locked already");
        return nullptr;
    }
    // The lock is a plain flag on the pipeline, and the locked pipe is the same object. It guards
    // the order of calls, not use from several threads.
    pPipeline->locked = true;
    return pPipeline;
}

// The list must end with a null pointer, as nothing else stops the loop. Appending may move the
// nodes in memory, so node pointers obtained earlier must be looked up again.
RxLockedPipe* RxLockedPipeAddFragment(RxLockedPipe* pPipeline, uint32_t* pFirstIndex, RxNodeDefinition* pNodeDef0,
                                      ...)
{
    if (!pPipeline->locked) {
        RwDebugSendMessage(rwDEBUGERROR, "RxLockedPipeAddFragment", "the pipeline is not locked");
        return nullptr;
    }
    // The size before appending is the index that the first new node will get.
    if (pFirstIndex != nullptr)
        *pFirstIndex = static_cast<uint32_t>(pPipeline->nodes.size());
    va_list definitions;
    va_start(definitions, pNodeDef0);
    // The callbacks are copied into the node, so replacing them later changes neither the
    // definition nor other nodes. A NULL first definition appends nothing.
    for (RxNodeDefinition* pDef = pNodeDef0; pDef != nullptr; pDef = va_arg(definitions, RxNodeDefinition*))
        pPipeline->nodes.push_back({pDef, pDef->defaultRenderCallBack, pDef->defaultLightingCallBack});
    va_end(definitions);
    return pPipeline;
}

RxPipeline* RxLockedPipeUnlock(RxLockedPipe* pPipeline)
{
    if (!pPipeline->locked) {
        RwDebugSendMessage(rwDEBUGERROR, "RxLockedPipeUnlock", "the pipeline is not locked");
        return nullptr;
    }
    pPipeline->locked = false;
    return pPipeline;
}

RxPipelineNode* RxPipelineFindNodeByName(RxPipeline* pPipeline, const char* pName, RxPipelineNode* pStart,
                                         int32_t* pNodeIndex)
{
    size_t nFirst = 0;
    // pStart must point into this pipeline's own nodes, since its index comes from the pointer
    // difference. Given node 0, the search begins at 1, so passing in the last hit finds the next
    // node of the same name.
    if (pStart != nullptr)
        nFirst = static_cast<size_t>(pStart - pPipeline->nodes.data()) + 1;
    for (size_t i = nFirst; i < pPipeline->nodes.size(); ++i) {
        if (std::strcmp(pPipeline->nodes[i].nodeDef->name, pName) != 0)
            continue;
        // Written only on a match; without one the caller's value stays as it was.
        if (pNodeIndex != nullptr)
            *pNodeIndex = static_cast<int32_t>(i);
        return &pPipeline->nodes[i];
    }
    return nullptr;
}

RxNodeDefinition* RxNodeDefinitionGetXboxAtomicAllInOne() { return &g_AtomicAllInOne; }

RxNodeDefinition* RxNodeDefinitionGetXboxSkinAtomicAllInOne() { return &g_SkinAtomicAllInOne; }

RxPipelineNode* RxXboxAllInOneSetRenderCallBack(RxPipelineNode* pNode, RxXboxAllInOneRenderCallBack pCallBack)
{
    // Stored as given, without a check, and answered by the getter from then on. The node is
    // returned so that calls can be chained.
    pNode->renderCallBack = pCallBack;
    return pNode;
}

RxXboxAllInOneRenderCallBack RxXboxAllInOneGetRenderCallBack(const RxPipelineNode* pNode)
{
    return pNode->renderCallBack;
}

RxPipelineNode* RxXboxAllInOneSetLightingCallBack(RxPipelineNode* pNode, RxXboxAllInOneLightingCallBack pCallBack)
{
    pNode->lightingCallBack = pCallBack;
    return pNode;
}

RxXboxAllInOneLightingCallBack RxXboxAllInOneGetLightingCallBack(const RxPipelineNode* pNode)
{
    return pNode->lightingCallBack;
}

RxPipeline* RpAtomicGetDefaultPipeline() { return g_pDefaultAtomicPipeline; }

bool _rpAtomicPipelineOpen()
{
    RxPipeline* pPipeline = RxPipelineCreate();
    if (pPipeline == nullptr)
        return false;
    // A new pipeline is unlocked, so none of these three calls has cause to refuse, and their
    // results are not tested.
    RxPipelineLock(pPipeline);
    RxLockedPipeAddFragment(pPipeline, nullptr, RxNodeDefinitionGetXboxAtomicAllInOne(), nullptr);
    RxLockedPipeUnlock(pPipeline);
    // Published only when complete, so the getter never hands out a pipeline without its node.
    g_pDefaultAtomicPipeline = pPipeline;
    return true;
}

void _rpAtomicPipelineClose()
{
    _rxPipelineDestroy(g_pDefaultAtomicPipeline);
    // Cleared so that the getter answers NULL again and a second close deletes nothing.
    g_pDefaultAtomicPipeline = nullptr;
}
