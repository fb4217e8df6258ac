/*
 * Builds the plug-in's two atomic pipelines, keeps them in file-level pointers and hands them to
 * atomics. Each pipeline holds a single all-in-one node of the kit; the static one also gets the
 * shader callbacks in place of the kit's, which are saved first. ShaderCreatePipelines has to
 * succeed before atomics are initialised, because until then the pointers are NULL and an atomic
 * would be given NULL as its pipeline.
 */
#include "Game/Shader/Xbox/ShaderXboxSkin.h"

#include "Game/Shader/Shader.h"
#include "Game/Shader/Xbox/ShaderXboxRender.h"
#include "Kits/RenderWare/RpGeometryInstance.h"
#include "Kits/RenderWare/RpGeometryTexCoordSets.h"
#include "Kits/RenderWare/RwAssert.h"
#include "TAV/Core/Assert.h"

namespace {

RxPipeline* s_pShaderAtomicPipeline = nullptr;
RxPipeline* s_pShaderAtomicSkinPipeline = nullptr;

// A pipeline of the node, marked as the plug-in's with the selector; NULL when it can't be made.
RxPipeline* CreatePipeline(RxNodeDefinition* pDefinition, uint32_t nSelector, RxPipelineNode** ppNode)
{
    RxPipeline* pPipeline = RxPipelineCreate();
    if (pPipeline == nullptr)
        return nullptr;
    pPipeline->pluginId = rwID_SHADER;
    pPipeline->pluginData = nSelector;
    RxLockedPipe* pLocked = RxPipelineLock(pPipeline);
    // A pipeline that can't be locked is destroyed here, so the caller never has to clean up after
    // a NULL result.
    if (pLocked == nullptr) {
        _rxPipelineDestroy(pPipeline);
        return nullptr;
    }
    RxLockedPipeAddFragment(pLocked, nullptr, pDefinition, nullptr);
    // The node is looked up on the unlocked pipeline. *ppNode is written on this path alone, so
    // callers start it at NULL.
    RxLockedPipeUnlock(pLocked);
    *ppNode = RxPipelineFindNodeByName(pPipeline, pDefinition->name, nullptr, nullptr);
    return pPipeline;
}

} // namespace

void RpNormMapAtomicInitialize(RpAtomic* atomic, RpShaderAtomicPipeline pipeline)
{
    if (!RWASSERT("RpNormMapAtomicInitialize", atomic != NULL))
        return;
    TAV_ASSERT(pipeline == eShaderAtomicPipeline_Static);
    RpGeometry* pGeometry = RpAtomicGetGeometry(atomic);
    if (pGeometry != nullptr) {
        RpXboxVtxFmt* pFormat = RpXboxGeometryGetVtxFmt(pGeometry);
        const int32_t nSets = RpGeometryGetNumTexCoordSets(pGeometry);
        // Zero counts as not yet set: the format is first filled from the geometry's flags and
        // sets, so that the request below adds to a full format. A format already set is kept.
        if (*pFormat == 0)
            RpXboxVtxFmtInit(pFormat, RpGeometryGetFlags(pGeometry), nSets);
        // The set index counts from zero: a geometry with 3 sets passes 2, its last. With no sets
        // or more than four nothing is requested.
        if (nSets >= 1 && nSets <= 4)
            RpXboxVtxFmtSetBinormalTangent(pFormat, true, nSets - 1);
    }
    if (pipeline == eShaderAtomicPipeline_Skin) {
        RpAtomicSetPipeline(atomic, s_pShaderAtomicSkinPipeline);
        return;
    }
    RWASSERT("RpNormMapAtomicInitialize", pipeline == eShaderAtomicPipeline_Static);
    RpAtomicSetPipeline(atomic, s_pShaderAtomicPipeline);
}

RxPipeline* RpNormMapGetAtomicPipeline(RpShaderAtomicPipeline pipeline)
{
    return pipeline == eShaderAtomicPipeline_Skin ? s_pShaderAtomicSkinPipeline : s_pShaderAtomicPipeline;
}

bool ShaderCreatePipelines()
{
    s_pShaderAtomicPipeline = ShaderCreateAtomicPipeline();
    if (s_pShaderAtomicPipeline == nullptr)
        return false;
    s_pShaderAtomicSkinPipeline = ShaderCreateAtomicSkinPipeline();
    return s_pShaderAtomicSkinPipeline != nullptr;
}

RxPipeline* ShaderCreateAtomicPipeline()
{
    RxPipelineNode* pNode = nullptr;
    RxPipeline* pPipeline =
        CreatePipeline(RxNodeDefinitionGetXboxAtomicAllInOne(), eShaderAtomicPipeline_Static, &pNode);
    if (pPipeline == nullptr || pNode == nullptr)
        return pPipeline;
    // Each getter has to run before its setter; otherwise the saved pointer would be the shader
    // callback itself and the kit's would be lost.
    s_pStdRenderCallBack = RxXboxAllInOneGetRenderCallBack(pNode);
    RxXboxAllInOneSetRenderCallBack(pNode, ShaderRenderCallBack);
    s_pStdLightingCallBack = RxXboxAllInOneGetLightingCallBack(pNode);
    RxXboxAllInOneSetLightingCallBack(pNode, ShaderAtomicLightingCallBack);
    return pPipeline;
}

RxPipeline* ShaderCreateAtomicSkinPipeline()
{
    RxPipelineNode* pNode = nullptr;
    return CreatePipeline(RxNodeDefinitionGetXboxSkinAtomicAllInOne(), eShaderAtomicPipeline_Skin, &pNode);
}

void ShaderDestroyPipelines()
{
    for (RxPipeline** ppPipeline : {&s_pShaderAtomicSkinPipeline, &s_pShaderAtomicPipeline}) {
        if (*ppPipeline == nullptr)
            continue;
        // The pointer is cleared as well, so a second call does nothing and
        // RpNormMapGetAtomicPipeline returns NULL instead of a dead pipeline.
        _rxPipelineDestroy(*ppPipeline);
        *ppPipeline = nullptr;
    }
}
