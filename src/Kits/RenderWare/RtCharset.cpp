/*
 * Prints fixed-width text on the screen from a texture that holds the whole font, already
 * coloured. Creating a set paints every cell into a new texture on the CPU; printing turns each
 * character into two textured triangles over that texture and sends them to the device in batches.
 * A file-wide flag must be on for creating and printing, while destroying a set or asking for its
 * cell size works without it. A scoped object borrows the device's state for the length of one
 * print.
 */
#include "Kits/RenderWare/RtCharset.h"

#include "Kits/RenderWare/RtCharsetFont.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwXboxDevice.h"
#include "Kits/RenderWare/RwXboxDraw.h"
#include "Kits/RenderWare/RwXboxRenderState.h"
#include "Platform/Device/VertexLayout.h"

#include <array>
#include <utility>

struct RtCharset {
    uint32_t hTexture; // every character's cell, in the set's colours
};

namespace {

// The extra column and row keep neighbouring letters and lines apart: a 5 x 8 glyph gets a 6 x 9
// cell.
constexpr int CELL_WIDTH = rtCHARSET_GLYPH_WIDTH + 1;
constexpr int CELL_HEIGHT = rtCHARSET_GLYPH_HEIGHT + 1;

// The cells lie in rows of sixteen in the set's texture, in character order.
constexpr int CELLS_PER_ROW = 16;
constexpr int TEXTURE_WIDTH = CELLS_PER_ROW * CELL_WIDTH;
// Rounds the row count up so that a part-filled last row still has room: (95 + 15) / 16 gives 6
// rows, 54 texels high.
constexpr int TEXTURE_HEIGHT = (rtCHARSET_CHAR_COUNT + CELLS_PER_ROW - 1) / CELLS_PER_ROW * CELL_HEIGHT;

// The member order and sizes must match TEXT_VERTEX_FORMAT, and sizeof is the stride given to the
// draw call: position in screen pixels, then one pair of texture coordinates.
struct TextVertex {
    float x, y, z, rhw;
    float u, v;
};
constexpr uint32_t TEXT_VERTEX_FORMAT = Platform::FORMAT_XYZRHW | 1u << Platform::FORMAT_TEXCOUNT_SHIFT;

// Characters drawn by one call of the device.
constexpr int BATCH_CHARS = 64;

// Cells are drawn over everything, blended by their alpha, from either side.
constexpr std::pair<uint32_t, uint32_t> TEXT_RENDER_STATES[] = {
    {Platform::RenderState::Z_ENABLE, 0},
    {Platform::RenderState::Z_WRITE_ENABLE, 0},
    {Platform::RenderState::ALPHA_BLEND_ENABLE, 1},
    {Platform::RenderState::SRC_BLEND, Platform::BLEND_SRC_ALPHA},
    {Platform::RenderState::DEST_BLEND, Platform::BLEND_INV_SRC_ALPHA},
    {Platform::RenderState::BLEND_OP, Platform::BLEND_OP_ADD},
    {Platform::RenderState::CULL_MODE, Platform::CULL_NONE},
    {Platform::RenderState::FILL_MODE, Platform::FILL_SOLID},
};
constexpr size_t TEXT_RENDER_STATE_COUNT = std::size(TEXT_RENDER_STATES);

// A flag, not a count: one close undoes any number of opens.
bool g_bOpen = false;

bool IsOpen(const char* pFunction)
{
    if (!g_bOpen)
        RwDebugSendMessage(rwDEBUGERROR, pFunction, "the character set module is not open");
    return g_bOpen;
}

Platform::Device* Device(const char* pFunction)
{
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    if (pDevice == nullptr)
        RwDebugSendMessage(rwDEBUGERROR, pFunction, "the engine is not open");
    return pDevice;
}

// Alpha goes in the top byte, then red, green and blue: opaque red becomes 0xFFFF0000.
uint32_t PackColor(const RwRGBA& color)
{
    return uint32_t{color.alpha} << 24 | uint32_t{color.red} << 16 | uint32_t{color.green} << 8 | color.blue;
}

// Rows are stepped by nTexelsPerRow, which comes from the lock's pitch, because a texture's rows
// in memory may be longer than TEXTURE_WIDTH.
void DrawCells(uint32_t* pTexels, uint32_t nTexelsPerRow, uint32_t nForeground, uint32_t nBackground)
{
    for (int nChar = 0; nChar < rtCHARSET_CHAR_COUNT; ++nChar) {
        // 'A' (65) is character 33 of the set: column 1, row 2, so its cell starts at texel (6,
        // 18).
        int nLeft = nChar % CELLS_PER_ROW * CELL_WIDTH;
        int nTop = nChar / CELLS_PER_ROW * CELL_HEIGHT;
        for (int nY = 0; nY < CELL_HEIGHT; ++nY) {
            // nY runs one past the glyph's last row; the font answers an empty row there, which
            // becomes the blank line under the glyph.
            uint8_t nBits = _rtCharsetGlyphRow(static_cast<char>(rtCHARSET_FIRST_CHAR + nChar), nY);
            uint32_t* pRow = pTexels + (nTop + nY) * nTexelsPerRow + nLeft;
            for (int nX = 0; nX < CELL_WIDTH; ++nX) {
                // Bit 4 is the leftmost pixel, so nX 0 shifts by 4 and nX 4 by 0. The width test
                // must come first: in the blank column the shift count would be -1, which is
                // undefined.
                bool bLit = nX < rtCHARSET_GLYPH_WIDTH && (nBits >> (rtCHARSET_GLYPH_WIDTH - 1 - nX) & 1) != 0;
                pRow[nX] = bLit ? nForeground : nBackground;
            }
        }
    }
}

// Two triangles over the character's cell on the screen, showing its cell in the texture.
void AddCell(TextVertex* pVertices, char c, float fX, float fY)
{
    // Going through unsigned char gives the same index whether char is signed or not. A newline
    // (10) gives -22 and byte 128 gives 96; both fall outside 0..94 and become the space, so a
    // newline takes up a cell and does not start a new line.
    int nChar = static_cast<unsigned char>(c) - rtCHARSET_FIRST_CHAR;
    if (nChar < 0 || nChar >= rtCHARSET_CHAR_COUNT)
        nChar = 0;
    // Texel positions become fractions of the texture: for 'A', 6 / 96 = 0.0625 across and 18 / 54
    // = 0.333 down.
    float fU0 = static_cast<float>(nChar % CELLS_PER_ROW * CELL_WIDTH) / TEXTURE_WIDTH;
    float fV0 = static_cast<float>(nChar / CELLS_PER_ROW * CELL_HEIGHT) / TEXTURE_HEIGHT;
    float fU1 = fU0 + static_cast<float>(CELL_WIDTH) / TEXTURE_WIDTH;
    float fV1 = fV0 + static_cast<float>(CELL_HEIGHT) / TEXTURE_HEIGHT;
    // The cell is as many pixels wide and high on the screen as it has texels, so the glyph is not
    // scaled.
    float fX1 = fX + CELL_WIDTH;
    float fY1 = fY + CELL_HEIGHT;
    const TextVertex topLeft{fX, fY, 0, 1, fU0, fV0};
    const TextVertex topRight{fX1, fY, 0, 1, fU1, fV0};
    const TextVertex bottomRight{fX1, fY1, 0, 1, fU1, fV1};
    const TextVertex bottomLeft{fX, fY1, 0, 1, fU0, fV1};
    pVertices[0] = topLeft;
    pVertices[1] = topRight;
    pVertices[2] = bottomRight;
    pVertices[3] = topLeft;
    pVertices[4] = bottomRight;
    pVertices[5] = bottomLeft;
}

// The device set up for text while it lives; the caller's settings come back after.
class TextSetup {
public:
    // Each old value is read before its replacement is set, otherwise the destructor would put
    // back the text settings.
    TextSetup(Platform::Device& device, uint32_t hTexture) : m_Device(device)
    {
        for (size_t i = 0; i < TEXT_RENDER_STATE_COUNT; ++i) {
            RwXboxGetCachedRenderState(TEXT_RENDER_STATES[i].first, &m_aRenderStates[i]);
            RwXboxSetCachedRenderState(TEXT_RENDER_STATES[i].first, TEXT_RENDER_STATES[i].second);
        }
        _rwXbFlushCacheBuffer();
        m_Device.GetTexture(0, m_hTexture);
        m_Device.SetTexture(0, hTexture);
        m_hVertexShader = m_Device.GetVertexShader();
        m_hPixelShader = m_Device.GetPixelShader();
        // The vertex format code is passed where a vertex shader handle would go, as the vertices
        // are already in screen space.
        RwXboxSetCurrentVertexShader(TEXT_VERTEX_FORMAT);
        RwXboxSetCurrentPixelShader(0);
    }

    ~TextSetup()
    {
        RwXboxSetCurrentPixelShader(m_hPixelShader);
        RwXboxSetCurrentVertexShader(m_hVertexShader);
        m_Device.SetTexture(0, m_hTexture);
        for (size_t i = 0; i < TEXT_RENDER_STATE_COUNT; ++i)
            RwXboxSetCachedRenderState(TEXT_RENDER_STATES[i].first, m_aRenderStates[i]);
        _rwXbFlushCacheBuffer();
    }

    // A copy would put the saved state back a second time, perhaps over later changes.
    TextSetup(const TextSetup&) = delete;
    TextSetup& operator=(const TextSetup&) = delete;

private:
    Platform::Device& m_Device;
    // Entry i belongs to entry i of TEXT_RENDER_STATES; both loops rely on that order.
    std::array<uint32_t, TEXT_RENDER_STATE_COUNT> m_aRenderStates{};
    uint32_t m_hTexture = 0;
    uint32_t m_hVertexShader = 0;
    uint32_t m_hPixelShader = 0;
};

} // namespace

void RtCharsetOpen() { g_bOpen = true; }

void RtCharsetClose() { g_bOpen = false; }

RtCharset* RtCharsetCreate(const RwRGBA* pForeground, const RwRGBA* pBackground)
{
    if (!IsOpen("RtCharsetCreate"))
        return nullptr;
    if (pForeground == nullptr || pBackground == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RtCharsetCreate", "a colour is missing");
        return nullptr;
    }
    Platform::Device* pDevice = Device("RtCharsetCreate");
    if (pDevice == nullptr)
        return nullptr;
    uint32_t hTexture = 0;
    if (!Platform::Succeeded(pDevice->Textures().Create(TEXTURE_WIDTH, TEXTURE_HEIGHT, hTexture))) {
        RwDebugSendMessage(rwDEBUGERROR, "RtCharsetCreate", "the device has no texture for the font");
        return nullptr;
    }
    // A texture just made always locks.
    void* pTexels = nullptr;
    uint32_t nPitch = 0;
    pDevice->Textures().Lock(hTexture, pTexels, nPitch);
    // The pitch is in bytes and a texel takes four, hence the division.
    DrawCells(static_cast<uint32_t*>(pTexels), nPitch / 4, PackColor(*pForeground), PackColor(*pBackground));
    pDevice->Textures().Unlock(hTexture);
    // The caller owns the set and gives it back through RtCharsetDestroy, which frees both the
    // texture and this object.
    return new RtCharset{hTexture};
}

bool RtCharsetDestroy(RtCharset* pCharset)
{
    if (pCharset == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RtCharsetDestroy", "no character set");
        return false;
    }
    // Without a device the texture went with it.
    if (Platform::Device* pDevice = RwXboxGetCurrentD3DDevice(); pDevice != nullptr)
        pDevice->Textures().Release(pCharset->hTexture);
    delete pCharset;
    return true;
}

bool RtCharsetGetDesc(const RtCharset* pCharset, RtCharsetDesc* pDesc)
{
    if (pCharset == nullptr || pDesc == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RtCharsetGetDesc", "no character set or description");
        return false;
    }
    *pDesc = RtCharsetDesc{CELL_WIDTH, CELL_HEIGHT};
    return true;
}

// Empty text draws nothing and counts as success. A failed batch makes the result false, but the
// batches after it are still tried.
bool RtCharsetPrint(RtCharset* pCharset, const char* pText, int32_t nX, int32_t nY)
{
    if (!IsOpen("RtCharsetPrint"))
        return false;
    if (pCharset == nullptr || pText == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RtCharsetPrint", "no character set or text");
        return false;
    }
    Platform::Device* pDevice = Device("RtCharsetPrint");
    if (pDevice == nullptr)
        return false;
    // Lives until the function returns, so the caller's state comes back after the last batch.
    TextSetup setup(*pDevice, pCharset->hTexture);
    TextVertex aVertices[BATCH_CHARS * 6];
    bool bDrawn = true;
    float fX = static_cast<float>(nX);
    int nChars = 0;
    for (const char* p = pText; *p != 0; ++p, fX += CELL_WIDTH) {
        AddCell(aVertices + nChars * 6, *p, fX, static_cast<float>(nY));
        // A batch goes out when it is full or the text ends. Reading p[1] is within the string
        // because *p is not the terminator. 100 characters go out as 64 and then 36.
        if (++nChars == BATCH_CHARS || p[1] == 0) {
            bool bBatchDrawn =
                RwXboxDrawVerticesUP(Platform::Primitive::TRIANGLE_LIST, nChars * 6, aVertices, sizeof(TextVertex));
            bDrawn = bBatchDrawn && bDrawn;
            nChars = 0;
        }
    }
    return bDrawn;
}
