#include "Kits/RenderWare/RwXboxDDSTexture.h"

#include "Kits/RenderWare/RwTexture.h"
#include "Platform/Textures/PixelFormats.h"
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
    content.levels[1] = DdsWriter::SolidImage(4, 2, 0xFFFF0000);
    TestSupport::WriteDdsFile(drive, "Data/Textures/Wall.dds", content);
    RwTexture* pTexture = RwXboxDDSTextureRead("D:\\Data\\Textures\\Wall.dds", "WallMask");
    ASSERT_NE(nullptr, pTexture);
    EXPECT_STREQ("Wall", RwTextureGetName(pTexture));
    EXPECT_STREQ("WallMask", RwTextureGetMaskName(pTexture));
    EXPECT_EQ(1, pTexture->refCount);
    ASSERT_NE(nullptr, pTexture->image);
    EXPECT_EQ(8, pTexture->image->width);
    EXPECT_EQ(4, pTexture->image->height);
    EXPECT_EQ(DdsWriter::SolidImage(8, 4, 0xFF00FF00).rgba, pTexture->image->pixels);
    RwTextureDestroy(pTexture);
}

TEST(RwXboxDDSTextureRead, MissingAndDamagedFilesGiveNoTextureAndSayWhy)
{
    TestSupport::TempDrive drive;
    drive.WriteFile("Data/cut.dds", "DDS \x7C");
    struct Case {
        const char* pPath;
        const char* pReason;
    };
    for (const Case& c : {Case{"D:\\Data\\none.dds", "cannot read"}, Case{"D:\\Data\\cut.dds", "header is cut"},
                          Case{"D:\\..\\cut.dds", "cannot read"}}) {
        SCOPED_TRACE(c.pPath);
        KitMessages messages;
        EXPECT_EQ(nullptr, RwXboxDDSTextureRead(c.pPath, ""));
        ASSERT_LE(1u, messages.Count());
        EXPECT_EQ(rwDEBUGERROR, messages.Type(messages.Count() - 1));
        EXPECT_NE(std::string::npos, messages.Text(messages.Count() - 1).find(c.pReason))
            << messages.Text(messages.Count() - 1);
    }
}

} // namespace
