/*
 * Builds a vertex declaration and the matching byte offsets in one pass over a vertex-format word.
 * Each element present adds its token to the declaration and goes through AddElement, which gives
 * it the next free offset and grows the stride. The order of the blocks in the constructor is
 * therefore the order of the elements in memory. A word with a position of type 0x2, a normal, a
 * diffuse colour and one two-float texture set gets offsets 0, 12, 24 and 28 and a stride of 36.
 */
#include "Game/Shader/VertexLayout.h"

#include "Platform/Device/VertexFormat.h"

#include <algorithm>

namespace {

using namespace Platform;

// The bits of the game's own in the word.
constexpr uint32_t FORMAT_EXTRA0 = 0x2000;
constexpr uint32_t FORMAT_EXTRA1 = 0x4000;
constexpr uint32_t FORMAT_PACKED = 0x8000;

// The token type of a texture set, which has two, three or four floats.
constexpr uint32_t TexCoordDeclarationType(VertexElementType eType)
{
    switch (eType) {
    case VertexElementType::FLOAT2: return DECLARATION_FLOAT2;
    case VertexElementType::FLOAT3: return DECLARATION_FLOAT3;
    default: return DECLARATION_FLOAT4;
    }
}

} // namespace

TVertexLayout::TVertexLayout(uint32_t nVertexFormat, uint32_t nExtraBytes)
{
    std::fill(std::begin(m_aOffsets), std::end(m_aOffsets), -1);
    const uint32_t nTexCount = TexCoordSetCount(nVertexFormat);
    // Returns with an empty declaration, every offset at -1 and a stride of 0. The limit also
    // keeps eVertexElement_TexCoord0 + i, used below, from running into the extra elements.
    if (nTexCount > FORMAT_TEXCOUNT_MAX) {
        m_bValid = false;
        return;
    }
    m_Declaration.push_back(DECLARATION_STREAM);
    uint32_t nVectorType = (nVertexFormat & FORMAT_PACKED) ? DECLARATION_NORM_PACKED3 : DECLARATION_FLOAT3;
    const uint32_t nPosition = DeclarationElement(DECLARATION_FLOAT3, 0);

    // Position with its blend weights; only four weights are declared, as register 1.
    switch (nVertexFormat & FORMAT_POSITION_MASK) {
    case 0x2: m_Declaration.push_back(nPosition); AddElement(eVertexElement_Position, 12); break;
    case 0x4: m_Declaration.push_back(nPosition); AddElement(eVertexElement_Position, 16); break;
    case 0x6: m_Declaration.push_back(nPosition); AddElement(eVertexElement_Position, 16); break;
    // Two blend weights keep their position like one and three do.
    case 0x8: m_Declaration.push_back(nPosition); AddElement(eVertexElement_Position, 20); break;
    // The size covers the weights with the position: 12 bytes of position and three weights of 4
    // make 24.
    case 0xA: m_Declaration.push_back(nPosition); AddElement(eVertexElement_Position, 24); break;
    case 0xC:
        m_Declaration.push_back(nPosition);
        m_Declaration.push_back(DeclarationElement(DECLARATION_FLOAT4, 1));
        AddElement(eVertexElement_Position, 28);
        break;
    // Four floats of position and four weights: 16 + 16 = 32 bytes.
    case 0xE:
        m_Declaration.push_back(DeclarationElement(DECLARATION_FLOAT4, 0));
        m_Declaration.push_back(DeclarationElement(DECLARATION_FLOAT4, 1));
        AddElement(eVertexElement_Position, 32);
        break;
    // Without a position type nothing is added, and the next element starts at offset 0.
    default: break;
    }
    if (nVertexFormat & FORMAT_NORMAL) {
        m_Declaration.push_back(DeclarationElement(nVectorType, 3));
        AddElement(eVertexElement_Normal, 12);
    }
    if (nVertexFormat & FORMAT_DIFFUSE) {
        m_Declaration.push_back(DeclarationElement(DECLARATION_COLOR, 5));
        AddElement(eVertexElement_Diffuse, 4);
    }
    if (nVertexFormat & FORMAT_SPECULAR) {
        m_Declaration.push_back(DeclarationElement(DECLARATION_COLOR, 6));
        AddElement(eVertexElement_Specular, 4);
    }
    for (uint32_t i = 0; i < nTexCount; ++i) {
        const VertexElementType eType = TexCoordSetType(nVertexFormat, i);
        m_Declaration.push_back(DeclarationElement(TexCoordDeclarationType(eType), REGISTER_TEXCOORD0 + i));
        AddElement(static_cast<EVertexElement>(eVertexElement_TexCoord0 + i), VertexElementSize(eType));
    }
    if (nVertexFormat & FORMAT_EXTRA0) {
        m_Declaration.push_back(DeclarationElement(nVectorType, 11));
        AddElement(eVertexElement_Extra0, 12);
    }
    if (nVertexFormat & FORMAT_EXTRA1) {
        m_Declaration.push_back(DeclarationElement(nVectorType, 12));
        AddElement(eVertexElement_Extra1, 12);
    }
    m_Declaration.push_back(DECLARATION_END);
    // The caller's bytes widen the stride only; they get no token and no offset.
    m_nStride += nExtraBytes;
}

void TVertexLayout::AddElement(EVertexElement eElement, uint32_t nSize)
{
    // The stride so far is the element's offset, so it must be stored before the size is added.
    m_aOffsets[eElement] = static_cast<int32_t>(m_nStride);
    m_nStride += nSize;
}
