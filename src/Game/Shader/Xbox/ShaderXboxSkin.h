#pragma once
// Normal-map atomics: an atomic prepared to be drawn by one of the shader plug-in's pipelines,
// the static one with the shader render and lighting callbacks, or the skinned one.
#include "Kits/RenderWare/RpAtomic.h"

#include <cstdint>

enum RpShaderAtomicPipeline : uint32_t {
    eShaderAtomicPipeline_Static = 1,
    eShaderAtomicPipeline_Skin = 2,
};

// Only the static pipeline is asked for: any other selector asserts.
void RpNormMapAtomicInitialize(RpAtomic* atomic, RpShaderAtomicPipeline pipeline);
