// The screen rectangle: its corners placed in viewport fractions, its colour packed into them,
// its texture shared through the texture cache, and its drawing over the frame, a picture in any
// of the image formats the game reads shown as drawn.
#include "Game/Main/Actors/ScreenRectangle.h"

#include "Game/Graphics/OpenGraphics.h"
#include "Support/AssertionCapture.h"
#include "Support/GoldenImage.h"
#include "Support/LetterPicture.h"
#include "Support/TextureFiles.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Garbage.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TestSupport::ArchiveNode;

class ScreenRectangleTest : public ActivityTest {
protected:
    // A rectangle read from these package values and initialised.
    TScreenRectangle* Make(std::vector<ArchiveNode> values)
    {
        auto* pRectangle = Create<TScreenRectangle>();
        EXPECT_TRUE(ReadProperties(pRectangle, std::move(values)).empty());
        pRectangle->Initialize(false);
        return pRectangle;
    }
};

// Left, right, top and bottom in pixels from the position, the size, the alignment and the
// viewport; moving the position keeps the size.
TEST_F(ScreenRectangleTest, TheCornersFollowPositionSizeAlignmentAndViewport)
{
    struct Case {
        const char* pName;
        std::vector<ArchiveNode> values;
        float fLeft, fRight, fTop, fBottom;
    };
    const Case aCases[] = {
        {"the defaults: centred, half the screen", {}, 180.0f, 540.0f, 120.0f, 360.0f},
        {"left-top at 0, 0, the whole screen",
         {ArchiveNode::Value("Alignment", "SCREEN_RECT_ALIGN_LEFT_TOP"), ArchiveNode::Value("PosX", "0"),
          ArchiveNode::Value("PosY", "0"), ArchiveNode::Value("Width", "1"), ArchiveNode::Value("Height", "1")},
         0.0f, 720.0f, 0.0f, 480.0f},
        {"the right half of the screen as the viewport",
         {ArchiveNode::Value("Alignment", "SCREEN_RECT_ALIGN_LEFT_TOP"), ArchiveNode::Value("PosX", "0"),
          ArchiveNode::Value("PosY", "0.5"), ArchiveNode::Value("ViewportLeftTop", "0.5 0 0"),
          ArchiveNode::Value("ViewportSize", "0.5 1 0")},
         360.0f, 540.0f, 240.0f, 480.0f},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        TScreenRectangle* pRectangle = Make(test.values);
        EXPECT_FLOAT_EQ(test.fLeft, pRectangle->GetVertex(0).fX);
        EXPECT_FLOAT_EQ(test.fLeft, pRectangle->GetVertex(3).fX);
        EXPECT_FLOAT_EQ(test.fRight, pRectangle->GetVertex(1).fX);
        EXPECT_FLOAT_EQ(test.fRight, pRectangle->GetVertex(2).fX);
        EXPECT_FLOAT_EQ(test.fTop, pRectangle->GetVertex(0).fY);
        EXPECT_FLOAT_EQ(test.fTop, pRectangle->GetVertex(1).fY);
        EXPECT_FLOAT_EQ(test.fBottom, pRectangle->GetVertex(2).fY);
        EXPECT_FLOAT_EQ(test.fBottom, pRectangle->GetVertex(3).fY);
        EXPECT_EQ(1.0f, pRectangle->GetVertex(2).fZ);
        EXPECT_EQ(1.0f, pRectangle->GetVertex(2).fU);
        EXPECT_EQ(1.0f, pRectangle->GetVertex(2).fV);
        pRectangle->SetPosX(pRectangle->GetPosX() + 0.25f);
        EXPECT_FLOAT_EQ(test.fRight - test.fLeft, pRectangle->GetVertex(1).fX - pRectangle->GetVertex(0).fX);
    }
}

// Each channel kept within 0..1, times 255, cut towards zero, as 0xAARRGGBB in all four corners;
// the colour is stored as given.
TEST_F(ScreenRectangleTest, TheColourIsPackedIntoEveryCorner)
{
    struct Case {
        RwRGBAReal color;
        uint32_t nPacked;
    };
    const Case aCases[] = {
        {{0.5f, 1.0f, 0.0f, 0.25f}, 0x3F7FFF00u},
        {{1.5f, -0.5f, 2.0f, 1.0f}, 0xFFFF00FFu},
        {{0.999f, 0.002f, 0.0f, -3.0f}, 0x00FE0000u},
    };
    TScreenRectangle* pRectangle = Make({});
    EXPECT_EQ(0xFFFFFFFFu, pRectangle->GetVertex(0).nColor) << "white by default";
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.nPacked);
        pRectangle->SetColor(c.color);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.nPacked, pRectangle->GetVertex(i).nColor) << i;
        EXPECT_EQ(c.color.alpha, pRectangle->GetColor().alpha);
    }
}

class ScreenRectangleDrawing : public OpenGraphicsWithFactories {
protected:
    TestSupport::TempDrive m_Drive;
};

// Two rectangles of one file share the loaded texture; the survivor keeps it.
TEST_F(ScreenRectangleDrawing, RectanglesOfOneFileShareItsTexture)
{
    TestSupport::WritePngFile(m_Drive, "Data/square.png", DdsWriter::SolidImage(4, 4, 0xFF2040C0));
    auto* pFirst = Create<TScreenRectangle>();
    pFirst->SetTextureFileName("Data\\square.png");
    pFirst->Initialize(false);
    auto* pSecond = Create<TScreenRectangle>();
    pSecond->SetTextureFileName("Data\\square.png");
    pSecond->Initialize(false);
    ASSERT_NE(nullptr, pFirst->GetTexture());
    EXPECT_EQ(pFirst->GetTexture(), pSecond->GetTexture());
    EXPECT_EQ(2, pSecond->GetTexture()->GetRefCount());
    MarkAsGarbage(pFirst);
    TerminateGarbage();
    EXPECT_EQ(1, pSecond->GetTexture()->GetRefCount());

    TestSupport::ExpectAssertions expected;
    auto* pMissing = Create<TScreenRectangle>();
    pMissing->SetTextureFileName("Data\\missing.png");
    pMissing->Initialize(false);
    ASSERT_EQ(1u, expected.Count());
    EXPECT_EQ("m_pTexture != NULL", expected.Captured()[0].sExpression);
    EXPECT_EQ(nullptr, pMissing->GetTexture());
}

// Over a dark frame: a textured square at the top left, an opaque red bar, a white cover at half
// alpha blended as the game-over fade is, and a hidden rectangle that draws nothing.
TEST_F(ScreenRectangleDrawing, RectanglesDrawBlendedOverTheFrame)
{
    TestSupport::WritePngFile(m_Drive, "Data/square.png", DdsWriter::SolidImage(4, 4, 0xFF2040C0));
    auto* pTextured = Create<TScreenRectangle>();
    pTextured->SetTextureFileName("Data\\square.png");
    pTextured->Initialize(false);
    pTextured->SetPosX(0.25f);
    pTextured->SetPosY(0.25f);
    auto* pBar = Create<TScreenRectangle>();
    pBar->Initialize(false);
    pBar->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    pBar->SetPosX(0.75f);
    pBar->SetPosY(0.75f);
    auto* pCover = Create<TScreenRectangle>();
    pCover->Initialize(false);
    pCover->SetSrcBlend(0x302);
    pCover->SetDestBlend(0x303);
    pCover->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    pCover->SetPosY(0.75f);
    auto* pHidden = Create<TScreenRectangle>();
    pHidden->Initialize(false);
    pHidden->SetIsVisible(false);

    GraphicsClear(0xF3, 0xFF102030, 1.0f, 0);
    for (TScreenRectangle* pRectangle : {pTextured, pBar, pCover, pHidden})
        pRectangle->Render();
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Main/Actors/golden/screen_rectangles.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

// A picture with a letter on it, in each image format as common image tools write it (BMP and TGA
// rows bottom first, the TGA run-length coded; PNG, JPG and DDS rows top first), on rectangles in
// two rows of three: every copy reads as drawn.
TEST_F(ScreenRectangleDrawing, APictureInEveryImageFormatReadsAsDrawn)
{
    const struct Format {
        const char* pFile;
        std::vector<uint8_t> bytes;
    } aFormats[] = {
        {"letter.bmp", TestSupport::LetterPictureBmp()}, {"letter.tga", TestSupport::LetterPictureTga()},
        {"letter.png", TestSupport::LetterPicturePng()}, {"letter.jpg", TestSupport::LetterPictureJpg()},
        {"letter.dds", TestSupport::LetterPictureDds()},
    };
    GraphicsClear(0xF3, 0xFF102030, 1.0f, 0);
    for (size_t i = 0; i < std::size(aFormats); ++i) {
        const Format& format = aFormats[i];
        m_Drive.WriteFile(std::string("Data/") + format.pFile,
                          std::string_view(reinterpret_cast<const char*>(format.bytes.data()), format.bytes.size()));
        auto* pRectangle = Create<TScreenRectangle>();
        const std::string sTexture = std::string("Data\\") + format.pFile;
        ASSERT_TRUE(ReadProperties(pRectangle, {ArchiveNode::Value("TextureFileName", sTexture),
                                                ArchiveNode::Value("Width", "0.25"),
                                                ArchiveNode::Value("Height", "0.3")})
                        .empty());
        pRectangle->Initialize(false);
        pRectangle->SetPosX(0.2f + 0.3f * static_cast<float>(i % 3));
        pRectangle->SetPosY(0.25f + 0.5f * static_cast<float>(i / 3));
        pRectangle->Render();
    }
    const std::vector<uint8_t> screen = Platform::DisplayReadBackBuffer();
    // Each copy in its sixth of the screen.
    const TestSupport::Pixel background{0x10, 0x20, 0x30, 0xFF};
    for (size_t i = 0; i < std::size(aFormats); ++i) {
        const auto nLeft = static_cast<uint32_t>(240 * (i % 3));
        const auto nTop = static_cast<uint32_t>(240 * (i / 3));
        EXPECT_TRUE(TestSupport::ShowsPicture(screen, 720, {nLeft, nTop, nLeft + 240, nTop + 240}, background))
            << aFormats[i].pFile;
    }
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Main/Actors/golden/screen_rectangle_pictures.png", screen, 720,
                                                480));
}

} // namespace
