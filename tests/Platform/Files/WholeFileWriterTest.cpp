#include "Platform/Files/WholeFileWriter.h"

#include "Support/FileSizeLimit.h"
#include "Support/TempDrive.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {


class WholeFileWriterTest : public testing::Test {
protected:
    std::string Path(const std::string& sName) const { return m_Folder.HostFolder() + "/" + sName; }
    std::string Read(const std::string& sName) const { return m_Folder.ReadFile(sName); }

    // The names in the folder: a writer leaves none of its own behind.
    std::set<std::string> Entries() const
    {
        std::set<std::string> names;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(m_Folder.HostFolder()))
            names.insert(entry.path().filename().string());
        return names;
    }

    TestSupport::TempDrive m_Folder;
};

// A write that fails in the middle (the file size limit of "ulimit -f") leaves the file that was
// there whole and nothing beside it; the same write without the limit replaces it, keeping its mode.
TEST_F(WholeFileWriterTest, AFileIsReplacedOnlyWhenWrittenWhole)
{
    m_Folder.WriteFile("Instances.xml", "the dump before");
    using std::filesystem::perms;
    const perms mode = perms::owner_read | perms::owner_write | perms::group_read;
    std::filesystem::permissions(Path("Instances.xml"), mode);
    const std::string sBlock(4096, 'x');
    {
        TestSupport::FileSizeLimit limit(16 * 1024);
        Platform::WholeFileWriter writer(Path("Instances.xml"));
        bool bWritten = true;
        for (int i = 0; i < 16 && bWritten; ++i)
            bWritten = writer.Write(sBlock.data(), sBlock.size());
        EXPECT_FALSE(bWritten);
        EXPECT_FALSE(writer.Commit());
        EXPECT_EQ("File too large", writer.GetFailure());
    }
    EXPECT_EQ("the dump before", Read("Instances.xml"));
    EXPECT_EQ(std::set<std::string>{"Instances.xml"}, Entries());

    {
        Platform::WholeFileWriter writer(Path("Instances.xml"));
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(writer.Write(sBlock.data(), sBlock.size()));
        EXPECT_TRUE(writer.Commit()) << writer.GetFailure();
        EXPECT_EQ("", writer.GetFailure());
    }
    EXPECT_EQ(16u * sBlock.size(), Read("Instances.xml").size());
    EXPECT_EQ(mode, std::filesystem::status(Path("Instances.xml")).permissions());
    EXPECT_EQ(std::set<std::string>{"Instances.xml"}, Entries());

    // A writer given up without Commit leaves the file as it was.
    {
        Platform::WholeFileWriter writer(Path("Instances.xml"));
        EXPECT_TRUE(writer.Write("cut", 3));
    }
    EXPECT_EQ(16u * sBlock.size(), Read("Instances.xml").size());
    EXPECT_EQ(std::set<std::string>{"Instances.xml"}, Entries());
}

// What stands at the target decides: a file or nothing is replaced, a link is followed and
// stays a link, and anything else is refused with its cause before anything is written. The
// check that a launcher makes first answers the same and changes nothing, opening nothing there.
TEST_F(WholeFileWriterTest, WhatStandsAtTheTargetIsReplacedFollowedOrNamed)
{
    m_Folder.WriteFile("kept.png", "an earlier picture");
    m_Folder.WriteFile("linked.png", "the picture linked to");
    m_Folder.WriteFile("locked.xml", "checked in");
    using std::filesystem::perms;
    std::filesystem::permissions(Path("locked.xml"), perms::owner_read | perms::group_read | perms::others_read);
    std::filesystem::create_directory(Path("Factories.txt"));
    ASSERT_EQ(0, mkfifo(Path("fifo.png").c_str(), 0644));
    std::filesystem::create_symlink("linked.png", Path("link.png"));
    std::filesystem::create_symlink("absent.png", Path("dangling.png"));
    std::filesystem::create_symlink("loop.png", Path("loop.png"));

    struct Case {
        const char* pName;
        const char* pCause;   // empty: written
        const char* pWritten; // the file that then holds the new contents
    };
    const Case aCases[] = {
        {"new.png", "", "new.png"},
        {"kept.png", "", "kept.png"},
        {"link.png", "", "linked.png"},
        {"dangling.png", "", "absent.png"},
        {"Factories.txt", "Is a directory", nullptr},
        {"fifo.png", "it is a FIFO, not a regular file", nullptr},
        {"locked.xml", "Permission denied", nullptr}, // whoever runs the test, root too
        {"none/shot.png", "No such file or directory", nullptr},
        {"loop.png", "Too many levels of symbolic links", nullptr},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        const std::set<std::string> before = Entries();
        std::string sCause = "unset";
        EXPECT_EQ(c.pCause[0] == '\0', Platform::CanWriteWholeFile(Path(c.pName), sCause));
        EXPECT_EQ(c.pCause, sCause);
        EXPECT_EQ(before, Entries());

        Platform::WholeFileWriter writer(Path(c.pName));
        writer.Write("new", 3);
        EXPECT_EQ(c.pCause[0] == '\0', writer.Commit());
        EXPECT_EQ(c.pCause, writer.GetFailure());
        if (c.pWritten != nullptr) {
            EXPECT_EQ("new", Read(c.pWritten));
        }
    }
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.png")));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("dangling.png")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("Factories.txt")));
    EXPECT_TRUE(std::filesystem::is_fifo(Path("fifo.png")));
    EXPECT_EQ("checked in", Read("locked.xml"));
    EXPECT_EQ((std::set<std::string>{"Factories.txt", "absent.png", "dangling.png", "fifo.png", "kept.png", "link.png",
                                     "linked.png", "locked.xml", "loop.png", "new.png"}),
              Entries());
}

} // namespace
