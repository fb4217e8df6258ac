#pragma once
// Numbers of the console's Direct3D 8-like device that callers pass through unchanged: result
// codes, handles, flags, primitive kinds and the render-state, texture-stage and transform ids.
#include <cstdint>

namespace Platform {

// Results: the sign bit marks a failure.
constexpr uint32_t RESULT_OK = 0;
constexpr uint32_t RESULT_NOT_IMPLEMENTED = 0x80004001;
constexpr uint32_t RESULT_OUT_OF_MEMORY = 0x8007000E;
constexpr uint32_t RESULT_INVALID_ARGUMENT = 0x80070057;
constexpr bool Succeeded(uint32_t nResult) { return (nResult & 0x80000000u) == 0; }

// Handles of buffers and shaders are 32-bit and odd; no handle is ever this value. A vertex
// shader value with bit 0 clear is a vertex format word: the fixed-function path draws it.
constexpr uint32_t INVALID_HANDLE = 0xDEADBEEF;

constexpr uint32_t CLEAR_TARGET = 0xF0;
constexpr uint32_t CLEAR_ZBUFFER = 0x01;
constexpr uint32_t CLEAR_STENCIL = 0x02;

constexpr uint32_t USAGE_WRITE_ONLY = 0x8;
constexpr uint32_t USAGE_DYNAMIC = 0x200;
// The lock does not wait until the device has finished with the buffer.
constexpr uint32_t LOCK_NO_OVERWRITE = 0x20;

namespace Primitive {
constexpr uint32_t POINT_LIST = 1;
constexpr uint32_t LINE_LIST = 2;
constexpr uint32_t LINE_STRIP = 4;
constexpr uint32_t TRIANGLE_LIST = 5;
constexpr uint32_t TRIANGLE_STRIP = 6;
constexpr uint32_t TRIANGLE_FAN = 7;
} // namespace Primitive

namespace RenderState {
constexpr uint32_t Z_FUNC = 0x39;
constexpr uint32_t ALPHA_BLEND_ENABLE = 0x3B;
constexpr uint32_t ALPHA_TEST_ENABLE = 0x3C;
constexpr uint32_t SRC_BLEND = 0x3E;
constexpr uint32_t DEST_BLEND = 0x3F;
constexpr uint32_t Z_WRITE_ENABLE = 0x40;
constexpr uint32_t BLEND_OP = 0x4A;
// Fog: on or off; the table mode (FOG_*); start, end and density as the bits of floats; the
// colour as 0xAARRGGBB. Table fog is reckoned from the eye distance: the fixed-function path's
// own, or what a vertex shader writes to oFog, which its pixel shader reads as "fog".
constexpr uint32_t FOG_ENABLE = 0x5C;
constexpr uint32_t FOG_TABLE_MODE = 0x5D;
constexpr uint32_t FOG_START = 0x5E;
constexpr uint32_t FOG_END = 0x5F;
constexpr uint32_t FOG_DENSITY = 0x60;
constexpr uint32_t SPECULAR_ENABLE = 0x67;
constexpr uint32_t POINT_SPRITE_ENABLE = 0x76;
constexpr uint32_t FOG_COLOR = 0x8A;
constexpr uint32_t FILL_MODE = 0x8B;
constexpr uint32_t Z_ENABLE = 0x8F;
constexpr uint32_t CULL_MODE = 0x93;
// Draws nudged towards the viewer by this many steps of the depth buffer.
constexpr uint32_t Z_BIAS = 0x95;
// The fixed-function path's lighting (our numbers): on or off; the ambient light (0xAARRGGBB);
// where the emitted and the ambient material colour come from (MATERIAL_SOURCE_*).
constexpr uint32_t LIGHTING = 0x89;
constexpr uint32_t AMBIENT = 0x8C;
constexpr uint32_t EMISSIVE_MATERIAL_SOURCE = 0x8D;
constexpr uint32_t AMBIENT_MATERIAL_SOURCE = 0x8E;
constexpr uint32_t COUNT = 256;
} // namespace RenderState

// Values of the states above; the console took them from OpenGL's numbering.
constexpr uint32_t FILL_POINT = 0x1B00;
constexpr uint32_t FILL_WIREFRAME = 0x1B01;
constexpr uint32_t FILL_SOLID = 0x1B02;
constexpr uint32_t CULL_NONE = 0;
constexpr uint32_t CULL_CW = 0x900;
constexpr uint32_t CULL_CCW = 0x901;
constexpr uint32_t CMP_EQUAL = 0x202;
constexpr uint32_t CMP_LESS_EQUAL = 0x203;
constexpr uint32_t BLEND_ZERO = 0;
constexpr uint32_t BLEND_ONE = 1;
constexpr uint32_t BLEND_SRC_COLOR = 0x300;
constexpr uint32_t BLEND_SRC_ALPHA = 0x302;
constexpr uint32_t BLEND_INV_SRC_ALPHA = 0x303;
constexpr uint32_t BLEND_OP_ADD = 0x8006;
constexpr uint32_t FOG_NONE = 0; // with FOG_ENABLE: oFog is the fog factor itself
constexpr uint32_t FOG_EXP = 1;
constexpr uint32_t FOG_EXP2 = 2;
constexpr uint32_t FOG_LINEAR = 3;
constexpr uint32_t MATERIAL_SOURCE_MATERIAL = 0;
constexpr uint32_t MATERIAL_SOURCE_COLOR1 = 1; // the vertex's diffuse colour

// Texture-stage states that say how a stage samples its texture, and their values.
namespace TextureStageState {
constexpr uint32_t ADDRESS_U = 0;
constexpr uint32_t ADDRESS_V = 1;
constexpr uint32_t ADDRESS_W = 2;
constexpr uint32_t MAG_FILTER = 3;
constexpr uint32_t MIN_FILTER = 4;
constexpr uint32_t MIP_FILTER = 5;
constexpr uint32_t MIP_MAP_LOD_BIAS = 6; // the bits of a float
// How a stage without a pixel shader combines; the fixed-function path always modulates the
// diffuse colour by stage 0's texture, so these are kept for whoever reads them back.
constexpr uint32_t COLOR_OP = 12;
constexpr uint32_t COLOR_ARG1 = 14;
constexpr uint32_t ALPHA_OP = 16;
constexpr uint32_t ALPHA_ARG1 = 18;
} // namespace TextureStageState
constexpr uint32_t TOP_DISABLE = 1;
constexpr uint32_t TOP_SELECT_ARG1 = 2;
constexpr uint32_t TA_TEXTURE = 2;
constexpr uint32_t TEXF_NONE = 0;
constexpr uint32_t TEXF_POINT = 1;
constexpr uint32_t TEXF_LINEAR = 2;
constexpr uint32_t TADDRESS_WRAP = 1;
constexpr uint32_t TADDRESS_MIRROR = 2;
constexpr uint32_t TADDRESS_CLAMP = 3;
constexpr uint32_t TADDRESS_BORDER = 4;

constexpr uint32_t TEXTURE_STAGE_COUNT = 4;
constexpr uint32_t TEXTURE_STAGE_STATE_COUNT = 32;

namespace Transform {
constexpr uint32_t VIEW = 0;
constexpr uint32_t PROJECTION = 1;
constexpr uint32_t WORLD = 6;
constexpr uint32_t COUNT = 16;
} // namespace Transform

// Vertex-shader constant registers in the device's internal numbering (public -96 .. 95).
constexpr uint32_t VERTEX_SHADER_CONSTANT_COUNT = 192;
constexpr uint32_t PIXEL_SHADER_CONSTANT_COUNT = 8;

} // namespace Platform
