#pragma once
// How the static shader pipeline draws and lights an atomic. The level sets the rendering mode
// before each pass (see ShaderRenderState.h) and draws its models; for every atomic of the
// pipeline the render callback then writes the transforms and the light into the vertex-shader
// constants c0..c15, applies the effect of the pass (per mesh in a light pass, by the material's
// normal map and specular power), binds the material's textures and the normalisation cube map,
// draws, and resets the effect. In the plain pass the atomic is drawn twice: by the depth effect
// into the depth buffer and the fog texture, then by the kit's own callback on top of it.
//
// What the level calls around each pass (besides RpShaderSetRenderingMode and, for a light pass,
// RpShaderSetRS of the light's position and 1/radius, colour and specular colour):
//   before the passes     ShaderClearFogTexture (ShaderXboxFogPass.h)
//   depth, light, base    RpAtomicRender / RenderClump of the shaded models, nothing else
//   plain                 RpAtomicRender of the models without shaders
//   after the passes      ShaderRenderFogPass when the level's fog is on
#include "Kits/RenderWare/RxPipeline.h"

#include <cstdint>

// The kit's own callbacks of the all-in-one node, saved when the static pipeline is built.
extern RxXboxAllInOneRenderCallBack s_pStdRenderCallBack;
extern RxXboxAllInOneLightingCallBack s_pStdLightingCallBack;

void ShaderRenderCallBack(RxXboxInstanceData* pInstanceData, void* pObject, uint8_t nType, uint32_t nFlags);
// Only the plain pass lights atomics as the kit does; the shader passes light them in their
// vertex shaders.
void ShaderAtomicLightingCallBack(void* pObject);
