#pragma once
// The layout of a shader effect's vertices, worked out from a vertex-format word: the vertex
// declaration that the effect's vertex shader is created with, and the byte offset of every
// element and the stride of a vertex of that format. The word follows the device's vertex format
// words, with three bits of its own: 0x2000 and 0x4000 add two extra vectors (the binormal and
// the tangent of normal-mapped models), and 0x8000 packs the normal and the extra vectors.
#include <cstdint>
#include <vector>

enum EVertexElement {
    eVertexElement_Position, // with its blend weights
    eVertexElement_Normal,
    eVertexElement_Diffuse,
    eVertexElement_Specular,
    eVertexElement_TexCoord0,
    eVertexElement_TexCoord1,
    eVertexElement_TexCoord2,
    eVertexElement_TexCoord3,
    eVertexElement_Extra0,
    eVertexElement_Extra1,
    eVertexElement_Count
};

class TVertexLayout {
public:
    // nExtraBytes: bytes of the caller's own after the elements of each vertex.
    TVertexLayout(uint32_t nVertexFormat, uint32_t nExtraBytes);

    // False for a word with more than four texture-coordinate sets, which has no declaration.
    bool IsValid() const { return m_bValid; }
    // Stream 0, one token per element, the end token.
    const std::vector<uint32_t>& GetDeclaration() const { return m_Declaration; }
    // -1 for an element the word does not have.
    int32_t GetOffset(EVertexElement eElement) const { return m_aOffsets[eElement]; }
    uint32_t GetStride() const { return m_nStride; }

private:
    void AddElement(EVertexElement eElement, uint32_t nSize);

    bool m_bValid = true;
    std::vector<uint32_t> m_Declaration;
    int32_t m_aOffsets[eVertexElement_Count];
    uint32_t m_nStride = 0;
};
