// The texture generator's recipes: what they paint and how a faulty one is told.
#include "TextureRecipe.h"

#include "Platform/Textures/ImageFile.h"
#include "Support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Four bytes a texel, row after row: texel (2, 1) of a canvas 8 wide starts at byte (1 * 8 + 2) *
// 4 = 40. The product is made in size_t so that it does not wrap at 32 bits. x and y must lie
// inside the canvas.
std::vector<uint8_t> Texel(const Canvas& canvas, uint32_t x, uint32_t y)
{
    const auto it = canvas.rgba.begin() + static_cast<std::ptrdiff_t>((size_t{y} * canvas.nWidth + x) * 4);
    return {it, it + 4};
}

// The canvas starts at 0 x 0 because the recipe's size line sets it. A failure is only recorded,
// as a fatal check cannot stand in a function that returns a value; the canvas comes back either
// way.
Canvas Paint(const std::string& sRecipe)
{
    Canvas canvas(0, 0);
    std::string sError;
    EXPECT_TRUE(PaintRecipe(sRecipe, "test.texgen", canvas, sError)) << sError;
    return canvas;
}

TEST(Texgen, PatternsPaintOverWhatIsThere)
{
    const Canvas checker = Paint("# squares\nsize 8 4\nchecker 2 #ff0000 #0000ff\n");
    ASSERT_EQ(8u, checker.nWidth);
    ASSERT_EQ(4u, checker.nHeight);
    // The first colour goes where square column plus square row is even: with a side of 2, (1, 1)
    // is in square (0, 0), while (2, 1) and (0, 2) are one square to the right and one down.
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), Texel(checker, 1, 1));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Texel(checker, 2, 1));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Texel(checker, 0, 2));

    const Canvas gradient = Paint("size 3 5\ngradient vertical #000000 #ff8040\n");
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), Texel(gradient, 2, 0));
    // Row 2 of 0 to 4 lies halfway: 255 / 2 rounds up to 128, and 128 and 64 halve to 64 and 32.
    EXPECT_EQ((std::vector<uint8_t>{128, 64, 32, 255}), Texel(gradient, 0, 2));
    EXPECT_EQ((std::vector<uint8_t>{255, 128, 64, 255}), Texel(gradient, 1, 4));

    // Half-transparent panels over white: the border darkens, the panels leave it.
    const Canvas panels = Paint("size 8 8\ngradient horizontal #ffffff #ffffff\npanels 2 2 1 #00000000 #00000080\n");
    // Cells are 4 x 4 with a border of 1, so x = 0 and x = 4 are left borders and (5, 5) is inside
    // a panel. Black at alpha 128 over white leaves 255 - 128 = 127.
    EXPECT_EQ((std::vector<uint8_t>{127, 127, 127, 255}), Texel(panels, 0, 5));
    EXPECT_EQ((std::vector<uint8_t>{127, 127, 127, 255}), Texel(panels, 4, 5));
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 255}), Texel(panels, 5, 5));

    // Bricks of 4 x 2 with mortar 1: every other row shifted by half a brick.
    const Canvas bricks = Paint("size 8 4\nbricks 2 2 1 #ffffff #000000\n");
    EXPECT_EQ(0, Texel(bricks, 3, 0)[0]) << "the top row is mortar";
    EXPECT_EQ(0, Texel(bricks, 0, 1)[0]) << "a joint of the first row";
    EXPECT_EQ(255, Texel(bricks, 2, 1)[0]);
    // The first row has its joints at x = 0 and 4; the shift by 2 puts them at x = 2 and 6 here,
    // so columns 0 and 2 swap roles between y = 1 and y = 3.
    EXPECT_EQ(0, Texel(bricks, 2, 3)[0]) << "the joint of the shifted row";
    EXPECT_EQ(255, Texel(bricks, 0, 3)[0]);

    // A round glow on a see-through canvas: its colour throughout, its alpha falling from the
    // centre to nothing at the circle's edge and beyond.
    const Canvas glow = Paint("size 8 8\nclear #ffffff00\nradial #ff8000ff #ff800000\n");
    // Distance runs from the texel's centre to (4, 4), over a radius of 4. Texel (3, 3) is 0.71
    // away, which leaves 255 * (1 - 0.177) = 210; texel (0, 3) is 3.54 away, which leaves 255 * (1
    // - 0.884) = 30.
    EXPECT_EQ((std::vector<uint8_t>{255, 128, 0, 210}), Texel(glow, 3, 3));
    EXPECT_EQ((std::vector<uint8_t>{255, 128, 0, 30}), Texel(glow, 0, 3));
    // The canvas was cleared to transparent white, yet a texel left without alpha ends as four
    // zeros.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), Texel(glow, 0, 0)) << "outside the circle nothing shows";
}

TEST(Texgen, NoiseFollowsItsSeed)
{
    // On a flat grey of 128, every difference from 128 is the noise's own.
    const std::string sBase = "size 16 16\ngradient vertical #808080 #808080\n";
    const Canvas first = Paint(sBase + "noise 4 40 7\n");
    const Canvas again = Paint(sBase + "noise 4 40 7\n");
    const Canvas other = Paint(sBase + "noise 4 40 8\n");
    EXPECT_EQ(first.rgba, again.rgba);
    EXPECT_NE(first.rgba, other.rgba);
    int nLowest = 255;
    int nHighest = 0;
    for (size_t i = 0; i < first.rgba.size(); i += 4) {
        nLowest = std::min<int>(nLowest, first.rgba[i]);
        nHighest = std::max<int>(nHighest, first.rgba[i]);
    }
    EXPECT_GE(nLowest, 128 - 40);
    EXPECT_LE(nHighest, 128 + 40);
    // Rules out noise that changes nothing, which the two bounds above would accept.
    EXPECT_LT(nLowest, nHighest);
}

TEST(Texgen, FaultyRecipesAreToldWithTheLine)
{
    const struct {
        const char* pRecipe;
        const char* pError;
    } cases[] = {
        {"checker 2 #000000 #ffffff\n", "test.texgen:1: the recipe starts with \"size WIDTH HEIGHT\""},
        {"# nothing\n", "test.texgen: the recipe has no \"size WIDTH HEIGHT\""},
        {"size 0 4\n", "test.texgen:1: the width \"0\" is not a whole number from 1 to 4096"},
        {"size 4 4\nsize 8 8\n", "test.texgen:2: the size is given twice"},
        {"size 4 4\n\nstripes 2\n", "test.texgen:3: unknown pattern \"stripes\""},
        {"size 4 4\nchecker 2 #000000\n", "test.texgen:2: \"checker\" needs the second colour as argument 3"},
        {"size 4 4\nchecker 2 #000000 #fff\n",
         "test.texgen:2: the second colour \"#fff\" is not a colour (#RRGGBB or #RRGGBBAA)"},
        {"size 4 4\nchecker 2 #000000 #ffffff #000000\n", "test.texgen:2: \"checker\" takes 3 arguments, not 4"},
        {"size 4 4\nbricks 5 1 1 #000000 #ffffff\n", "test.texgen:2: the row count \"5\" is not a whole number from 1 to 4"},
        {"size 4 4\nnoise 2 -3 1\n", "test.texgen:2: the amount \"-3\" is not a whole number from 0 to 255"},
        {"size 4 4\ngradient diagonal #000000 #ffffff\n",
         "test.texgen:2: the direction \"diagonal\" is neither vertical nor horizontal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pRecipe);
        Canvas canvas(0, 0);
        std::string sError;
        EXPECT_FALSE(PaintRecipe(c.pRecipe, "test.texgen", canvas, sError));
        EXPECT_EQ(c.pError, sError);
    }
}

// The same texels in either format, top row first (a BMP file stores the bottom row first).
TEST(Texgen, ARecipeFileBecomesAPngOrABmpFile)
{
    TestSupport::TempDrive drive;
    // Two rows hold one end colour each, so the first and last four decoded bytes tell whether the
    // rows came back upside down.
    const std::string sRecipe = drive.WriteFile("Wood.texgen", "size 4 2\ngradient vertical #102030 #FF0000\n");
    std::string sError;
    for (const char* pFile : {"/Wood.png", "/Wood.bmp"}) {
        SCOPED_TRACE(pFile);
        const std::string sTexture = drive.HostFolder() + pFile;
        ASSERT_TRUE(WriteRecipeTexture(sRecipe, sTexture, sError)) << sError;
        std::ifstream file(sTexture, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Index 6 is the first letter of the extension. A BMP file opens with 'B' and a PNG file
        // with 0x89, which shows that the format followed the file name; decoding alone would not.
        EXPECT_EQ(pFile[6] == 'b' ? 'B' : 0x89, bytes.at(0));
        Platform::DecodedImage image;
        ASSERT_TRUE(Platform::DecodeImageFile(bytes, image, sError)) << sError;
        EXPECT_EQ(4u, image.nWidth);
        EXPECT_EQ(2u, image.nHeight);
        EXPECT_EQ((std::vector<uint8_t>{16, 32, 48, 255}), std::vector<uint8_t>(image.rgba.begin(), image.rgba.begin() + 4));
        EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), std::vector<uint8_t>(image.rgba.end() - 4, image.rgba.end()));
    }
    const std::string sPng = drive.HostFolder() + "/Wood.png";
    EXPECT_FALSE(WriteRecipeTexture(drive.HostFolder() + "/None.texgen", sPng, sError));
    EXPECT_EQ(drive.HostFolder() + "/None.texgen: cannot read the file", sError);

    // A texture that cannot be written is named once, with the cause, and what stands there is
    // taken as the whole-file writer takes it.
    std::filesystem::create_directory(drive.HostFolder() + "/Folder.bmp");
    // The recipe is readable here, so each failure comes from the target: a missing parent folder
    // or a folder in the file's place.
    for (const auto& [pFile, pCause] : {std::pair{"/none/Wood.png", "No such file or directory"},
                                        std::pair{"/none/Wood.bmp", "No such file or directory"},
                                        std::pair{"/Folder.bmp", "Is a directory"}}) {
        SCOPED_TRACE(pFile);
        const std::string sTexture = drive.HostFolder() + pFile;
        EXPECT_FALSE(WriteRecipeTexture(sRecipe, sTexture, sError));
        EXPECT_EQ(sTexture + ": cannot be written (" + pCause + ")", sError);
    }
    EXPECT_TRUE(std::filesystem::is_directory(drive.HostFolder() + "/Folder.bmp"));
}

} // namespace
