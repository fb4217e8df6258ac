/*
 * Prints text with a character set and reads the pixels back to check glyph shapes, blending, the
 * spacing of cells and what lies around them. A set is created from a foreground and a background
 * colour, printed at a pixel position and then destroyed. Creating and printing need the module
 * open, while destroying a set still works after it has closed. Other tests check that printing
 * restores the device's state and that each refused call reports its reason.
 */
#include "Kits/RenderWare/RtCharset.h"

#include "Kits/RenderWare/CharsetEngine.h"
#include "Kits/RenderWare/RwXboxRenderState.h"
#include "Support/KitMessages.h"

#include <string>

namespace {

using namespace Platform;
using TestSupport::Pixel;
using TestSupport::PixelNear;

constexpr RwRGBA OPAQUE_WHITE{255, 255, 255, 255};
constexpr RwRGBA OPAQUE_RED{255, 0, 0, 255};
constexpr Pixel WHITE_PIXEL{255, 255, 255, 255};
constexpr Pixel RED_PIXEL{255, 0, 0, 255};

class CharsetPrint : public CharsetEngine {
protected:
    // '#' shows the foreground, '.' the background; around the picture the clear colour stays.
    void ExpectPicture(uint32_t nLeft, uint32_t nTop, const std::vector<std::string>& rows, Pixel foreground,
                       Pixel background)
    {
        // The first row sets the width for the whole picture, so there must be at least one row
        // and the others must be no shorter.
        uint32_t nWidth = static_cast<uint32_t>(rows[0].size());
        uint32_t nHeight = static_cast<uint32_t>(rows.size());
        for (uint32_t nY = 0; nY < nHeight; ++nY)
            for (uint32_t nX = 0; nX < nWidth; ++nX) {
                Pixel expected = rows[nY][nX] == '#' ? foreground : background;
                EXPECT_TRUE(PixelNear(At(nLeft + nX, nTop + nY), expected))
                    << "(" << nX << ", " << nY << ") " << At(nLeft + nX, nTop + nY);
            }
        // The border includes its corners and starts one pixel up and left of the picture. The
        // coordinates are unsigned, so nLeft and nTop must be at least 1 or the subtraction wraps.
        // For the 18 by 9 picture at (101, 57) this reads columns 100 to 119 of rows 56 and 66.
        for (uint32_t nX = 0; nX < nWidth + 2; ++nX) {
            EXPECT_TRUE(PixelNear(At(nLeft - 1 + nX, nTop - 1), CLEAR_PIXEL)) << "above " << nX;
            EXPECT_TRUE(PixelNear(At(nLeft - 1 + nX, nTop + nHeight), CLEAR_PIXEL)) << "below " << nX;
        }
        for (uint32_t nY = 0; nY < nHeight; ++nY) {
            EXPECT_TRUE(PixelNear(At(nLeft - 1, nTop + nY), CLEAR_PIXEL)) << "left of row " << nY;
            EXPECT_TRUE(PixelNear(At(nLeft + nWidth, nTop + nY), CLEAR_PIXEL)) << "right of row " << nY;
        }
    }
};

TEST_F(CharsetPrint, ShortTextLightsTheGlyphPixelsOfItsCells)
{
    RtCharset* pCharset = RtCharsetCreate(&OPAQUE_WHITE, &OPAQUE_RED);
    ASSERT_NE(nullptr, pCharset);
    ASSERT_TRUE(RtCharsetPrint(pCharset, "Ag,", 101, 57));
    // Three cells of 6 by 9 pixels give 18 columns and 9 rows. The last column and the last row of
    // each cell hold only background, which keeps neighbouring glyphs and lines apart.
    ExpectPicture(101, 57,
                  {
                      ".###..............",
                      "#...#.............",
                      "#...#..####.......",
                      "#####.#...#.......",
                      "#...#.#...#.......",
                      "#...#..####...##..",
                      "#...#.....#....#..",
                      ".......###....#...",
                      "..................",
                  },
                  WHITE_PIXEL, RED_PIXEL);
    EXPECT_TRUE(RtCharsetDestroy(pCharset));
}

TEST_F(CharsetPrint, CellsBlendByTheirColoursAlpha)
{
    const RwRGBA foreground{255, 255, 255, 128};
    const RwRGBA background{0, 0, 0, 128};
    RtCharset* pCharset = RtCharsetCreate(&foreground, &background);
    ASSERT_NE(nullptr, pCharset);
    ASSERT_TRUE(RtCharsetPrint(pCharset, "|", 10, 20));
    // Half of the colour over half of the clear blue 200.
    EXPECT_TRUE(PixelNear(At(12, 20), {128, 128, 228, 191})) << At(12, 20);
    // The first column of the cell is background: black at alpha 128 leaves 200 * 127 / 255, about
    // 100, of the blue. Alpha goes through the same blend, 128 * 128 / 255 + 255 * 127 / 255,
    // about 191.
    EXPECT_TRUE(PixelNear(At(10, 20), {0, 0, 100, 191})) << At(10, 20);
    RtCharsetDestroy(pCharset);
}

TEST_F(CharsetPrint, CellsFollowOneAnotherByTheDescribedSize)
{
    RtCharset* pCharset = RtCharsetCreate(&OPAQUE_WHITE, &OPAQUE_RED);
    ASSERT_NE(nullptr, pCharset);
    RtCharsetDesc desc{};
    ASSERT_TRUE(RtCharsetGetDesc(pCharset, &desc));
    EXPECT_EQ(6, desc.width);
    EXPECT_EQ(9, desc.height);

    // Longer than one draw of the device; the last cells lie past the right edge.
    std::string sText(130, '|');
    sText[0] = 'x';
    // Cell 119 starts at x = 6 * 119 = 714, so the column where a bar would stand is read at 716
    // below.
    sText[119] = '\t';
    ASSERT_TRUE(RtCharsetPrint(pCharset, sText.c_str(), 0, 0));
    // Stepping down by the described height puts the second line at row 9, directly under the
    // blank row 8 of the first.
    ASSERT_TRUE(RtCharsetPrint(pCharset, "|", 0, desc.height));
    struct CellCase {
        uint32_t nX, nY;
        Pixel expected;
    };
    const CellCase aCases[] = {
        {0, 0, RED_PIXEL},          // 'x' starts below the top row
        {0, 2, WHITE_PIXEL},        // and at the left edge
        {6 * 1 + 2, 0, WHITE_PIXEL}, // the second cell's bar
        {6 * 1 + 5, 0, RED_PIXEL},  // and its blank column
        {6 * 118 + 2, 6, WHITE_PIXEL},
        {6 * 118 + 2, 8, RED_PIXEL}, // the blank row under the bar
        {6 * 119 + 2, 3, RED_PIXEL}, // a tab is no character of the font: a blank cell
        {2, 9, WHITE_PIXEL},        // the next line
    };
    for (const CellCase& test : aCases) {
        SCOPED_TRACE(testing::Message() << test.nX << ", " << test.nY);
        EXPECT_TRUE(PixelNear(At(test.nX, test.nY), test.expected)) << At(test.nX, test.nY);
    }
    // The second line covers rows 9 to 17, so row 18 is the first that no cell may touch.
    EXPECT_TRUE(PixelNear(At(2, 18), CLEAR_PIXEL));
    RtCharsetDestroy(pCharset);
}

TEST_F(CharsetPrint, LeavesTheCallersStatesTextureAndShadersAsTheyWere)
{
    RtCharset* pCharset = RtCharsetCreate(&OPAQUE_WHITE, &OPAQUE_RED);
    ASSERT_NE(nullptr, pCharset);
    uint32_t hTexture = 0;
    ASSERT_EQ(RESULT_OK, m_pDevice->Textures().Create(1, 1, hTexture));
    m_pDevice->SetTexture(0, hTexture);
    m_pDevice->SetVertexShader(0x042);
    RwXboxSetCachedRenderState(RenderState::Z_ENABLE, 1);
    RwXboxSetCachedRenderState(RenderState::ALPHA_BLEND_ENABLE, 0);
    RwXboxSetCachedRenderState(RenderState::CULL_MODE, CULL_CW);
    // Flushing before the print puts the three values on the device as well, because both the
    // cache and the device are compared with them afterwards.
    _rwXbFlushCacheBuffer();

    ASSERT_TRUE(RtCharsetPrint(pCharset, "Z", 0, 0));
    uint32_t nValue = 0;
    const std::pair<uint32_t, uint32_t> aKept[] = {
        {RenderState::Z_ENABLE, 1}, {RenderState::ALPHA_BLEND_ENABLE, 0}, {RenderState::CULL_MODE, CULL_CW}};
    // Both copies are read: if only one were restored, the cache and the device would disagree and
    // later state changes could go wrong.
    for (auto [nState, nExpected] : aKept) {
        RwXboxGetCachedRenderState(nState, &nValue);
        EXPECT_EQ(nExpected, nValue) << "cached state " << nState;
        m_pDevice->GetRenderState(nState, nValue);
        EXPECT_EQ(nExpected, nValue) << "device state " << nState;
    }
    m_pDevice->GetTexture(0, nValue);
    EXPECT_EQ(hTexture, nValue);
    EXPECT_EQ(0x042u, m_pDevice->GetVertexShader());
    EXPECT_EQ(0u, m_pDevice->GetPixelShader());

    // The test's own texture is unbound and released first, then the set is destroyed. Only then
    // does a count of zero show that the set freed the texture it had made.
    m_pDevice->SetTexture(0, 0);
    m_pDevice->Textures().Release(hTexture);
    RtCharsetDestroy(pCharset);
    EXPECT_EQ(0u, m_pDevice->Textures().Count()) << "the set's texture went with it";
}

TEST_F(CharsetPrint, CallsOutOfOrderOrWithoutTheirObjectsFailWithTheKitsReason)
{
    RtCharset* pCharset = RtCharsetCreate(&OPAQUE_WHITE, &OPAQUE_RED);
    ASSERT_NE(nullptr, pCharset);
    // Recording starts after the successful creation. Each refused call below must add exactly one
    // message, in the order of the calls.
    TestSupport::KitMessages messages;
    RtCharsetDesc desc{};
    EXPECT_EQ(nullptr, RtCharsetCreate(nullptr, &OPAQUE_RED));
    EXPECT_FALSE(RtCharsetPrint(pCharset, nullptr, 0, 0));
    EXPECT_FALSE(RtCharsetPrint(nullptr, "text", 0, 0));
    EXPECT_FALSE(RtCharsetGetDesc(nullptr, &desc));
    EXPECT_FALSE(RtCharsetGetDesc(pCharset, nullptr));
    EXPECT_FALSE(RtCharsetDestroy(nullptr));
    RtCharsetClose();
    // The arguments are valid here and in the next call, which leaves the closed module as the
    // only reason to refuse.
    EXPECT_FALSE(RtCharsetPrint(pCharset, "text", 0, 0));
    EXPECT_EQ(nullptr, RtCharsetCreate(&OPAQUE_WHITE, &OPAQUE_RED));
    const char* const aExpected[] = {
        "RtCharsetCreate: a colour is missing",
        "RtCharsetPrint: no character set or text",
        "RtCharsetPrint: no character set or text",
        "RtCharsetGetDesc: no character set or description",
        "RtCharsetGetDesc: no character set or description",
        "RtCharsetDestroy: no character set",
        "RtCharsetPrint: the character set module is not open",
        "RtCharsetCreate: the character set module is not open",
    };
    // The count is asserted before the loop, which would otherwise index past aExpected if there
    // were extra messages.
    ASSERT_EQ(std::size(aExpected), messages.Count());
    for (size_t i = 0; i < messages.Count(); ++i) {
        EXPECT_EQ(rwDEBUGERROR, messages.Type(i));
        EXPECT_EQ(aExpected[i], messages.Text(i));
    }
    EXPECT_TRUE(PixelNear(At(0, 0), CLEAR_PIXEL)) << "nothing printed";
    EXPECT_TRUE(RtCharsetDestroy(pCharset)) << "a closed module still lets sets go";
}

TEST(CharsetWithoutEngine, CreateNeedsTheEnginesDevice)
{
    TestSupport::KitMessages messages;
    // The module is opened so that the engine is the only thing lacking; otherwise the message
    // would be about the closed module.
    RtCharsetOpen();
    EXPECT_EQ(nullptr, RtCharsetCreate(&OPAQUE_WHITE, &OPAQUE_RED));
    RtCharsetClose();
    ASSERT_EQ(1u, messages.Count());
    EXPECT_EQ("RtCharsetCreate: the engine is not open", messages.Text(0));
}

} // namespace
