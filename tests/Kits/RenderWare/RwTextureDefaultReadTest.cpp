/*
 * Checks how the kit's default texture loader turns a bare name into a texture. The fixture
 * registers two made-up formats, lays out empty files in two folders and sets both as the image
 * path; the readers note each path they are handed, so a test sees which file was picked and that
 * no other was read. The formats, the path and the read callback are shared by the whole process,
 * so what a test sets has to be undone before the next one runs.
 */
#include "Kits/RenderWare/RwTextureDefaultRead.h"

#include "Kits/RenderWare/RwImage.h"
#include "Kits/RenderWare/RwTexture.h"
#include "Support/TempDrive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Readers of two made-up formats that note the files they are given.
std::vector<std::string> g_ReadFiles;

RwImage* ReadFirstFormat(const char* pPath)
{
    g_ReadFiles.push_back(std::string("first ") + pPath);
    return RwImageCreate(1, 1, 32);
}

RwImage* ReadSecondFormat(const char* pPath)
{
    g_ReadFiles.push_back(std::string("second ") + pPath);
    return RwImageCreate(2, 2, 32);
}

RwTexture* LoadNothing(const char*, const char*) { return nullptr; }

class RwTextureDefaultRead : public testing::Test {
protected:
    void SetUp() override
    {
        // The order of these two calls matters: the "late" case expects the format registered
        // first to win within a folder.
        RwImageRegisterImageFormat("firstfmt", ReadFirstFormat, nullptr);
        RwImageRegisterImageFormat("secondfmt", ReadSecondFormat, nullptr);
        g_ReadFiles.clear();
        // Empty files are enough, because the readers note the path and never open it.
        m_Drive.WriteFile("Data/A/both.secondfmt", "");
        m_Drive.WriteFile("Data/B/both.firstfmt", "");
        m_Drive.WriteFile("Data/B/late.secondfmt", "");
        m_Drive.WriteFile("Data/B/late.firstfmt", "");
        // One folder ends in a backslash and the other does not; the paths expected below have
        // exactly one separator in both cases.
        RwImageSetPath("D:\\Data\\A\\;D:\\Data\\B");
    }

    void TearDown() override
    {
        RwImageSetPath("");
        // Formats without a reader are passed over, as if they had never been registered.
        RwImageRegisterImageFormat("firstfmt", nullptr, nullptr);
        RwImageRegisterImageFormat("secondfmt", nullptr, nullptr);
    }

    TestSupport::TempDrive m_Drive;
};

TEST_F(RwTextureDefaultRead, FoldersComeFirstThenTheFormatsInTheirOrder)
{
    struct Case {
        const char* pName;
        const char* pRead;
    };
    // "both" is in A only as secondfmt, and that beats B's firstfmt although firstfmt was
    // registered earlier. "late" is only in B, in both formats, so there the registration order
    // decides.
    const Case cases[] = {{"both", "second D:\\Data\\A\\both.secondfmt"}, {"late", "first D:\\Data\\B\\late.firstfmt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        g_ReadFiles.clear();
        RwTexture* pTexture = _rwTextureDefaultRead(c.pName, "mask");
        ASSERT_NE(nullptr, pTexture);
        EXPECT_EQ(std::vector<std::string>{c.pRead}, g_ReadFiles);
        EXPECT_STREQ(c.pName, RwTextureGetName(pTexture));
        EXPECT_STREQ("mask", RwTextureGetMaskName(pTexture));
        RwTextureDestroy(pTexture);
    }
}

TEST_F(RwTextureDefaultRead, NamesThatNoFolderHoldsGiveNoTexture)
{
    // The last name already carries an extension; the loader adds one of its own, so the existing
    // both.firstfmt does not match.
    for (const char* pName : {"none", "..\\..\\both", "both.firstfmt"}) {
        SCOPED_TRACE(pName);
        EXPECT_EQ(nullptr, _rwTextureDefaultRead(pName, ""));
    }
    EXPECT_TRUE(g_ReadFiles.empty());
    RwImageSetPath("");
    EXPECT_EQ(nullptr, _rwTextureDefaultRead("both", "")) << "an empty path looks at the drive's top only";
}

TEST_F(RwTextureDefaultRead, TextureReadUsesItWhileNoCallbackIsSet)
{
    RwTexture* pTexture = RwTextureRead("late", "");
    ASSERT_NE(nullptr, pTexture);
    // ReadFirstFormat makes images 1 pixel wide and ReadSecondFormat 2, so the width tells which
    // reader ran.
    EXPECT_EQ(1, pTexture->image->width);
    RwTextureDestroy(pTexture);

    RwTextureSetReadCallBack(LoadNothing);
    EXPECT_EQ(nullptr, RwTextureRead("late", "")) << "a callback replaces the kit's loader";
    // Null brings the default loader back; left in place, LoadNothing would also answer the reads
    // of later tests.
    RwTextureSetReadCallBack(nullptr);
}

} // namespace
