#pragma once
// Where the inputs of a vertex lie in a stream: worked out from a vertex format word (the
// fixed-function path) or from a vertex shader's declaration tokens. Inputs are numbered by
// register: 0 position, 1 blend weights, 3 normal, 5 diffuse, 6 specular, 7.. texture sets.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

enum class VertexElementType : uint8_t { FLOAT1, FLOAT2, FLOAT3, FLOAT4, COLOR, NORM_PACKED3 };

struct VertexElement {
    uint32_t nRegister;
    VertexElementType eType;
    uint32_t nOffset;
};

struct VertexLayout {
    std::vector<VertexElement> elements;
    // Bytes that one vertex's elements span; a stream's stride may be larger.
    uint32_t nVertexSize = 0;
    // Positions already in screen pixels, with reciprocal w.
    bool bPretransformed = false;

    const VertexElement* Find(uint32_t nRegister) const;
};

constexpr uint32_t VERTEX_REGISTER_COUNT = 16;
constexpr uint32_t REGISTER_DIFFUSE = 5;
constexpr uint32_t REGISTER_TEXCOORD0 = 7;

constexpr uint32_t FORMAT_POSITION_MASK = 0x00E;
constexpr uint32_t FORMAT_XYZ = 0x002;
constexpr uint32_t FORMAT_XYZRHW = 0x004;
constexpr uint32_t FORMAT_NORMAL = 0x010;
constexpr uint32_t FORMAT_DIFFUSE = 0x040;
constexpr uint32_t FORMAT_SPECULAR = 0x080;
constexpr uint32_t FORMAT_TEXCOUNT_MASK = 0xF00;
constexpr uint32_t FORMAT_TEXCOUNT_SHIFT = 8;

constexpr uint32_t DECLARATION_STREAM = 0x20000000;
constexpr uint32_t DECLARATION_ELEMENT = 0x40000000;
constexpr uint32_t DECLARATION_END = 0xFFFFFFFF;

uint32_t VertexElementSize(VertexElementType eType);

bool LayoutFromFormat(uint32_t nFormat, VertexLayout& layout, std::string& sError);
// The tokens up to and including the end token; a declaration without one is refused.
bool LayoutFromDeclaration(std::span<const uint32_t> tokens, VertexLayout& layout, std::string& sError);

} // namespace Platform
