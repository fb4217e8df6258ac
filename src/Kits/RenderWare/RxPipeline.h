#pragma once
// The kit's object pipelines as the console driver has them: a pipeline is a list of nodes, each
// made from a node definition. Atomics are drawn by the all-in-one node: it instances the
// atomic's geometry for the device, calls its lighting callback with the atomic and then its
// render callback with the instanced data. Both callbacks can be replaced on a pipeline's node,
// so that a pipeline draws atomics its own way; the default pipeline of atomics uses the kit's
// own lit, textured drawing (see RxXboxAllInOne.h).
#include <cstdint>
#include <vector>

struct RxXboxInstanceData;

using RxXboxAllInOneRenderCallBack = void (*)(RxXboxInstanceData* pInstanceData, void* pObject, uint8_t nType,
                                              uint32_t nFlags);
using RxXboxAllInOneLightingCallBack = void (*)(void* pObject);

struct RxNodeDefinition {
    const char* name;
    RxXboxAllInOneRenderCallBack defaultRenderCallBack;
    RxXboxAllInOneLightingCallBack defaultLightingCallBack;
};

struct RxPipelineNode {
    const RxNodeDefinition* nodeDef;
    RxXboxAllInOneRenderCallBack renderCallBack;
    RxXboxAllInOneLightingCallBack lightingCallBack;
};

struct RxPipeline {
    bool locked = false;
    std::vector<RxPipelineNode> nodes;
    uint32_t pluginId = 0;
    uint32_t pluginData = 0;
};

// A pipeline while nodes are added to it.
using RxLockedPipe = RxPipeline;

// An empty, unlocked pipeline; NULL when out of memory.
RxPipeline* RxPipelineCreate();
void _rxPipelineDestroy(RxPipeline* pPipeline);
// NULL, with the kit's reason, when the pipeline is locked already.
RxLockedPipe* RxPipelineLock(RxPipeline* pPipeline);
// Appends a node for each definition of the NULL-ended list; *pFirstIndex (when given) receives
// the index of the first. NULL, with the kit's reason, for a pipeline that is not locked.
RxLockedPipe* RxLockedPipeAddFragment(RxLockedPipe* pPipeline, uint32_t* pFirstIndex, RxNodeDefinition* pNodeDef0,
                                      ...);
// NULL, with the kit's reason, for a pipeline that is not locked.
RxPipeline* RxLockedPipeUnlock(RxLockedPipe* pPipeline);
// The first node after pStart (from the first node when NULL) whose definition has the name;
// *pNodeIndex (when given) receives its index. NULL when there is none.
RxPipelineNode* RxPipelineFindNodeByName(RxPipeline* pPipeline, const char* pName, RxPipelineNode* pStart,
                                         int32_t* pNodeIndex);

// The all-in-one node of atomics, with the kit's default callbacks.
RxNodeDefinition* RxNodeDefinitionGetXboxAtomicAllInOne();
// The all-in-one node of skinned atomics. Until the kit has skinning it draws the geometry as
// it lies, with the same default callbacks.
RxNodeDefinition* RxNodeDefinitionGetXboxSkinAtomicAllInOne();

RxPipelineNode* RxXboxAllInOneSetRenderCallBack(RxPipelineNode* pNode, RxXboxAllInOneRenderCallBack pCallBack);
RxXboxAllInOneRenderCallBack RxXboxAllInOneGetRenderCallBack(const RxPipelineNode* pNode);
RxPipelineNode* RxXboxAllInOneSetLightingCallBack(RxPipelineNode* pNode, RxXboxAllInOneLightingCallBack pCallBack);
RxXboxAllInOneLightingCallBack RxXboxAllInOneGetLightingCallBack(const RxPipelineNode* pNode);

// The pipeline that draws atomics without one of their own; NULL while the engine is not started.
RxPipeline* RpAtomicGetDefaultPipeline();

// The engine's part: the default pipeline exists while the engine is started.
bool _rpAtomicPipelineOpen();
void _rpAtomicPipelineClose();
