/*
 * Turns a position and size given as fractions into four pixel corners and draws them as one
 * blended quad. Initialize pushes the stored position and colour through their setters, which
 * write the corner array; Render only sends that array to the device. Every later change of
 * position or colour goes the same way, so drawing does no placement work. Both axes share Place,
 * which applies the alignment first and the viewport second.
 */
#include "Game/Main/Actors/ScreenRectangle.h"

#include "Game/Graphics/Graphics.h"
#include "Kits/RenderWare/RwXboxDraw.h"
#include "Kits/RenderWare/RwXboxTextureState.h"
#include "Platform/Device/DeviceTypes.h"
#include "Platform/Device/VertexLayout.h"
#include "TAV/Core/PathResolver.h"
#include "TAV/Design/EnumTable.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

namespace {

const TEnumEntry s_aAlignmentEntries[] = {
    {"SCREEN_RECT_ALIGN_LEFT_TOP", SCREEN_RECT_ALIGN_LEFT_TOP},
    {"SCREEN_RECT_ALIGN_CENTER", SCREEN_RECT_ALIGN_CENTER},
    {nullptr, 0},
};

const TEnumTable s_AlignmentTable = {"EScreenRectAlignment", 2, s_aAlignmentEntries};

// Texture-stage operations and arguments in the device's numbering.
constexpr uint32_t TSS_COLOR_ARG2 = 15;
constexpr uint32_t TSS_ALPHA_ARG2 = 19;
constexpr uint32_t TOP_MODULATE = 4;
constexpr uint32_t TA_DIFFUSE = 0;

// Positions are already in pixels, so no transform applies. The format must match TVertex field by
// field: four position floats, the colour and one texture coordinate pair, 16 + 4 + 8 = 28 bytes.
constexpr uint32_t VERTEX_FORMAT = Platform::FORMAT_XYZRHW | Platform::FORMAT_DIFFUSE | (1 << Platform::FORMAT_TEXCOUNT_SHIFT);

// A channel as a byte: kept within 0..1 (so that one channel never spills into the next), times
// 255, cut towards zero.
uint32_t RectangleChannelByte(float fChannel)
{
    // A NaN fails both comparisons and becomes 0, so the cast below only sees 0 to 255. For
    // example, 0.5 gives 127.5 and is cut to 127.
    const float fKept = fChannel > 1.0f ? 1.0f : fChannel > 0.0f ? fChannel : 0.0f;
    return static_cast<uint32_t>(fKept * 255.0f);
}

} // namespace

TAV_IMPLEMENT_CLASS(TScreenRectangle, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TScreenRectangle, TInstance);

TAV_PROPERTIES(TScreenRectangle) {
    TAV_PROPERTY(STRING, "TextureFileName", GetTextureFileName, SetTextureFileName);
    TAV_PROPERTY(REAL, "PosX", GetPosX, SetPosX);
    TAV_PROPERTY(REAL, "PosY", GetPosY, SetPosY);
    TAV_PROPERTY(REAL, "Width", GetWidth);
    TAV_PROPERTY(REAL, "Height", GetHeight);
    TAV_ENUM_PROPERTY("Alignment", s_AlignmentTable, GetAlignment);
    TAV_PROPERTY(COLOR, "Color", GetColor, SetColor);
    TAV_PROPERTY(VECTOR, "ViewportLeftTop", GetViewportLeftTop);
    TAV_PROPERTY(VECTOR, "ViewportSize", GetViewportSize);
    TAV_PROPERTY(BOOLEAN, "IsVisible", GetIsVisible, SetIsVisible);
}

// Values go straight into the fields, past the setters, so the corners stay stale until Initialize
// runs.
template <class TArchive>
void TScreenRectangle::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "TextureFileName", AsFilePath(m_sTextureFileName, EDataFileKind::TEXTURE));
    ExchangeNamedValue(pArchive, "PosX", m_fPosX);
    ExchangeNamedValue(pArchive, "PosY", m_fPosY);
    ExchangeNamedValue(pArchive, "Width", m_fWidth);
    ExchangeNamedValue(pArchive, "Height", m_fHeight);
    ExchangeNamedValue(pArchive, "Alignment", AsEnum(m_nAlignment, s_AlignmentTable));
    ExchangeNamedValue(pArchive, "Color", m_Color);
    ExchangeNamedValue(pArchive, "ViewportLeftTop", m_vViewportLeftTop);
    ExchangeNamedValue(pArchive, "ViewportSize", m_vViewportSize);
    ExchangeNamedValue(pArchive, "IsVisible", m_bIsVisible);
}

TScreenRectangle::~TScreenRectangle()
{
    if (m_pTexture != nullptr)
        ReleaseTexture(m_pTexture);
}

void TScreenRectangle::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // The check for an existing texture keeps a repeated initialisation from taking a second one,
    // since the destructor releases just one. It also means that a new file name is ignored once a
    // texture is held.
    if (m_sTextureFileName.GetString()[0] != '\0' && m_pTexture == nullptr) {
        m_pTexture = ::GetTexture(GetDataPath(m_sTextureFileName), 0xFFFFFFFF, 1);
        // Without a device (the package tool) the texture cache has said why it has none; a file
        // that a package named and that does not load was named at its package line.
        if (GraphicsGetDevice() != nullptr && !bPropertiesRead)
            TAV_ASSERT(m_pTexture != NULL);
    }
    // Clearing must come before the setters, which write into the same array.
    for (TVertex& vertex : m_aVertices)
        vertex = {};
    SetPosX(m_fPosX);
    SetPosY(m_fPosY);
    SetColor(m_Color);
    // Texture coordinates run clockwise from the top-left corner, in the order in which the
    // setters place the corners.
    const float afU[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float afV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        m_aVertices[i].fU = afU[i];
        m_aVertices[i].fV = afV[i];
        m_aVertices[i].fZ = 1.0f;
    }
}

// With the default fields and fX 0.5 the length is 360 and the start 360 - 180 = 180, so the left
// edge lies at 180 and the right at 540.
void TScreenRectangle::SetPosX(float fX)
{
    const TSpan span = Place(fX, m_fWidth, SCREEN_WIDTH, m_vViewportLeftTop.x, m_vViewportSize.x);
    m_aVertices[0].fX = m_aVertices[3].fX = span.fStart;
    m_aVertices[1].fX = m_aVertices[2].fX = span.fStart + span.fLength;
    m_fPosX = fX;
}

void TScreenRectangle::SetPosY(float fY)
{
    const TSpan span = Place(fY, m_fHeight, SCREEN_HEIGHT, m_vViewportLeftTop.y, m_vViewportSize.y);
    m_aVertices[0].fY = m_aVertices[1].fY = span.fStart;
    m_aVertices[2].fY = m_aVertices[3].fY = span.fStart + span.fLength;
    m_fPosY = fY;
}

// The span is laid out as if the viewport were the whole screen, then shrunk and shifted into it.
// Example across 720 pixels: position and size 0.5, centred, give start 180 and length 360; a
// viewport starting at 0.5 with size 0.5 turns them into 180 * 0.5 + 360 = 450 and 180, centred at
// 540 in the right half.
TScreenRectangle::TSpan TScreenRectangle::Place(float fPos, float fSize, float fScreen, float fViewportStart,
                                                float fViewportSize) const
{
    float fLength = fScreen * fSize;
    float fStart = fScreen * fPos;
    // Any other alignment value counts as left-top.
    if (m_nAlignment == SCREEN_RECT_ALIGN_CENTER)
        fStart -= fLength / 2.0f;
    return {fStart * fViewportSize + fScreen * fViewportStart, fLength * fViewportSize};
}

// Opaque red packs to 0xFFFF0000. The field keeps the colour as given, so GetColor can return
// channels outside 0..1 although the corners hold clamped ones.
void TScreenRectangle::SetColor(const RwRGBAReal& color)
{
    const uint32_t nColor = RectangleChannelByte(color.alpha) << 24 | RectangleChannelByte(color.red) << 16 |
                            RectangleChannelByte(color.green) << 8 | RectangleChannelByte(color.blue);
    for (TVertex& vertex : m_aVertices)
        vertex.nColor = nColor;
    m_Color.AsRwRGBAReal() = color;
}

void TScreenRectangle::Render()
{
    if (!m_bIsVisible)
        return;
    namespace RS = Platform::RenderState;
    namespace TSS = Platform::TextureStageState;
    // These states are not put back afterwards, so whatever draws next has to set its own.
    GraphicsSetRenderState(RS::ALPHA_TEST_ENABLE, 0);
    GraphicsSetRenderState(RS::CULL_MODE, Platform::CULL_NONE);
    GraphicsSetRenderState(RS::Z_ENABLE, 0);
    GraphicsSetRenderState(RS::ALPHA_BLEND_ENABLE, 1);
    // With the default factors the tinted texture, scaled by its alpha, is added to the picture:
    // it can only brighten, and black leaves the scene as it was.
    GraphicsSetRenderState(RS::SRC_BLEND, m_nSrcBlend);
    GraphicsSetRenderState(RS::DEST_BLEND, m_nDestBlend);
    RwXboxSetCachedTexture(0, m_pTexture != nullptr ? m_pTexture->GetD3DTexture() : 0);
    RwXboxSetCachedTextureStageState(0, TSS::COLOR_OP, TOP_MODULATE);
    RwXboxSetCachedTextureStageState(0, TSS::COLOR_ARG1, Platform::TA_TEXTURE);
    RwXboxSetCachedTextureStageState(0, TSS_COLOR_ARG2, TA_DIFFUSE);
    RwXboxSetCachedTextureStageState(0, TSS::ALPHA_OP, TOP_MODULATE);
    RwXboxSetCachedTextureStageState(0, TSS::ALPHA_ARG1, Platform::TA_TEXTURE);
    RwXboxSetCachedTextureStageState(0, TSS_ALPHA_ARG2, TA_DIFFUSE);
    RwXboxSetCurrentVertexShader(VERTEX_FORMAT);
    RwXboxSetCurrentPixelShader(0);
    GraphicsFlushRenderStates();
    // The fan makes the triangles 0-1-2 and 0-2-3, which fill the rectangle only while the corners
    // run around its edge in order.
    RwXboxDrawVerticesUP(Platform::Primitive::TRIANGLE_FAN, 4, m_aVertices, sizeof(TVertex));
}
