#include "Game/Shader/VertexLayout.h"

#include <algorithm>

namespace {

constexpr uint32_t DECL_STREAM0 = 0x20000000;
constexpr uint32_t DECL_END = 0xFFFFFFFF;
constexpr uint32_t DECL_FLOAT2 = 0x22;
constexpr uint32_t DECL_FLOAT3 = 0x32;
constexpr uint32_t DECL_FLOAT4 = 0x42;
constexpr uint32_t DECL_D3DCOLOR = 0x40;
constexpr uint32_t DECL_NORMPACKED3 = 0x16;

constexpr uint32_t FORMAT_POSITION_MASK = 0x00E;
constexpr uint32_t FORMAT_NORMAL = 0x010;
constexpr uint32_t FORMAT_DIFFUSE = 0x040;
constexpr uint32_t FORMAT_SPECULAR = 0x080;
constexpr uint32_t FORMAT_TEXCOUNT_MASK = 0xF00;
constexpr uint32_t FORMAT_TEXCOUNT_SHIFT = 8;
constexpr uint32_t FORMAT_EXTRA0 = 0x2000;
constexpr uint32_t FORMAT_EXTRA1 = 0x4000;
constexpr uint32_t FORMAT_PACKED = 0x8000;
constexpr uint32_t MAX_TEXCOORD_SETS = 4;

constexpr uint32_t Element(uint32_t nType, uint32_t nRegister) { return 0x40000000 | (nType << 16) | nRegister; }

} // namespace

TVertexLayout::TVertexLayout(uint32_t nVertexFormat, uint32_t nExtraBytes)
{
    std::fill(std::begin(m_aOffsets), std::end(m_aOffsets), -1);
    uint32_t nTexCount = (nVertexFormat & FORMAT_TEXCOUNT_MASK) >> FORMAT_TEXCOUNT_SHIFT;
    if (nTexCount > MAX_TEXCOORD_SETS) {
        m_bValid = false;
        return;
    }
    m_Declaration.push_back(DECL_STREAM0);
    uint32_t nVectorType = (nVertexFormat & FORMAT_PACKED) ? DECL_NORMPACKED3 : DECL_FLOAT3;

    // Position with its blend weights; only four weights are declared, as register 1.
    switch (nVertexFormat & FORMAT_POSITION_MASK) {
    case 0x2: m_Declaration.push_back(Element(DECL_FLOAT3, 0)); AddElement(eVertexElement_Position, 12); break;
    case 0x4: m_Declaration.push_back(Element(DECL_FLOAT3, 0)); AddElement(eVertexElement_Position, 16); break;
    case 0x6: m_Declaration.push_back(Element(DECL_FLOAT3, 0)); AddElement(eVertexElement_Position, 16); break;
    // Two blend weights keep their position like one and three do.
    case 0x8: m_Declaration.push_back(Element(DECL_FLOAT3, 0)); AddElement(eVertexElement_Position, 20); break;
    case 0xA: m_Declaration.push_back(Element(DECL_FLOAT3, 0)); AddElement(eVertexElement_Position, 24); break;
    case 0xC:
        m_Declaration.push_back(Element(DECL_FLOAT3, 0));
        m_Declaration.push_back(Element(DECL_FLOAT4, 1));
        AddElement(eVertexElement_Position, 28);
        break;
    case 0xE:
        m_Declaration.push_back(Element(DECL_FLOAT4, 0));
        m_Declaration.push_back(Element(DECL_FLOAT4, 1));
        AddElement(eVertexElement_Position, 32);
        break;
    default: break;
    }
    if (nVertexFormat & FORMAT_NORMAL) {
        m_Declaration.push_back(Element(nVectorType, 3));
        AddElement(eVertexElement_Normal, 12);
    }
    if (nVertexFormat & FORMAT_DIFFUSE) {
        m_Declaration.push_back(Element(DECL_D3DCOLOR, 5));
        AddElement(eVertexElement_Diffuse, 4);
    }
    if (nVertexFormat & FORMAT_SPECULAR) {
        m_Declaration.push_back(Element(DECL_D3DCOLOR, 6));
        AddElement(eVertexElement_Specular, 4);
    }
    for (uint32_t i = 0; i < nTexCount; ++i) {
        // Two bits per set from bit 16: two, three or four floats.
        uint32_t nBits = (nVertexFormat >> (16 + 2 * i)) & 3;
        uint32_t nType = nBits == 0 ? DECL_FLOAT2 : nBits == 1 ? DECL_FLOAT3 : DECL_FLOAT4;
        m_Declaration.push_back(Element(nType, 7 + i));
        AddElement(static_cast<EVertexElement>(eVertexElement_TexCoord0 + i), nBits == 0 ? 8 : nBits == 1 ? 12 : 16);
    }
    if (nVertexFormat & FORMAT_EXTRA0) {
        m_Declaration.push_back(Element(nVectorType, 11));
        AddElement(eVertexElement_Extra0, 12);
    }
    if (nVertexFormat & FORMAT_EXTRA1) {
        m_Declaration.push_back(Element(nVectorType, 12));
        AddElement(eVertexElement_Extra1, 12);
    }
    m_Declaration.push_back(DECL_END);
    m_nStride += nExtraBytes;
}

void TVertexLayout::AddElement(EVertexElement eElement, uint32_t nSize)
{
    m_aOffsets[eElement] = static_cast<int32_t>(m_nStride);
    m_nStride += nSize;
}
