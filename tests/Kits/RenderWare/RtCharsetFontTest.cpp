/*
 * Checks the character set's font through its row lookup: each glyph is gathered row by row into
 * an array, and whole arrays are compared. Printable characters must be non-blank, distinct and
 * within the glyph's width, while other characters and rows outside the glyph must read as zero.
 */
#include "Kits/RenderWare/RtCharsetFont.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace {

using Glyph = std::array<uint8_t, rtCHARSET_GLYPH_HEIGHT>;

Glyph GlyphOf(char c)
{
    Glyph glyph{};
    for (int nRow = 0; nRow < rtCHARSET_GLYPH_HEIGHT; ++nRow)
        glyph[nRow] = _rtCharsetGlyphRow(c, nRow);
    return glyph;
}

TEST(CharsetFont, EveryPrintableCharacterHasAGlyphOfItsOwn)
{
    EXPECT_EQ(Glyph{}, GlyphOf(' '));
    std::map<Glyph, char> owners;
    for (int c = '!'; c <= '~'; ++c) {
        SCOPED_TRACE(static_cast<char>(c));
        Glyph glyph = GlyphOf(static_cast<char>(c));
        EXPECT_NE(Glyph{}, glyph) << "a printable character shows something";
        // emplace keeps the first owner when the glyph is already a key, so a failure can name the
        // earlier character that looks the same.
        auto [it, bNew] = owners.emplace(glyph, static_cast<char>(c));
        EXPECT_TRUE(bNew) << "drawn like '" << it->second << "'";
        for (uint8_t nBits : glyph)
            EXPECT_EQ(0, nBits >> rtCHARSET_GLYPH_WIDTH);
    }
}

TEST(CharsetFont, CharactersOutsideTheFontAndRowsOutsideTheGlyphAreBlank)
{
    for (char c : {'\0', '\t', '\n', '\x1F', '\x7F', '\x80', '\xFF'}) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c)));
        EXPECT_EQ(Glyph{}, GlyphOf(c));
    }
    EXPECT_EQ(0, _rtCharsetGlyphRow('#', -1));
    EXPECT_EQ(0, _rtCharsetGlyphRow('#', rtCHARSET_GLYPH_HEIGHT));
    // Rows 0 to 6 stand on the baseline; only descenders reach row 7.
    EXPECT_EQ(0, _rtCharsetGlyphRow('A', 7));
    EXPECT_NE(0, _rtCharsetGlyphRow('g', 7));
}

} // namespace
