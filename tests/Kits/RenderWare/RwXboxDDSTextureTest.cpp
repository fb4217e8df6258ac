/*
 * Checks how a DDS file on the drive becomes a kit texture, and what is said when it does not.
 * Each test writes its files to a temporary drive, reads them through the kit and compares the
 * image's size and pixels. Levels are painted in different solid colours, so the colour of the
 * result tells which level it was made from. Remarks about fitting a texture are read from the
 * debug output, while errors are read from the kit's messages.
 */
#include "Kits/RenderWare/RwXboxDDSTexture.h"

#include "Kits/RenderWare/RwTexture.h"
#include "Platform/Textures/PixelFormats.h"
#include "Support/DebugOutputCapture.h"
#include "Support/KitMessages.h"
#include "Support/TextureFiles.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::KitMessages;
namespace Format = Platform::TextureFormat;

TEST(RwXboxDDSTextureRead, TheTopLevelBecomesTheImage)
{
    TestSupport::TempDrive drive;
    DdsWriter::DdsContent content{Format::DXT1, 1, DdsWriter::MipChain(DdsWriter::SolidImage(8, 4, 0xFF00FF00))};
    // The second level gets another colour than the top one, so an image taken from the wrong
    // level fails the pixel check.
    content.levels[1] = DdsWriter::SolidImage(4, 2, 0xFFFF0000);
    TestSupport::WriteDdsFile(drive, "Data/Textures/Wall.dds", content);
    RwTexture* pTexture = RwXboxDDSTextureRead("D:\\Data\\Textures\\Wall.dds", "WallMask");
    ASSERT_NE(nullptr, pTexture);
    // The name is the file's name without folder and extension; the mask name is taken as passed.
    EXPECT_STREQ("Wall", RwTextureGetName(pTexture));
    EXPECT_STREQ("WallMask", RwTextureGetMaskName(pTexture));
    EXPECT_EQ(1, pTexture->refCount);
    ASSERT_NE(nullptr, pTexture->image);
    EXPECT_EQ(8, pTexture->image->width);
    EXPECT_EQ(4, pTexture->image->height);
    EXPECT_EQ(DdsWriter::SolidImage(8, 4, 0xFF00FF00).rgba, pTexture->image->pixels);
    RwTextureDestroy(pTexture);
}

// The level that becomes the image is the first the device takes: the file's own mip level when
// it has one, else its top level scaled down.
TEST(RwXboxDDSTextureRead, AFileLargerThanTheDeviceIsFittedToIt)
{
    TestSupport::TempDrive drive;
    DdsWriter::DdsContent chain{Format::DXT1, 1, DdsWriter::MipChain(DdsWriter::SolidImage(8192, 4, 0xFF00FF00))};
    // Halving 8192 x 4 gives 4096 x 2 for level 1. Scaling the top level down would give the same
    // size, so only this second colour proves that the file's own level was used.
    chain.levels[1] = DdsWriter::SolidImage(4096, 2, 0xFFFF0000);
    TestSupport::WriteDdsFile(drive, "Data/Chain.dds", chain);
    // With a single level there is nothing smaller to fall back on, so the top level itself has to
    // be scaled and its colour stays.
    TestSupport::WriteDdsFile(drive, "Data/Flat.dds", {Format::DXT1, 1, {DdsWriter::SolidImage(8192, 4, 0xFF0000FF)}});
    struct Case {
        const char* pPath;
        uint32_t nColour;
        const char* pLine;
    };
    const Case cases[] = {
        {"D:\\Data\\Chain.dds", 0xFFFF0000,
         "Texture D:\\Data\\Chain.dds: its 8192 x 4 pixels are more than the device takes; its mip level 1 of 4096 x "
         "2 serves in their place\n"},
        {"D:\\Data\\Flat.dds", 0xFF0000FF,
         "Texture D:\\Data\\Flat.dds: its 8192 x 4 pixels are scaled to 4096 x 2, the largest the device takes\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pPath);
        // A new capture for each case, made before the read, so the exact comparison below sees
        // the one line of this read and nothing of the case before.
        TestSupport::DebugOutputCapture output;
        RwTexture* pTexture = RwXboxDDSTextureRead(c.pPath, "");
        ASSERT_NE(nullptr, pTexture);
        ASSERT_NE(nullptr, pTexture->image);
        EXPECT_EQ(4096, pTexture->image->width);
        EXPECT_EQ(2, pTexture->image->height);
        EXPECT_EQ(DdsWriter::SolidImage(4096, 2, c.nColour).rgba, pTexture->image->pixels);
        EXPECT_EQ(c.pLine, output.Text());
        RwTextureDestroy(pTexture);
    }
}

TEST(RwXboxDDSTextureRead, MissingAndDamagedFilesGiveNoTextureAndSayWhy)
{
    TestSupport::TempDrive drive;
    // Five bytes: the "DDS " mark and one byte more, so the file can be opened but ends inside its
    // header.
    drive.WriteFile("Data/cut.dds", "DDS \x7C");
    struct Case {
        const char* pPath;
        const char* pReason;
    };
    // The third path climbs above the top of the drive and is answered like a missing file.
    for (const Case& c : {Case{"D:\\Data\\none.dds", "cannot read"}, Case{"D:\\Data\\cut.dds", "header is cut"},
                          Case{"D:\\..\\cut.dds", "cannot read"}}) {
        SCOPED_TRACE(c.pPath);
        KitMessages messages;
        EXPECT_EQ(nullptr, RwXboxDDSTextureRead(c.pPath, ""));
        // Has to stop the test when there is no message: Count() - 1 would wrap around on 0. Only
        // the last message is checked, so others may come before it.
        ASSERT_LE(1u, messages.Count());
        EXPECT_EQ(rwDEBUGERROR, messages.Type(messages.Count() - 1));
        EXPECT_NE(std::string::npos, messages.Text(messages.Count() - 1).find(c.pReason))
            << messages.Text(messages.Count() - 1);
    }
}

} // namespace
