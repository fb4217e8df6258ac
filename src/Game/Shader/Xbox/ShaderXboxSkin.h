#pragma once
// Normal-map atomics and the shader plug-in's two atomic pipelines: the static one, the kit's
// all-in-one atomic node with the shader callbacks, and the skinned one, the kit's skinned node
// as the kit made it. Both carry the plug-in's identifier and their selector, by which shader
// atomics are known. They exist from the first start of the engine to its last stop.
#include "Kits/RenderWare/RpAtomic.h"
#include "Kits/RenderWare/RxPipeline.h"

#include <cstdint>

enum RpShaderAtomicPipeline : uint32_t {
    eShaderAtomicPipeline_Static = 1,
    eShaderAtomicPipeline_Skin = 2,
};

// Asks the atomic's geometry for binormals and tangents from its last texture-coordinate set
// (one to four sets) and gives the atomic the selected pipeline. Must run before the atomic is
// first drawn. Only the static pipeline is asked for: any other selector asserts.
void RpNormMapAtomicInitialize(RpAtomic* atomic, RpShaderAtomicPipeline pipeline);
// The skinned pipeline for its selector, the static one for any other; NULL while none exists.
RxPipeline* RpNormMapGetAtomicPipeline(RpShaderAtomicPipeline pipeline);

// False when a pipeline can't be made; a static pipeline already made stays.
bool ShaderCreatePipelines();
RxPipeline* ShaderCreateAtomicPipeline();
RxPipeline* ShaderCreateAtomicSkinPipeline();
// Destroys those that exist.
void ShaderDestroyPipelines();
