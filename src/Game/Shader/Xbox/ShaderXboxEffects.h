#pragma once
// The shader pipeline's six effects and the normalisation cube map, loaded when the shader
// plug-in first opens and given back at its last close. The depth effect writes the scene's
// depth and its fog; the base effect multiplies the light gathered so far by the models' own
// colour; the four point-light effects add one light each, with or without a normal map and a
// specular highlight. One effect is applied per atomic (per mesh in a light pass) with the device
// states around it, and reset after the atomic.
#include "Game/Graphics/Texture.h"
#include "Game/Shader/ShaderEffect.h"

#include <cstdint>

enum ShaderEffectIndex : uint32_t {
    eShaderEffect_Depth = 0,
    eShaderEffect_Base = 1,
    eShaderEffect_PointAtt = 2,
    eShaderEffect_PointAttNmap = 3,
    eShaderEffect_PointAttSpec = 4,
    eShaderEffect_PointAttNmapSpec = 5,
    eShaderEffect_Count = 6, // also the current effect before any was applied
};

// The vertex the effects read: position, normal, one set of texture coordinates, binormal and
// tangent, all as floats, as the kit instances geometry that asks for binormals.
constexpr uint32_t SHADER_EFFECT_VERTEX_FORMAT = 0x6112;

extern TShaderEffect* _pShaderEffects[eShaderEffect_Count];
extern TCubeTexture* _pNormalizeCubeMap;

// Loads the cube map and the six effects; a missing one asserts.
void ShaderLoadEffects();
// Deletes the effects (their pointers become NULL) and gives the cube map back.
void ShaderReleaseEffects();

// Applies the effect (0..5) and sets the device states of its pass.
void ShaderSetEffect(uint32_t nEffect);
// Leaves the device as every atomic leaves it: no blending, depth tested and written, no shaders,
// no textures on stages 0 to 3. The depth effect also leaves the fog texture.
void ShaderResetEffect();
// The effect applied last; eShaderEffect_Count before any.
uint32_t ShaderGetCurrentEffect();
