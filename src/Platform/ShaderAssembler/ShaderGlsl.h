#pragma once
// The GLSL 4.5 that the device compiles for an assembled shader. Vertex shaders keep their
// registers as vec4 variables, read the device's constants from "uniform vec4 c[192]" (register
// N at N + 96) and hand oD0, oD1 and oT0..oT3 on as o_D0, o_D1 and o_T0..o_T3, with an invariant
// gl_Position so that every effect drawing the same positions meets the same depth. Pixel
// shaders read those, their constants "uniform vec4 pc[8]" and stage N's texture at binding N
// (a cube texture at binding N + 4, marked by bit N of "uniform int u_CubeStages"), and write r0.
// oFog goes on as o_Fog; "fog" reads FogFactor(o_Fog).
#include "Platform/ShaderAssembler/ShaderProgram.h"

#include <cstdint>
#include <string>

namespace Platform {

// Inputs by register: bit N set in nDeclared for a declared input, in nPacked for one of three
// signed components packed 11:11:10 into one word.
std::string VertexShaderGlsl(const ShaderProgram& program, uint32_t nDeclared, uint32_t nPacked);
std::string PixelShaderGlsl(const ShaderProgram& program);

// The texture unit of a stage's cube texture.
constexpr uint32_t CUBE_TEXTURE_UNIT_BASE = 4;

// GLSL of "float FogFactor(float fDistance)" over "uniform vec4 u_Fog": x the table mode (-1
// with fog off: 1), y the density, z the start, w the end. The factor is the share of the
// colour that stays: 1 at the eye, falling with distance.
extern const char* const FOG_FACTOR_GLSL;

} // namespace Platform
