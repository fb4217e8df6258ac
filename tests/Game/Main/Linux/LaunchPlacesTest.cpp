#include "Game/Main/Linux/LaunchPlaces.h"

#include "Platform/Files/Drive.h"
#include "Support/TempDrive.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class LaunchPlaces : public testing::Test {
protected:
    // Lays the file at a path relative to the test's folder, with its folders.
    std::string Lay(const std::string& sRelativePath, const std::string& sContents = "x") const
    {
        const std::filesystem::path path = m_Folder.HostFolder() + "/" + sRelativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << sContents;
        return path.string();
    }
    std::string Folder(const std::string& sRelativePath) const
    {
        const std::string sPath = m_Folder.HostFolder() + "/" + sRelativePath;
        std::filesystem::create_directories(sPath);
        return sPath;
    }
    std::string Named(const std::string& sRelativePath) const { return m_Folder.HostFolder() + "/" + sRelativePath; }

    // Brings the drive folder that was set before back when the test ends.
    TestSupport::TempDrive m_Folder;
};

// What the folder lacks is spelt as on disk where it is there, else as the build lays it; a drive
// given one level too deep, at its Data folder, is told to name the parent.
TEST_F(LaunchPlaces, ADriveFolderIsNamedWithWhatItLacksBeforeAnythingLoads)
{
    Lay("file");
    Folder("empty");
    Lay("other/Data/textures/normalize.dds");
    Lay("upper/DATA/Packages/x.xmp");
    Lay("drive/Data/_packages/_Application_Xbox.xmp");
    // The console's file system matched names in any case.
    Lay("cased/DATA/_Packages/_application_xbox.XMP");
    const std::string sLacks = " lacks the game's data: it holds no ";
    const std::string sParent = ", but is the drive's Data folder itself: name its parent, " + Named("drive");
    struct Case {
        std::string sFolder;
        std::string sError; // empty: taken
    };
    const Case aCases[] = {
        {Named("none"), "the drive folder " + Named("none") + " does not exist"},
        {Named("file"), "the drive folder " + Named("file") + " is not a folder"},
        {Named("empty"), "the drive folder " + Named("empty") + sLacks + "Data/_packages/_Application_Xbox.xmp"},
        {Named("other"), "the drive folder " + Named("other") + sLacks + "Data/_packages/_Application_Xbox.xmp"},
        {Named("upper"), "the drive folder " + Named("upper") + sLacks + "DATA/_packages/_Application_Xbox.xmp"},
        {Named("drive/Data"), "the drive folder " + Named("drive/Data") + sLacks + "Data/_packages/_Application_Xbox.xmp" + sParent},
        {Named("drive/Data/"), "the drive folder " + Named("drive/Data/") + sLacks + "Data/_packages/_Application_Xbox.xmp" + sParent},
        {Named("drive/Data/_packages"),
         "the drive folder " + Named("drive/Data/_packages") + sLacks + "Data/_packages/_Application_Xbox.xmp"},
        {Named("drive"), ""},
        {Named("cased"), ""},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.sFolder);
        TLaunchOptions options;
        options.sDriveFolder = c.sFolder;
        std::string sError;
        EXPECT_EQ(c.sError.empty(), SetUpDriveFolder(options, sError));
        EXPECT_EQ(c.sError, sError);
        if (c.sError.empty()) {
            EXPECT_EQ(c.sFolder, Platform::GetDriveFolder());
        }
    }
}

TEST_F(LaunchPlaces, AScreenshotThatCouldNotBeSavedIsRefusedAtStart)
{
    Lay("file");
    Folder("folder.png");
    const std::string sKept = Lay("kept.png", "an earlier picture");
    const std::string sLocked = Lay("locked.png", "a picture kept read-only");
    std::filesystem::permissions(sLocked, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    ASSERT_EQ(0, mkfifo(Named("fifo.png").c_str(), 0644));
    std::filesystem::create_symlink("absent.png", Named("dangling.png"));
    std::filesystem::create_symlink("kept.png", Named("link.png"));
    struct Case {
        std::string sPath;
        std::string sError; // empty: taken
    };
    const Case aCases[] = {
        {"", ""},
        {Named("new.png"), ""},
        {sKept, ""},
        {Named("none/shot.png"), "the screenshot's folder " + Named("none") + " does not exist"},
        {Named("file/shot.png"), "the screenshot's folder " + Named("file") + " is not a folder"},
        {Named("folder.png"), "the screenshot " + Named("folder.png") + " is a folder"},
        // Even root may not make files there.
        {"/proc/shot.png", "the screenshot /proc/shot.png cannot be written: "},
        // Named at once, not waited on.
        {Named("fifo.png"), "the screenshot " + Named("fifo.png") + " cannot be written: it is a FIFO, not a regular file"},
        {sLocked, "the screenshot " + sLocked + " cannot be written: Permission denied"},
        // A link is followed when the picture is saved, and not written through before.
        {Named("dangling.png"), ""},
        {Named("link.png"), ""},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.sPath);
        TLaunchOptions options;
        options.session.sScreenshotPath = c.sPath;
        std::string sError;
        EXPECT_EQ(c.sError.empty(), CheckScreenshotPlace(options, sError));
        EXPECT_EQ(0u, sError.find(c.sError)) << sError;
        EXPECT_EQ(c.sError.empty(), sError.empty()) << sError;
    }
    // The check leaves no file behind and what was there as it was.
    EXPECT_FALSE(std::filesystem::exists(Named("new.png")));
    EXPECT_FALSE(std::filesystem::exists(Named("absent.png")));
    EXPECT_TRUE(std::filesystem::is_symlink(Named("dangling.png")));
    EXPECT_TRUE(std::filesystem::is_symlink(Named("link.png")));
    EXPECT_TRUE(std::filesystem::is_fifo(Named("fifo.png")));
    size_t nEntries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder.HostFolder())) {
        static_cast<void>(entry);
        ++nEntries;
    }
    EXPECT_EQ(7u, nEntries);
    std::ifstream kept(sKept);
    std::string sContents;
    std::getline(kept, sContents);
    EXPECT_EQ("an earlier picture", sContents);
}

} // namespace
