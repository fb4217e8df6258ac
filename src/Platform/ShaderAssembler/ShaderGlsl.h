#pragma once
// The GLSL 4.5 that the device compiles for an assembled shader. Vertex shaders keep their
// registers as vec4 variables, read the device's constants from "uniform vec4 c[192]" (register
// N at N + 96) and hand oD0, oD1 and oT0..oT3 on as o_D0, o_D1 and o_T0..o_T3, with an invariant
// gl_Position so that every effect drawing the same positions meets the same depth. Pixel
// shaders read those, their constants "uniform vec4 pc[8]" and stage N's texture at binding N
// (a cube texture at binding N + 4), and write r0. oFog goes on as o_Fog; "fog" reads
// FogFactor(o_Fog). A pixel shader is translated for one choice of texture kinds and fog mode
// (PixelShaderVariant): the software renderer pays for every read and every fog formula written
// in the program, even those a uniform would leave unused, so each program holds only its own.
#include "Platform/ShaderAssembler/ShaderProgram.h"

#include <cstdint>
#include <string>

namespace Platform {

// Inputs by register: bit N set in nDeclared for a declared input, in nPacked for one of three
// signed components packed 11:11:10 into one word.
std::string VertexShaderGlsl(const ShaderProgram& program, uint32_t nDeclared, uint32_t nPacked);

// The draw's states a pixel shader's program is built for.
struct PixelShaderVariant {
    uint32_t nCubeStages = 0; // bit N: stage N's texture is a cube texture
    int32_t nFogMode = FOG_MODE_OFF; // the fog table mode, see FogFactorGlsl
    static constexpr int32_t FOG_MODE_OFF = -1;
};
std::string PixelShaderGlsl(const ShaderProgram& program, const PixelShaderVariant& variant);

// Bit N set when the program reads stage N's texture ("tex tN").
uint32_t TextureStagesRead(const ShaderProgram& program);
// Whether the program reads the fog factor.
bool ReadsFog(const ShaderProgram& program);

// The texture unit of a stage's cube texture.
constexpr uint32_t CUBE_TEXTURE_UNIT_BASE = 4;

// GLSL of "float FogFactor(float fDistance)" over "uniform vec4 u_Fog": x the table mode (-1
// with fog off: 1), y the density, z the start, w the end. The factor is the share of the
// colour that stays: 1 at the eye, falling with distance.
std::string FogFactorGlslForAnyMode();
// The same for one table mode (PixelShaderVariant::FOG_MODE_OFF, or a FOG_* mode; a mode
// without a table reads the distance as the factor), which u_Fog.x no longer chooses.
std::string FogFactorGlsl(int32_t nMode);

} // namespace Platform
