/*
 * Checks that the game's drive paths reach the right host files and cannot leave the drive's
 * folder. The mapping calls take no folder, so each test sets up a TempDrive first and builds the
 * host paths it expects from HostFolder. The first test looks at the mapped text alone, the second
 * at opening and testing files through it.
 */
#include "Platform/Files/Drive.h"

#include "Support/TempDrive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using TestSupport::TempDrive;

// An empty pExpected is the drive folder itself, which is a success; only nullptr stands for a
// refusal.
struct DriveCase {
    const char* pPath;
    const char* pExpected; // host path below the drive folder, or nullptr when refused
};

TEST(Drive, MapsPathsCaseInsensitivelyAndConfinesThemToTheDrive)
{
    TempDrive drive;
    drive.WriteFile("Data/_packages/_Application_Xbox.xmp", "x");

    // Parts that exist take the host's spelling, and missing ones keep the caller's, so a new file
    // can still be named.
    const DriveCase cases[] = {
        {"D:\\Data\\_packages\\_Application_Xbox.xmp", "/Data/_packages/_Application_Xbox.xmp"},
        {"d:/DATA/_PACKAGES/_application_xbox.XMP", "/Data/_packages/_Application_Xbox.xmp"},
        {"Data\\\\_packages//_Application_Xbox.xmp", "/Data/_packages/_Application_Xbox.xmp"},
        {"D:\\Data\\.\\new\\File.txt", "/Data/new/File.txt"},
        {"D:\\Missing\\Sub\\Name.Txt", "/Missing/Sub/Name.Txt"},
        {"D:\\", ""},
        {"D:\\Data\\..\\..\\etc\\passwd", nullptr},
        {"..\\outside", nullptr},
        {"C:\\Windows\\x", nullptr},
        {"/etc/passwd", nullptr},
        {"\\etc\\passwd", nullptr},
        {"Data\\C:\\x", nullptr},
    };
    for (const DriveCase& test : cases) {
        SCOPED_TRACE(test.pPath);
        std::string sHostPath;
        std::string sError;
        bool bMapped = Platform::MapDrivePath(test.pPath, sHostPath, sError);
        if (test.pExpected == nullptr) {
            EXPECT_FALSE(bMapped);
            EXPECT_FALSE(sError.empty());
        } else {
            EXPECT_TRUE(bMapped) << sError;
            EXPECT_EQ(drive.HostFolder() + test.pExpected, sHostPath);
        }
    }
}

TEST(Drive, OpensAndTestsFilesThroughTheMapping)
{
    TempDrive drive;
    drive.WriteFile("Data/Sound/Shot.ogg", "ogg");

    EXPECT_TRUE(Platform::DriveFileExists("D:\\data\\sound\\shot.ogg"));
    EXPECT_FALSE(Platform::DriveFileExists("D:\\data\\sound"));
    EXPECT_FALSE(Platform::DriveFileExists("D:\\data\\sound\\missing.ogg"));
    // A refused path answers false, just as a missing file does.
    EXPECT_FALSE(Platform::DriveFileExists("D:\\..\\data\\sound\\shot.ogg"));

    FILE* pFile = Platform::OpenDriveFile("D:\\DATA\\SOUND\\SHOT.OGG", "rb");
    ASSERT_NE(nullptr, pFile);
    char sBuffer[4] = {};
    EXPECT_EQ(3u, std::fread(sBuffer, 1, 3, pFile));
    EXPECT_STREQ("ogg", sBuffer);
    std::fclose(pFile);

    FILE* pNew = Platform::OpenDriveFile("D:\\Factories.txt", "wb");
    ASSERT_NE(nullptr, pNew);
    std::fputs("dump", pNew);
    std::fclose(pNew);
    EXPECT_EQ("dump", drive.ReadFile("Factories.txt"));

    EXPECT_EQ(nullptr, Platform::OpenDriveFile("E:\\x", "rb"));
    // The C library can open a folder for reading, so a plain fopen would not give null here.
    EXPECT_EQ(nullptr, Platform::OpenDriveFile("D:\\Data", "rb"));
    EXPECT_EQ(nullptr, Platform::OpenDriveFile("", "rb"));

    // A FIFO would be waited on for its writer (this one has one, so that nothing waits here) and
    // a device read without end: the game reads neither as a file.
    const std::string sFifo = drive.HostFolder() + "/Data/Sound/Music.ogg";
    ASSERT_EQ(0, mkfifo(sFifo.c_str(), 0644));
    // On Linux, opening a FIFO for both reading and writing does not wait for another end, while a
    // non-blocking open for writing alone fails without a reader. It has to stay open until
    // OpenDriveFile has returned.
    const int nWriter = open(sFifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_LE(0, nWriter);
    FILE* pFifo = Platform::OpenDriveFile("D:\\Data\\Sound\\Music.ogg", "rb");
    // Not a fatal check, so that the descriptor is still closed below.
    EXPECT_EQ(nullptr, pFifo);
    if (pFifo != nullptr)
        std::fclose(pFifo);
    close(nWriter);
}

} // namespace
