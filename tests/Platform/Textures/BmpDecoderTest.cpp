// BMP files, read through the image file decoder as every caller reads them.
#include "Platform/Textures/ImageFile.h"
#include "Support/LittleEndianBytes.h"
#include "Support/PictureColours.h"
#include "Support/RefusedImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using TestSupport::PutLittleEndian;

// Info header sizes. A BMP tells the kind of its header by this size, which stands in the header's
// first field, so the widths of the fields after it and the bytes of a palette colour follow from
// it.
constexpr uint32_t OLDEST_HEADER = 12;
constexpr uint32_t OS2_SHORT_HEADER = 16; // OS/2 2.x, ending after the bits per pixel
constexpr uint32_t INFO_HEADER = 40;
constexpr uint32_t OS2_HEADER = 64;
// Values of the header's compression field; the layouts below write 0 for uncompressed pixels.
constexpr uint32_t RLE8 = 1;
constexpr uint32_t RLE4 = 2;

// The colours of the pictures below by their letters; '.' is a pixel no run wrote.
constexpr uint32_t BMP_RED = 0xFF0000;
constexpr uint32_t BMP_GREEN = 0x00FF00;
constexpr uint32_t BMP_BLUE = 0x0000FF;
constexpr uint32_t BMP_WHITE = 0xFFFFFF;
// As a palette this makes index 0 red, 1 green, 2 blue and 3 white, so the pixel bytes of the
// cases read straight as the letters R, G, B and W.
const std::vector<uint32_t> FOUR_COLOURS = {BMP_RED, BMP_GREEN, BMP_BLUE, BMP_WHITE};

// The header fields that a case chooses. Bmp() works out the sizes, the pixel offset and the
// colour count from them and from the pixel bytes. nCompression reaches the file just under
// headers of 40 bytes or more, as the shorter ones have no such field.
struct BmpLayout {
    uint32_t nHeaderSize;
    int32_t nWidth;
    int32_t nHeight; // negative: rows top first
    uint16_t nBitsPerPixel;
    uint32_t nCompression;
    std::vector<uint32_t> palette; // 0xRRGGBB
};

// A BMP of the layout: file header, info header (the fields that its size holds, then zeros),
// palette (three bytes a colour under the oldest header, four under the others), then the pixel
// bytes as given.
Bytes Bmp(const BmpLayout& layout, const Bytes& pixels)
{
    const uint32_t nColourBytes = layout.nHeaderSize == OLDEST_HEADER ? 3 : 4;
    // The file header takes 14 bytes. With a 40-byte info header and four colours the pixels start
    // at 14 + 40 + 4 * 4 = 70, a number that the refusal texts further down quote.
    const uint32_t nPixelOffset = 14 + layout.nHeaderSize + nColourBytes * static_cast<uint32_t>(layout.palette.size());
    Bytes bytes = {'B', 'M'};
    PutLittleEndian(bytes, nPixelOffset + static_cast<uint32_t>(pixels.size()), 4);
    PutLittleEndian(bytes, 0, 4);
    // Two letters, the file size and four reserved bytes come before this field, which puts it at
    // byte 10, where PIXEL_OFFSET_FIELD finds it.
    PutLittleEndian(bytes, nPixelOffset, 4);
    PutLittleEndian(bytes, layout.nHeaderSize, 4);
    // The oldest header keeps width and height in two bytes each, the later ones in four. Plane
    // count and bits per pixel take two bytes in both, so the headers written here come to 12 and
    // 16 bytes.
    if (layout.nHeaderSize == OLDEST_HEADER) {
        PutLittleEndian(bytes, static_cast<uint32_t>(layout.nWidth), 2);
        PutLittleEndian(bytes, static_cast<uint32_t>(layout.nHeight), 2);
        PutLittleEndian(bytes, 1, 2);
        PutLittleEndian(bytes, layout.nBitsPerPixel, 2);
    } else {
        PutLittleEndian(bytes, static_cast<uint32_t>(layout.nWidth), 4);
        // A negative height is stored as two's complement: -2 becomes 0xFFFFFFFE, and the reader
        // has to take the field as signed to see that the rows come top first.
        PutLittleEndian(bytes, static_cast<uint32_t>(layout.nHeight), 4);
        PutLittleEndian(bytes, 1, 2);
        PutLittleEndian(bytes, layout.nBitsPerPixel, 2);
    }
    // The 12- and 16-byte headers end before these fields: compression, size of the pixel data,
    // the two resolutions, colours used and important colours. Compression starts at byte 30 of
    // the file, which puts the colours used at 30 + 4 * 4 = 46, the value of COLOURS_USED_FIELD.
    if (layout.nHeaderSize >= INFO_HEADER) {
        PutLittleEndian(bytes, layout.nCompression, 4);
        PutLittleEndian(bytes, static_cast<uint32_t>(pixels.size()), 4);
        PutLittleEndian(bytes, 2835, 4);
        PutLittleEndian(bytes, 2835, 4);
        PutLittleEndian(bytes, static_cast<uint32_t>(layout.palette.size()), 4);
        PutLittleEndian(bytes, 0, 4);
    }
    // Fills a header longer than 40 bytes with zeros, 24 of them under the 64-byte one. Headers of
    // 12, 16 and 40 bytes are already complete here and keep their length.
    bytes.resize(14 + layout.nHeaderSize, 0);
    for (uint32_t nColour : layout.palette)
        PutLittleEndian(bytes, nColour, nColourBytes); // blue, green, red (and a zero byte)
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// The picture as rows of letters, top row first.
std::vector<std::string> Letters(const Platform::DecodedImage& image)
{
    std::vector<std::string> rows;
    for (uint32_t y = 0; y < image.nHeight; ++y) {
        std::string row;
        for (uint32_t x = 0; x < image.nWidth; ++x) {
            // Decoded pixels are four bytes each, red, green, blue, alpha, in rows without
            // padding. Widening y first makes the whole index a size_t computation.
            const uint8_t* pPixel = &image.rgba[(size_t{y} * image.nWidth + x) * 4];
            const uint32_t nColour = pPixel[0] << 16 | pPixel[1] << 8 | pPixel[2];
            // Only a fully transparent black pixel counts as unwritten. Other pixels that are not
            // opaque become '?', so a wrong alpha fails the comparison even where the colour is
            // right, and an opaque colour outside the four named ones becomes 'K'.
            if (pPixel[3] == 0 && nColour == 0)
                row += '.';
            else if (pPixel[3] != 255)
                row += '?';
            else
                row += nColour == BMP_RED     ? 'R'
                       : nColour == BMP_GREEN ? 'G'
                       : nColour == BMP_BLUE  ? 'B'
                       : nColour == BMP_WHITE ? 'W'
                                              : 'K';
        }
        rows.push_back(row);
    }
    return rows;
}

// The oldest header's palette of 256 colours: red, then black, and white last.
std::vector<uint32_t> RedToWhite()
{
    std::vector<uint32_t> palette(256, 0);
    palette.front() = BMP_RED;
    // At three bytes a colour, index 255 lies at byte 765 of the 768-byte palette. Read at four
    // bytes a colour it would be looked for at byte 1020, past the palette, so the case that uses
    // it shows that the entry size is right.
    palette.back() = BMP_WHITE;
    return palette;
}

// The file with a 32-bit field of its headers set.
Bytes WithField(Bytes file, size_t nOffset, uint32_t nValue)
{
    // Writes the lowest byte first over bytes that exist already, so the file must reach at least
    // nOffset + 4. The file is taken by value, and the caller's own copy stays as it was.
    for (size_t i = 0; i < 4; ++i)
        file[nOffset + i] = static_cast<uint8_t>(nValue >> (8 * i));
    return file;
}

// Offsets from the start of the file, for WithField(). The colour count exists just in headers of
// 40 bytes or more; in a shorter one byte 46 belongs to the palette or the pixels.
constexpr size_t PIXEL_OFFSET_FIELD = 10;
constexpr size_t COLOURS_USED_FIELD = 46;

// A file that has to decode, with the picture expected as Letters() writes it.
struct ReadCase {
    const char* pName;
    Bytes file;
    std::vector<std::string> rows; // top first
};

// A refusal is reported with the decoder's reason and does not leave the caller's loop, so the
// cases after it still run.
void ExpectRead(const ReadCase& c)
{
    SCOPED_TRACE(c.pName);
    Platform::DecodedImage image;
    std::string sError;
    EXPECT_TRUE(Platform::DecodeImageFile(c.file, image, sError)) << sError;
    EXPECT_EQ(c.rows, Letters(image));
}

// In run-length data a count above 0 repeats the byte after it. A 0 starts an escape: 0 ends the
// row, 1 ends the picture, 2 moves right and up by the next two bytes, and 3 or more is a literal
// of that many pixels, padded to an even number of bytes. Under RLE4 the two halves of a byte are
// two indices, the high half first, so 5, 0x12 gives G B G B G.
TEST(BmpDecoder, ReadsRunsAndThePaletteOfEitherHeader)
{
    // Rows are stored bottom first unless the height is negative, so the first bytes of a case
    // usually match its last string. In the 1-bit case the first stored row is 0xF0, highest bit
    // leftmost: four ones, then four zeros, which is GGGGRRRR at the bottom.
    const ReadCase cases[] = {
        {"RLE8: repeat, padded literal, end of row, move up and right, end of picture",
         Bmp({INFO_HEADER, 6, 4, 8, RLE8, FOUR_COLOURS},
             {3, 1, 0, 3, 2, 0, 3, 0, 0, 0, // G G G, then B R W and a pad byte; end of row
              0, 2, 2, 1,                   // row 1 skipped, on to column 2 of row 2
              2, 3, 0, 0,                   // W W; end of row
              1, 2, 0, 1}),                 // B; end of picture
         {"B.....", "..WW..", "......", "GGGBRW"}},
        {"RLE4: repeat of two alternating indices, odd literal, move, end of picture",
         Bmp({INFO_HEADER, 5, 2, 4, RLE4, FOUR_COLOURS},
             {5, 0x12, 0, 0,         // G B G B G; end of row
              0, 3, 0x30, 0x10,      // W R G (two bytes, already even)
              0, 2, 1, 0, 1, 0x33,   // one column right: W
              0, 1}),
         {"WRG.W", "GBGBG"}},
        {"RLE8 whose last row ends the picture without ending the row",
         Bmp({INFO_HEADER, 2, 2, 8, RLE8, FOUR_COLOURS}, {2, 0, 0, 0, 1, 3, 0, 1}), {"W.", "RR"}},
        {"RLE8 stored top row first", Bmp({INFO_HEADER, 2, -2, 8, RLE8, FOUR_COLOURS}, {2, 0, 0, 0, 2, 1, 0, 1}),
         {"RR", "GG"}},
        {"oldest header, 1 bit, palette of two three-byte colours",
         Bmp({OLDEST_HEADER, 8, 2, 1, 0, {BMP_RED, BMP_GREEN}}, {0xF0, 0, 0, 0, 0x0F, 0, 0, 0}),
         {"RRRRGGGG", "GGGGRRRR"}},
        {"oldest header, 8 bits, the palette's last colour",
         Bmp({OLDEST_HEADER, 4, 1, 8, 0, RedToWhite()}, {255, 0, 255, 0}), {"WRWR"}},
        {"info header, 4 bits, rows top first", Bmp({INFO_HEADER, 3, -2, 4, 0, FOUR_COLOURS}, {0x12, 0x30, 0, 0, 0, 0x10, 0, 0}),
         {"GBW", "RRG"}},
    };
    for (const ReadCase& c : cases)
        ExpectRead(c);
}

// Image tools write runs over the padding of rows of odd widths, and some end the data without
// the end mark or list fewer colours than their palette stores: common readers show these files,
// and so does the game.
TEST(BmpDecoder, ReadsRunsPastTheRowsEndAndDataWithoutItsEndMarkAsCommonReadersDo)
{
    // Pixels past the row's end are dropped and do not wrap: at width 6 the literal 0 1 2 3 0 1 2
    // shows RGBWRG, its last B is lost, and the next row starts only at the end-of-row mark. Data
    // that stops early keeps the pixels read so far and leaves the rest unwritten. In the last
    // case indices 3 and 2 still find their colours although the header lists two, since four are
    // stored before the pixels.
    const BmpLayout runs8 = {INFO_HEADER, 6, 4, 8, RLE8, FOUR_COLOURS};
    const ReadCase cases[] = {
        {"RLE8 of width 3 whose rows are runs of 4, over the padding",
         Bmp({INFO_HEADER, 3, 2, 8, RLE8, FOUR_COLOURS}, {4, 0, 0, 0, 4, 1, 0, 0, 0, 1}), {"GGG", "RRR"}},
        {"RLE8 of width 5: a run of 3 over the padding at column 5",
         Bmp({INFO_HEADER, 5, 2, 8, RLE8, FOUR_COLOURS}, {5, 2, 3, 0, 0, 0, 5, 3, 3, 0, 0, 1}), {"WWWWW", "BBBBB"}},
        {"RLE8 repeat past the row's end", Bmp(runs8, {4, 1, 3, 2, 0, 1}),
         {"......", "......", "......", "GGGGBB"}},
        {"RLE8 literal past the row's end", Bmp(runs8, {0, 7, 0, 1, 2, 3, 0, 1, 2, 0, 0, 0, 1, 1, 0, 1}),
         {"......", "......", "G.....", "RGBWRG"}},
        {"RLE4 literal past the row's end", Bmp({INFO_HEADER, 3, 1, 4, RLE4, FOUR_COLOURS}, {0, 4, 0x12, 0x33, 0, 1}),
         {"GBW"}},
        {"RLE8 ending after a row, without the end mark", Bmp(runs8, {6, 1, 0, 0}),
         {"......", "......", "......", "GGGGGG"}},
        {"RLE8 ending inside a literal", Bmp(runs8, {0, 5, 1, 2}), {"......", "......", "......", "GB...."}},
        {"RLE8 ending inside a move", Bmp(runs8, {2, 3, 0, 2, 1}), {"......", "......", "......", "WW...."}},
        {"8 bits, a palette of four colours, two of them listed",
         WithField(Bmp({INFO_HEADER, 4, 1, 8, 0, FOUR_COLOURS}, {3, 2, 1, 0}), COLOURS_USED_FIELD, 2), {"WBGR"}},
    };
    for (const ReadCase& c : cases)
        ExpectRead(c);
}

// Pixels stored blue, green, red, rows padded to four bytes.
const Bytes RED_GREEN_UNDER_BLUE_WHITE = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};

// OS/2 2.x files: a 64-byte header, or its 16-byte short form without compression or colour
// count, and palettes of four bytes a colour.
TEST(BmpDecoder, ReadsTheHeadersOfOs2Version2)
{
    // The 24-bit rows hold two pixels in 6 bytes and are padded to 8. The first 8 bytes are red
    // and green, the bottom row, hence RG as the second string. The short header has no
    // compression field, so its cases are all uncompressed. RLE4's 3, 0x23 alternates indices 2
    // and 3 and gives BWB.
    const ReadCase cases[] = {
        {"64 bytes, 8 bits", Bmp({OS2_HEADER, 4, 1, 8, 0, FOUR_COLOURS}, {3, 2, 1, 0}), {"WBGR"}},
        {"16 bytes, 4 bits, rows top first",
         Bmp({OS2_SHORT_HEADER, 3, -2, 4, 0, FOUR_COLOURS}, {0x12, 0x30, 0, 0, 0, 0x10, 0, 0}), {"GBW", "RRG"}},
        {"16 bytes, 1 bit", Bmp({OS2_SHORT_HEADER, 8, 1, 1, 0, {BMP_RED, BMP_GREEN}}, {0x0F, 0, 0, 0}), {"RRRRGGGG"}},
        {"64 bytes, RLE8", Bmp({OS2_HEADER, 2, 2, 8, RLE8, FOUR_COLOURS}, {2, 0, 0, 0, 2, 3, 0, 1}), {"WW", "RR"}},
        {"64 bytes, RLE4", Bmp({OS2_HEADER, 3, 1, 4, RLE4, FOUR_COLOURS}, {3, 0x23, 0, 1}), {"BWB"}},
        {"64 bytes, 24 bits", Bmp({OS2_HEADER, 2, 2, 24, 0, {}}, RED_GREEN_UNDER_BLUE_WHITE), {"BW", "RG"}},
        {"16 bytes, 24 bits", Bmp({OS2_SHORT_HEADER, 2, 2, 24, 0, {}}, RED_GREEN_UNDER_BLUE_WHITE), {"BW", "RG"}},
    };
    for (const ReadCase& c : cases)
        ExpectRead(c);
}

// A BMP of 16-, 24- or 32-bit pixels: the headers as above, the bit masks given from the info
// header's 41st byte on (inside a longer header, after a 40-byte one), then a palette of the
// colours given stored before the pixels, which start after it.
Bytes ColourBmp(const BmpLayout& layout, const std::vector<uint32_t>& masks, uint32_t nColoursBefore, const Bytes& pixels)
{
    // Bmp() serves here for the file header and the common 40 bytes alone; the masks, the palette
    // and the pixels are put on below.
    Bytes bytes = Bmp(layout, {});
    // Cuts off the zeros of a longer header, so that the masks land at byte 54 whatever size the
    // header states.
    bytes.resize(14 + INFO_HEADER);
    for (uint32_t nMask : masks)
        PutLittleEndian(bytes, nMask, 4);
    // Fills a longer header up to its stated size. The maximum keeps masks that reach past the
    // header: three masks after a 40-byte header make 14 + 40 + 12 = 66 bytes, and resizing to 54
    // would drop them.
    bytes.resize(std::max<size_t>(bytes.size(), 14 + layout.nHeaderSize), 0);
    // The grey of these entries appears in no expected picture, so a reader that took its pixels
    // from right behind the headers, and not from the stated offset, would fail the case.
    for (uint32_t i = 0; i < nColoursBefore; ++i)
        PutLittleEndian(bytes, 0x7F7F7F, 4);
    // The offset that Bmp() wrote knows nothing of masks after the header or of these colours, so
    // it is set again once both are in place. The file size and pixel data size keep the values
    // for an empty pixel list.
    bytes = WithField(bytes, PIXEL_OFFSET_FIELD, static_cast<uint32_t>(bytes.size()));
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// Pixel values of nBytes each, lowest byte first, as one row that needs no padding.
Bytes Values(std::initializer_list<uint32_t> values, int nBytes)
{
    // No padding is added, so the values must fill rows of a multiple of four bytes: four 16-bit
    // values serve as two rows of two pixels.
    Bytes bytes;
    for (uint32_t nValue : values)
        PutLittleEndian(bytes, nValue, nBytes);
    return bytes;
}

// Compression values that announce masks: 3 for red, green and blue, 6 with alpha as a fourth.
// Under the 64-byte OS/2 header 3 means something else, as a refused case below shows.
constexpr uint32_t BIT_FIELDS = 3;
constexpr uint32_t ALPHA_BIT_FIELDS = 6;
// The first two are the 40-byte header with three masks (40 + 12) and with four (40 + 16). The
// longer headers hold four masks at the same place and more fields after them.
constexpr uint32_t MASKS_HEADER = 52;
constexpr uint32_t ALPHA_MASKS_HEADER = 56; // as Photoshop writes
constexpr uint32_t WINDOWS_4_HEADER = 108;
constexpr uint32_t WINDOWS_5_HEADER = 124;
// Masks are listed in the order the file stores them: red, green, blue, alpha. An alpha mask of 0
// says that the pixel has no alpha bits, and such pixels are expected opaque.
const std::vector<uint32_t> R5G6B5 = {0xF800, 0x07E0, 0x001F};
const std::vector<uint32_t> A8R8G8B8 = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
const std::vector<uint32_t> X8R8G8B8 = {0xFF0000, 0xFF00, 0xFF, 0};
// Full red, full green, full blue, and half of each (16 of 31, 32 of 63).
const Bytes R5G6B5_PIXELS = Values({0xF800, 0x07E0, 0x001F, 0x8410}, 2);
// A channel of fewer bits is stretched to the full range of 0 to 255. For 0x8410, 16 of 31 gives
// 131.6, rounded to 132 or 0x84, and 32 of 63 gives 129.5, rounded to 130 or 0x82.
const std::vector<uint32_t> R5G6B5_COLOURS = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x848284FF};

// Here the exact colour and alpha of each pixel are compared, because Letters() has no letter for
// shades or for partial alpha.
struct ColourCase {
    const char* pName;
    Bytes file;
    std::vector<uint32_t> colours; // 0xRRGGBBAA, rows top first
};

// Pixels of 16, 24 and 32 bits, plainly or under bit masks under every header that carries
// them, the pixels found where the file header says they start.
TEST(BmpDecoder, ReadsBitFieldsUnderEveryHeaderAndPixelsAfterAPalette)
{
    // As A8R8G8B8 the first value is alpha 80, red C0, green 80, blue 40, expected as 0xC0804080
    // with the alpha moved to the end. Under X8R8G8B8 the same bytes give an alpha of FF.
    const Bytes argb = Values({0x80C08040, 0xFF102030}, 4);
    // Alpha that is 0 in all pixels is taken as not used, and the picture is opaque; a single
    // other value makes it count, so beside a pixel of alpha 80 the one of alpha 0 stays
    // transparent. Narrow channels stretch here too: 4-bit alpha 8 of 15 becomes 0x88, and 10-bit
    // blue 0x200 of 0x3FF becomes 0x80. Uncompressed 16-bit pixels ignore the top bit, so 0xFC00
    // is plain red.
    const ColourCase cases[] = {
        {"56-byte header, A8R8G8B8", ColourBmp({ALPHA_MASKS_HEADER, 2, 1, 32, BIT_FIELDS, {}}, A8R8G8B8, 0, argb),
         {0xC0804080, 0x102030FF}},
        {"56-byte header, X8R8G8B8: the fourth byte unused", ColourBmp({ALPHA_MASKS_HEADER, 2, 1, 32, BIT_FIELDS, {}}, X8R8G8B8, 0, argb),
         {0xC08040FF, 0x102030FF}},
        {"56-byte header, R5G6B5, rows top first",
         ColourBmp({ALPHA_MASKS_HEADER, 2, -2, 16, BIT_FIELDS, {}}, {0xF800, 0x07E0, 0x001F, 0}, 0, R5G6B5_PIXELS),
         R5G6B5_COLOURS},
        {"40-byte header, R5G6B5 masks after it", ColourBmp({INFO_HEADER, 2, -2, 16, BIT_FIELDS, {}}, R5G6B5, 0, R5G6B5_PIXELS),
         R5G6B5_COLOURS},
        {"52-byte header, blue in the low byte", ColourBmp({MASKS_HEADER, 1, 1, 32, BIT_FIELDS, {}}, {0xFF, 0xFF00, 0xFF0000}, 0,
                                                           Values({0x00302010}, 4)),
         {0x102030FF}},
        {"40-byte header, A1R5G5B5 alpha bit fields after it",
         ColourBmp({INFO_HEADER, 2, 1, 16, ALPHA_BIT_FIELDS, {}}, {0x7C00, 0x03E0, 0x001F, 0x8000}, 0, Values({0x7FFF, 0x801F}, 2)),
         {0xFFFFFF00, 0x0000FFFF}},
        {"52-byte header, alpha bit fields: the alpha mask after it",
         ColourBmp({MASKS_HEADER, 2, 1, 16, ALPHA_BIT_FIELDS, {}}, {0x0F00, 0x00F0, 0x000F, 0xF000}, 0, Values({0x0F00, 0x80F0}, 2)),
         {0xFF000000, 0x00FF0088}},
        {"124-byte header, 10 bits a colour and 2 of alpha",
         ColourBmp({WINDOWS_5_HEADER, 1, 1, 32, BIT_FIELDS, {}}, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}, 0,
                   Values({0xC0000000 | 0x3FF00000 | 0x200}, 4)),
         {0xFF0080FF}},
        {"108-byte header, uncompressed: the masks it holds are not the pixels'",
         ColourBmp({WINDOWS_4_HEADER, 1, 1, 32, 0, {}}, {0xFF, 0xFF00, 0xFF0000, 0}, 0, Values({0x00102030}, 4)),
         {0x102030FF}},
        {"24 bits after a palette of 4 colours",
         ColourBmp({INFO_HEADER, 2, 1, 24, 0, {}}, {}, 4, {0x30, 0x20, 0x10, 0xFF, 0xFF, 0xFF, 0, 0}),
         {0x102030FF, 0xFFFFFFFF}},
        {"R5G6B5 after a palette of 3 colours", ColourBmp({INFO_HEADER, 2, -2, 16, BIT_FIELDS, {}}, R5G6B5, 3, R5G6B5_PIXELS),
         R5G6B5_COLOURS},
        {"16 bits uncompressed: 5 bits a colour, the top bit unused", ColourBmp({INFO_HEADER, 2, 1, 16, 0, {}}, {}, 0, Values({0xFC00, 0x03FF}, 2)),
         {0xFF0000FF, 0x00FFFFFF}},
        {"32 bits uncompressed whose fourth bytes are all 0: opaque",
         ColourBmp({INFO_HEADER, 2, 1, 32, 0, {}}, {}, 0, Values({0x00102030, 0x00405060}, 4)), {0x102030FF, 0x405060FF}},
        {"32 bits uncompressed whose fourth bytes hold alpha", ColourBmp({INFO_HEADER, 2, 1, 32, 0, {}}, {}, 0, Values({0x00102030, 0x80405060}, 4)),
         {0x10203000, 0x40506080}},
        {"A8R8G8B8 whose alpha is 0 throughout: opaque", ColourBmp({ALPHA_MASKS_HEADER, 1, 1, 32, BIT_FIELDS, {}}, A8R8G8B8, 0, Values({0x00102030}, 4)),
         {0x102030FF}},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.pName);
        Platform::DecodedImage image;
        std::string sError;
        // Without a decoded picture there is nothing to compare, so the test ends at the first
        // refusal, unlike ExpectRead().
        ASSERT_TRUE(Platform::DecodeImageFile(c.file, image, sError)) << sError;
        EXPECT_EQ(c.colours, TestSupport::PictureColours(image));
    }
}

// A run over the end of a row is cut, but one that starts after the last row is refused: four
// end-of-row marks lead to row 4, while the picture of height 4 has rows 0 to 3. Indices beyond
// the palette, moves out of the picture and sizes that the data cannot fill are refused as well,
// each with a reason that names the numbers at fault.
TEST(BmpDecoder, RefusesIndicesAndRunsThatLeaveThePaletteOrThePictureAndHeadersThatDoNotRead)
{
    const BmpLayout runs8 = {INFO_HEADER, 6, 4, 8, RLE8, FOUR_COLOURS};
    // With two colours just indices 0 and 1 are valid, so in the run 2, 0x12 the first pixel is
    // good and the second, index 2, is refused.
    const BmpLayout runs4 = {INFO_HEADER, 6, 4, 4, RLE4, {BMP_RED, BMP_GREEN}};
    Bytes cutHeader = Bmp({OS2_HEADER, 1, 1, 8, 0, {BMP_RED}}, {0, 0, 0, 0});
    // Leaves 30 bytes of a header whose size field still says 64.
    cutHeader.resize(14 + 30);
    // The numbers in the texts follow from the layouts. Four 8-bit rows of 4 bytes need 16 from
    // byte 70, but the file ends at 70 + 12 = 82. Three masks after a 40-byte header count as
    // headers, 14 + 40 + 12 = 66, so pixels at byte 54 lie inside them. Compression 3 and 4 are
    // named by the header: Huffman and RLE24 under the 64-byte one, bit fields and JPEG under the
    // 40-byte one. The mask 0x0F0F has a gap of zeros between its two groups of ones.
    const TestSupport::RefusedImage cases[] = {
        {"RLE8 pixels after the last row", Bmp(runs8, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1}),
         "the RLE8 run of 1 pixels at column 0 of row 4 leaves the 6 x 4 picture"},
        {"RLE8 literal after the last row", Bmp(runs8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 1, 1, 0}),
         "the RLE8 run of 3 pixels at column 0 of row 4 leaves the 6 x 4 picture"},
        {"RLE8 move above the picture", Bmp(runs8, {0, 2, 0, 5, 0, 1}), "move leads to column 0 of row 5, outside"},
        {"RLE4 index beyond a palette of two", Bmp(runs4, {2, 0x12, 0, 1}), "pixel index 2 lies outside the palette of 2"},
        {"RLE8 claiming 16384 x 16384 in a few bytes", Bmp({INFO_HEADER, 16384, 16384, 8, RLE8, FOUR_COLOURS}, {0, 1}),
         "bytes can hold"},
        {"RLE8 claimed by a BMP of 4 bits a pixel", Bmp({INFO_HEADER, 2, 2, 4, RLE8, FOUR_COLOURS}, {0, 1}),
         "unsupported BMP of 4 bits a pixel, RLE8-compressed"},
        {"8-bit rows cut short", Bmp({INFO_HEADER, 4, 4, 8, 0, FOUR_COLOURS}, Bytes(12, 0)),
         "more than its 82 bytes can hold (its rows need 16 bytes from byte 70)"},
        {"oldest header, no palette", Bmp({OLDEST_HEADER, 4, 1, 8, 0, {}}, {0, 0, 0, 0}), "has no palette"},
        {"pixels starting inside the info header",
         WithField(Bmp({INFO_HEADER, 4, 1, 8, 0, FOUR_COLOURS}, {0, 1, 2, 3}), PIXEL_OFFSET_FIELD, 40),
         "the BMP's pixels start at byte 40, inside its 54 bytes of headers"},
        {"pixels starting past the end", WithField(Bmp(runs8, {0, 1}), PIXEL_OFFSET_FIELD, 90),
         "the BMP's pixels start at byte 90, outside its 72 bytes"},
        {"OS/2 2.x, Huffman-coded", Bmp({OS2_HEADER, 8, 1, 1, 3, {BMP_RED, BMP_GREEN}}, {0, 0, 0, 0}),
         "the BMP's pixels are Huffman-coded (compression 3), which the game does not read"},
        {"OS/2 2.x, RLE24", Bmp({OS2_HEADER, 2, 2, 24, 4, {}}, {2, 0, 0, 255, 0, 1}),
         "the BMP's pixels are RLE24-compressed (compression 4)"},
        {"OS/2 2.x, 32 bits", Bmp({OS2_HEADER, 1, 1, 32, 0, {}}, {0, 0, 0, 0}),
         "unsupported BMP of 32 bits a pixel, uncompressed"},
        {"OS/2 2.x header cut short", cutHeader, "the BMP header is cut short"},
        {"a mask of two runs of bits", ColourBmp({ALPHA_MASKS_HEADER, 1, 1, 32, BIT_FIELDS, {}}, {0xFF0000, 0x0F0F, 0xF0, 0}, 0, Bytes(4, 0)),
         "the BMP's green mask 0x00000F0F is not one run of bits"},
        {"a mask past the pixel's 16 bits", ColourBmp({INFO_HEADER, 2, 1, 16, BIT_FIELDS, {}}, {0xFF0000, 0xFF00, 0xFF}, 0, Bytes(4, 0)),
         "the BMP's red mask 0x00FF0000 reaches past its 16 bits a pixel"},
        {"bit fields over 24 bits", ColourBmp({INFO_HEADER, 1, 1, 24, BIT_FIELDS, {}}, X8R8G8B8, 0, Bytes(4, 0)),
         "unsupported BMP of 24 bits a pixel, bit fields"},
        {"64 bits a pixel", ColourBmp({INFO_HEADER, 1, 1, 64, 0, {}}, {}, 0, Bytes(8, 0)),
         "unsupported BMP of 64 bits a pixel, uncompressed"},
        {"masks after a 40-byte header where its pixels start",
         WithField(ColourBmp({INFO_HEADER, 2, 1, 16, BIT_FIELDS, {}}, R5G6B5, 0, Bytes(4, 0)), PIXEL_OFFSET_FIELD, 54),
         "the BMP's pixels start at byte 54, inside its 66 bytes of headers"},
        {"a file that ends where the masks after its header would start",
         ColourBmp({INFO_HEADER, 2, 1, 16, ALPHA_BIT_FIELDS, {}}, {}, 0, {}), "the BMP header is cut short"},
        {"JPEG-compressed", ColourBmp({INFO_HEADER, 1, 1, 24, 4, {}}, {}, 0, Bytes(4, 0)),
         "the BMP's pixels are JPEG-compressed (compression 4), which the game does not read"},
        {"an info header size none of BMP's", WithField(Bmp({INFO_HEADER, 1, 1, 24, 0, {}}, Bytes(4, 0)), 14, 41),
         "the BMP's info header of 41 bytes is none of BMP's"},
        {"a compression none of BMP's", ColourBmp({WINDOWS_5_HEADER, 1, 1, 32, 7, {}}, {}, 0, Bytes(4, 0)),
         "the BMP's compression 7 is none of BMP's"},
        {"32-bit rows cut short", ColourBmp({ALPHA_MASKS_HEADER, 2, 2, 32, BIT_FIELDS, {}}, A8R8G8B8, 0, Bytes(12, 0)),
         "more than its 82 bytes can hold (its rows need 16 bytes from byte 70)"},
    };
    // Several of the expected texts, such as "bytes can hold", are pieces from inside a longer
    // reason, so they are looked for at any place in it.
    TestSupport::ExpectRefusedImages(cases, TestSupport::ReasonPlace::ANYWHERE);
}

} // namespace
