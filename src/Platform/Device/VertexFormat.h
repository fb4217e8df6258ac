#pragma once
// The rules of a vertex format word that the device's fixed-function path and the game's shader
// declarations share, in one place: how many texture-coordinate sets a word names and how many
// floats each has, and the data types of declaration element tokens. The word's other bits and
// the declaration's stream and end tokens stand in VertexLayout.h.
#include "Platform/Device/VertexLayout.h"

#include <cstdint>

namespace Platform {

constexpr uint32_t FORMAT_TEXCOUNT_MAX = 4;

// The number of texture-coordinate sets a format word names; more than FORMAT_TEXCOUNT_MAX has
// no layout.
constexpr uint32_t TexCoordSetCount(uint32_t nFormat) { return (nFormat & FORMAT_TEXCOUNT_MASK) >> FORMAT_TEXCOUNT_SHIFT; }

// The floats of texture-coordinate set nSet: two bits per set from bit 16, 0 two floats, 1 three,
// 2 and 3 four.
VertexElementType TexCoordSetType(uint32_t nFormat, uint32_t nSet);

// The data types of declaration element tokens.
constexpr uint32_t DECLARATION_FLOAT2 = 0x22;
constexpr uint32_t DECLARATION_FLOAT3 = 0x32;
constexpr uint32_t DECLARATION_FLOAT4 = 0x42;
constexpr uint32_t DECLARATION_COLOR = 0x40;
constexpr uint32_t DECLARATION_NORM_PACKED3 = 0x16;

constexpr uint32_t DeclarationElement(uint32_t nDataType, uint32_t nRegister)
{
    return DECLARATION_ELEMENT | (nDataType << 16) | nRegister;
}

} // namespace Platform
