#include "Platform/Files/WholeFileWriter.h"

#include "Support/FileSizeLimit.h"
#include "Support/TempDrive.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A write small enough to wait in the writer's buffer fails only when the file is flushed: the
// commit, or its first step alone for files put in place together, fails with the cause, and the
// file that was there stays whole with nothing beside it.
TEST_F(WholeFileWriterTest, AFailureAtTheFlushLeavesTheFileWhole)
{
    m_Folder.WriteFile("Factories.txt", "the dump before");
    const std::string sLine(100, 'x');
    for (const bool bInTwoSteps : {false, true}) {
        SCOPED_TRACE(bInTwoSteps ? "finished, then placed" : "committed");
        {
            TestSupport::FileSizeLimit limit(16);
            Platform::WholeFileWriter writer(Path("Factories.txt"));
            EXPECT_TRUE(writer.Write(sLine.data(), sLine.size())) << "the bytes wait in the buffer";
            EXPECT_FALSE(bInTwoSteps ? writer.Finish() : writer.Commit());
            EXPECT_FALSE(writer.Place());
            EXPECT_EQ("File too large", writer.GetFailure());
        }
        EXPECT_EQ("the dump before", Read("Factories.txt"));
        EXPECT_EQ(std::set<std::string>{"Factories.txt"}, Entries());
    }

    // Finished, the file waits beside its place until it is placed.
    Platform::WholeFileWriter writer(Path("Factories.txt"));
    EXPECT_TRUE(writer.Write(sLine.data(), sLine.size()));
    EXPECT_TRUE(writer.Finish()) << writer.GetFailure();
    EXPECT_EQ("the dump before", Read("Factories.txt"));
    EXPECT_EQ(2u, Entries().size());
    EXPECT_TRUE(writer.Place()) << writer.GetFailure();
    EXPECT_EQ(sLine, Read("Factories.txt"));
    EXPECT_EQ(std::set<std::string>{"Factories.txt"}, Entries());
}

// A file that may be written, in a folder that takes no new file: the writer, which writes beside
// the file, names the folder. Root writes in any folder: the writer runs in a process of a user
// without that right.
TEST_F(WholeFileWriterTest, AFolderThatTakesNoNewFileIsNamed)
{
    const std::string sFile = m_Folder.WriteFile("locked/Saved.xmp", "kept");
    ASSERT_EQ(0, chmod(m_Folder.HostFolder().c_str(), 0755));
    ASSERT_EQ(0, chmod(sFile.c_str(), 0666));
    ASSERT_EQ(0, chmod(Path("locked").c_str(), 0555));
    int aPipe[2];
    ASSERT_EQ(0, pipe(aPipe));
    const pid_t child = fork();
    if (child == 0) {
        close(aPipe[0]);
        constexpr uid_t NOBODY = 65534;
        if (geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            _exit(2);
        Platform::WholeFileWriter writer(sFile);
        writer.Write("new", 3);
        const bool bCommitted = writer.Commit();
        const std::string& sFailure = writer.GetFailure();
        const bool bSent = write(aPipe[1], sFailure.data(), sFailure.size()) == static_cast<ssize_t>(sFailure.size());
        _exit(bCommitted || !bSent ? 1 : 0);
    }
    close(aPipe[1]);
    std::string sFailure;
    char aBuffer[256];
    for (ssize_t nRead; (nRead = read(aPipe[0], aBuffer, sizeof(aBuffer))) > 0;)
        sFailure.append(aBuffer, static_cast<size_t>(nRead));
    close(aPipe[0]);
    int nStatus = -1;
    ASSERT_EQ(child, waitpid(child, &nStatus, 0));
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << nStatus;
    EXPECT_EQ("the folder " + Path("locked") + " cannot be written: Permission denied", sFailure);
    EXPECT_EQ("kept", Read("locked/Saved.xmp"));
    chmod(Path("locked").c_str(), 0755);
}

} // namespace
