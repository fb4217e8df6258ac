/*
 * Builds a VertexLayout, the list of input registers with their types and byte offsets, from
 * either a vertex format word or a shader declaration's tokens. Both builders reset the layout and
 * add elements through Append, so the order of the calls decides the offsets. On failure they
 * return false with a reason in sError and may leave the layout partly filled, so it must not be
 * used then.
 */
#include "Platform/Device/VertexLayout.h"

#include "Platform/Device/VertexFormat.h"
#include "Platform/System/HexText.h"

namespace Platform {

namespace {

// The new element starts where the vertex ends so far, and the vertex then grows by its size;
// elements are packed without padding.
void Append(VertexLayout& layout, uint32_t nRegister, VertexElementType eType)
{
    layout.elements.push_back({nRegister, eType, layout.nVertexSize});
    layout.nVertexSize += VertexElementSize(eType);
}

constexpr VertexElementType FLOAT_TYPES[4] = {VertexElementType::FLOAT1, VertexElementType::FLOAT2,
                                              VertexElementType::FLOAT3, VertexElementType::FLOAT4};

} // namespace

// Returns nullptr for a register the layout lacks. The pointer leads into elements, so adding an
// element can invalidate it.
const VertexElement* VertexLayout::Find(uint32_t nRegister) const
{
    for (const VertexElement& element : elements)
        if (element.nRegister == nRegister)
            return &element;
    return nullptr;
}

uint32_t VertexElementSize(VertexElementType eType)
{
    switch (eType) {
    case VertexElementType::FLOAT1: return 4;
    case VertexElementType::FLOAT2: return 8;
    case VertexElementType::FLOAT3: return 12;
    case VertexElementType::FLOAT4: return 16;
    case VertexElementType::COLOR: return 4;
    case VertexElementType::NORM_PACKED3: return 4;
    }
    return 0;
}

VertexElementType TexCoordSetType(uint32_t nFormat, uint32_t nSet)
{
    constexpr VertexElementType TEXCOORD_TYPES[4] = {VertexElementType::FLOAT2, VertexElementType::FLOAT3,
                                                     VertexElementType::FLOAT4, VertexElementType::FLOAT4};
    // Set 1 uses bits 18 and 19: the word 0x00040000 shifted right by 18 gives 1, so that set has
    // three floats.
    return TEXCOORD_TYPES[(nFormat >> (16 + 2 * nSet)) & 3];
}

// The components are appended in the fixed order they have in memory. Position XYZ, a normal, a
// diffuse colour and one set of two floats lie at offsets 0, 12, 24 and 28, for a vertex of 36
// bytes.
bool LayoutFromFormat(uint32_t nFormat, VertexLayout& layout, std::string& sError)
{
    layout = VertexLayout{};
    uint32_t nPosition = nFormat & FORMAT_POSITION_MASK;
    if (nPosition == FORMAT_XYZRHW) {
        Append(layout, 0, VertexElementType::FLOAT4);
        layout.bPretransformed = true;
    } else if (nPosition == FORMAT_XYZ || (nPosition >= 0x6 && nPosition <= 0xC)) {
        // Blend weights follow the position at offset 12: 0xA gives index (0xA - 0x6) / 2 = 2,
        // which is three floats.
        Append(layout, 0, VertexElementType::FLOAT3);
        // 0x6, 0x8, 0xA and 0xC add one to four blend weights.
        if (nPosition != FORMAT_XYZ)
            Append(layout, 1, FLOAT_TYPES[(nPosition - 0x6) / 2]);
    } else {
        sError = "vertex format " + HexText(nFormat) + " has no position the fixed-function path can draw";
        return false;
    }
    if (nFormat & FORMAT_NORMAL)
        Append(layout, 3, VertexElementType::FLOAT3);
    if (nFormat & FORMAT_DIFFUSE)
        Append(layout, 5, VertexElementType::COLOR);
    if (nFormat & FORMAT_SPECULAR)
        Append(layout, 6, VertexElementType::COLOR);
    const uint32_t nTexCount = TexCoordSetCount(nFormat);
    // Checked before the loop because TexCoordSetType shifts by two more bits per set, and set 8
    // would already shift a 32-bit word by 32.
    if (nTexCount > FORMAT_TEXCOUNT_MAX) {
        sError = "vertex format " + HexText(nFormat) + " has more than four texture-coordinate sets";
        return false;
    }
    for (uint32_t i = 0; i < nTexCount; ++i)
        Append(layout, REGISTER_TEXCOORD0 + i, TexCoordSetType(nFormat, i));
    return true;
}

bool LayoutFromDeclaration(std::span<const uint32_t> tokens, VertexLayout& layout, std::string& sError)
{
    layout = VertexLayout{};
    for (uint32_t nToken : tokens) {
        // Tokens after the end token are not looked at.
        if (nToken == DECLARATION_END)
            return true;
        // The top three bits tell the kind of token. A stream token with any lower bit set is
        // refused, and a plain one adds nothing to the layout.
        if ((nToken & 0xE0000000u) == DECLARATION_STREAM) {
            if (nToken != DECLARATION_STREAM) {
                sError = "declaration token " + HexText(nToken) + ": only stream 0 is supported";
                return false;
            }
            continue;
        }
        if ((nToken & 0xE0000000u) != DECLARATION_ELEMENT) {
            sError = "unknown declaration token " + HexText(nToken);
            return false;
        }
        // Below the kind, bits 16 to 23 hold the data type and bits 0 to 15 the register: low bits
        // 0x00320003 mean three floats in register 3.
        uint32_t nRegister = nToken & 0xFFFF;
        VertexElementType eType;
        switch ((nToken >> 16) & 0xFF) {
        case DECLARATION_FLOAT2: eType = VertexElementType::FLOAT2; break;
        case DECLARATION_FLOAT3: eType = VertexElementType::FLOAT3; break;
        case DECLARATION_FLOAT4: eType = VertexElementType::FLOAT4; break;
        case DECLARATION_COLOR: eType = VertexElementType::COLOR; break;
        case DECLARATION_NORM_PACKED3: eType = VertexElementType::NORM_PACKED3; break;
        default:
            sError = "declaration token " + HexText(nToken) + " has an unknown data type";
            return false;
        }
        // Bits 24 to 28 must be zero, so tokens that use them are refused and not misread. A
        // repeated register is refused because Find would only ever return its first element.
        if (nRegister >= VERTEX_REGISTER_COUNT || (nToken & 0x1F000000u) != 0 || layout.Find(nRegister) != nullptr) {
            sError = "declaration token " + HexText(nToken) + " names a bad or repeated input register";
            return false;
        }
        Append(layout, nRegister, eType);
    }
    // Reached when the tokens run out, so an empty declaration fails here too.
    sError = "the declaration has no end token";
    return false;
}

} // namespace Platform
