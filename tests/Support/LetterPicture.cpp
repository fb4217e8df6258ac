/*
 * Builds a small asymmetric picture, encodes it in several file formats, and recognises it again
 * on a rendered screen. Recognition finds the box of pixels that differ from the background,
 * samples the centre of each of its 8 x 8 cells, splits the samples into light and dark, and
 * compares that pattern with the letter under each of the eight ways a square can be turned or
 * mirrored. The letter grid serves both for drawing and for checking, so a change to it must keep
 * it free of symmetry.
 */
#include "Support/LetterPicture.h"

#include "DdsWriter.h"
#include "Platform/Textures/PixelFormats.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace TestSupport {

namespace {

constexpr uint32_t CELLS = 8;
constexpr uint32_t CELL_TEXELS = 2;
constexpr uint32_t SIDE = CELLS * CELL_TEXELS;

// The letter by cells, the top row first: 'X' is the letter, '.' the ground.
constexpr std::array<const char*, CELLS> LETTER = {
    "XXXXXXXX", //
    "XXXXXXXX", //
    "XX......", //
    "XXXXX...", //
    "XXXXX...", //
    "XX......", //
    "XX......", //
    "XX......", //
};

// The channel sums, 765 for the letter and 142 for the ground, lie far apart, which lets
// ShowsPicture tell them by brightness alone.
constexpr uint8_t LETTER_RGBA[4] = {255, 255, 255, 255};
constexpr uint8_t GROUND_RGBA[4] = {110, 16, 16, 255};

// Callback for the stb writers, which may deliver one file in several pieces; each piece is
// therefore appended to the vector passed as the context.
void AppendBytes(void* pContext, void* pData, int nSize)
{
    auto* pBytes = static_cast<std::vector<uint8_t>*>(pContext);
    pBytes->insert(pBytes->end(), static_cast<uint8_t*>(pData), static_cast<uint8_t*>(pData) + nSize);
}

// The ways a square picture can be turned: which cell of the picture shows at a cell (c, r) of the
// copy, counted from the top left.
struct Turn {
    // Compared with the caller's sTurn and printed in failures, so a new wording must also be
    // changed in the tests that pass it.
    const char* pName;
    uint32_t (*fnColumn)(uint32_t c, uint32_t r);
    uint32_t (*fnRow)(uint32_t c, uint32_t r);
};
constexpr uint32_t LAST = CELLS - 1;
// These map from the copy back to the picture. For a quarter clockwise, the copy's top right cell
// (7, 0) takes column 0 and row 7 - 7 = 0, the picture's top left.
constexpr Turn TURNS[] = {
    {"as drawn", [](uint32_t c, uint32_t) { return c; }, [](uint32_t, uint32_t r) { return r; }},
    {"mirrored left to right", [](uint32_t c, uint32_t) { return LAST - c; }, [](uint32_t, uint32_t r) { return r; }},
    {"upside down", [](uint32_t c, uint32_t) { return c; }, [](uint32_t, uint32_t r) { return LAST - r; }},
    {"turned half round", [](uint32_t c, uint32_t) { return LAST - c; },
     [](uint32_t, uint32_t r) { return LAST - r; }},
    {"turned a quarter clockwise", [](uint32_t, uint32_t r) { return r; },
     [](uint32_t c, uint32_t) { return LAST - c; }},
    {"turned a quarter anticlockwise", [](uint32_t, uint32_t r) { return LAST - r; },
     [](uint32_t c, uint32_t) { return c; }},
    {"mirrored across its falling diagonal", [](uint32_t, uint32_t r) { return r; },
     [](uint32_t c, uint32_t) { return c; }},
    {"mirrored across its rising diagonal", [](uint32_t, uint32_t r) { return LAST - r; },
     [](uint32_t c, uint32_t) { return LAST - c; }},
};

// The picture, rows top first.
DdsWriter::RgbaImage LetterPicture()
{
    DdsWriter::RgbaImage image{SIDE, SIDE, {}};
    image.rgba.reserve(SIDE * SIDE * 4);
    for (uint32_t y = 0; y < SIDE; ++y)
        for (uint32_t x = 0; x < SIDE; ++x) {
            // Integer division gives each cell its 2 x 2 texels: x = 4 and x = 5 both fall in
            // column 2.
            const uint8_t* pColour = LETTER[y / CELL_TEXELS][x / CELL_TEXELS] == 'X' ? LETTER_RGBA : GROUND_RGBA;
            image.rgba.insert(image.rgba.end(), pColour, pColour + 4);
        }
    return image;
}

} // namespace

std::vector<uint8_t> LetterPictureBmp()
{
    const DdsWriter::RgbaImage image = LetterPicture();
    std::vector<uint8_t> bytes;
    stbi_write_bmp_to_func(AppendBytes, &bytes, SIDE, SIDE, 4, image.rgba.data());
    return bytes;
}

std::vector<uint8_t> LetterPictureTga()
{
    const DdsWriter::RgbaImage image = LetterPicture();
    std::vector<uint8_t> bytes;
    stbi_write_tga_to_func(AppendBytes, &bytes, SIDE, SIDE, 4, image.rgba.data());
    return bytes;
}

std::vector<uint8_t> LetterPicturePng()
{
    const DdsWriter::RgbaImage image = LetterPicture();
    std::vector<uint8_t> bytes;
    // The last argument is the length of a row in bytes, 16 x 4 = 64.
    stbi_write_png_to_func(AppendBytes, &bytes, SIDE, SIDE, 4, image.rgba.data(), SIDE * 4);
    return bytes;
}

std::vector<uint8_t> LetterPictureJpg()
{
    const DdsWriter::RgbaImage image = LetterPicture();
    std::vector<uint8_t> bytes;
    stbi_write_jpg_to_func(AppendBytes, &bytes, SIDE, SIDE, 4, image.rgba.data(), 95);
    return bytes;
}

std::vector<uint8_t> LetterPictureDds()
{
    const DdsWriter::DdsContent content{Platform::TextureFormat::A8R8G8B8, 1, DdsWriter::MipChain(LetterPicture())};
    std::vector<uint8_t> bytes;
    std::string sError;
    // A failed encoding fails the running test but does not stop it; the bytes are returned either
    // way.
    EXPECT_TRUE(DdsWriter::EncodeDds(content, bytes, sError)) << sError;
    return bytes;
}

testing::AssertionResult ShowsPicture(const std::vector<uint8_t>& screen, uint32_t nWidth, const ScreenBox& search,
                                      Pixel background, std::string_view sTurn)
{
    // The height follows from the byte count, so nWidth must not be zero. The search box is
    // checked against it before any pixel is read.
    const size_t nHeight = screen.size() / 4 / nWidth;
    if (search.nRight > nWidth || search.nBottom > nHeight)
        return testing::AssertionFailure() << "the search box lies outside the screen";
    // Starts inside out, so that the first differing pixel sets all four edges: with a search from
    // 0 to 100, a pixel at x = 40 gives 40 to 41. If none differs, the box stays inside out and is
    // reported as empty.
    ScreenBox box{search.nRight, search.nBottom, search.nLeft, search.nTop};
    for (uint32_t y = search.nTop; y < search.nBottom; ++y)
        for (uint32_t x = search.nLeft; x < search.nRight; ++x) {
            const Pixel pixel = PixelAt(screen, nWidth, x, y);
            // The three channel differences are added, so a total of up to 24 still counts as
            // background.
            if (std::abs(pixel.r - background.r) + std::abs(pixel.g - background.g) + std::abs(pixel.b - background.b) >
                24) {
                box = {std::min(box.nLeft, x), std::min(box.nTop, y), std::max(box.nRight, x + 1),
                       std::max(box.nBottom, y + 1)};
            }
        }
    if (box.nRight <= box.nLeft || box.nBottom <= box.nTop)
        return testing::AssertionFailure() << "nothing is drawn in the search box";
    const std::string sWhere = " (" + std::to_string(box.nLeft) + ", " + std::to_string(box.nTop) + ") to (" +
                               std::to_string(box.nRight) + ", " + std::to_string(box.nBottom) + ")";

    // The brightness of each cell's centre, rows top first.
    std::array<int, CELLS * CELLS> brightness{};
    // Kept as a fraction, because a copy need not be a multiple of 8 pixels wide. A box 100 wide
    // from x = 20 has cells of 12.5, and the centre of column 3 is 20 + 3.5 x 12.5 = 63.75, read
    // at pixel 63.
    const float fCellWidth = static_cast<float>(box.nRight - box.nLeft) / CELLS;
    const float fCellHeight = static_cast<float>(box.nBottom - box.nTop) / CELLS;
    for (uint32_t r = 0; r < CELLS; ++r)
        for (uint32_t c = 0; c < CELLS; ++c) {
            const float fX = static_cast<float>(box.nLeft) + (static_cast<float>(c) + 0.5f) * fCellWidth;
            const float fY = static_cast<float>(box.nTop) + (static_cast<float>(r) + 0.5f) * fCellHeight;
            const Pixel pixel = PixelAt(screen, nWidth, static_cast<uint32_t>(fX), static_cast<uint32_t>(fY));
            brightness[r * CELLS + c] = pixel.r + pixel.g + pixel.b;
        }
    const auto [pDarkest, pBrightest] = std::minmax_element(brightness.begin(), brightness.end());
    // Taken from the samples themselves, so a copy that is dimmed or tinted evenly can still be
    // read. At full colours it is (142 + 765) / 2 = 453.
    const int nThreshold = (*pDarkest + *pBrightest) / 2;
    std::string sSeen;
    for (uint32_t r = 0; r < CELLS; ++r) {
        sSeen += "\n  ";
        for (uint32_t c = 0; c < CELLS; ++c)
            sSeen += brightness[r * CELLS + c] > nThreshold ? 'X' : '.';
    }
    // On a nearly flat patch the threshold would only sort noise into letter and ground, so a
    // spread under 60 is refused before any turn is tried.
    if (*pBrightest - *pDarkest < 60)
        return testing::AssertionFailure() << "the letter does not show at" << sWhere << ":" << sSeen;
    // At most one turn can match, since the letter has no symmetry; the first match therefore
    // decides, either as the turn asked for or as the one to name in the failure.
    for (const Turn& turn : TURNS) {
        bool bMatches = true;
        for (uint32_t r = 0; r < CELLS && bMatches; ++r)
            for (uint32_t c = 0; c < CELLS && bMatches; ++c)
                bMatches = (brightness[r * CELLS + c] > nThreshold) ==
                           (LETTER[turn.fnRow(c, r)][turn.fnColumn(c, r)] == 'X');
        if (bMatches && turn.pName == sTurn)
            return testing::AssertionSuccess();
        if (bMatches)
            return testing::AssertionFailure() << "the picture at" << sWhere << " is " << turn.pName << ", not "
                                               << sTurn << ":" << sSeen;
    }
    return testing::AssertionFailure() << "the letter does not show whole at" << sWhere << ":" << sSeen;
}

} // namespace TestSupport
