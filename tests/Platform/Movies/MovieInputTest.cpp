// A movie's container is read from its own bytes only: lists that name other files open none of
// them, from memory or from a file, whoever opens the named file.
#include "Platform/Movies/MovieInput.h"

#include "Platform/Movies/TestMovies.h"
#include "Support/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// The working folder, where a list's names lead; put back when the test ends.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& sFolder) : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(sFolder);
    }
    ~WorkingFolder() { std::filesystem::current_path(m_Previous); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path m_Previous;
};

TEST(MovieInput, AContainerThatNamesOtherFilesOpensNoneOfThem)
{
    TestSupport::TempDrive drive;
    const std::string sFolder = drive.HostFolder() + "/Data";
    TestMovies::Write(TestMovies::SolidColours({{200, 40, 40}}, 3, 10, 22050), sFolder + "/named.mkv");
    const WorkingFolder working(sFolder);
    {
        // The named movie itself opens, from memory and from its file.
        const std::vector<uint8_t> named = TestMovies::ReadBytes(sFolder + "/named.mkv");
        MovieInput fromMemory(named);
        EXPECT_TRUE(fromMemory.Open()) << fromMemory.Error();
        FILE* pFile = std::fopen("named.mkv", "rb");
        ASSERT_NE(nullptr, pFile);
        MovieInput fromFile(pFile);
        EXPECT_TRUE(fromFile.Open()) << fromFile.Error();
    }
    struct Case {
        const char* pName;
        std::string sList;
    };
    const Case cases[] = {
        // The concat demuxer opens what it names with a reader of its own.
        {"concat list", "ffconcat version 1.0\nfile named.mkv\n"},
        {"playlist", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nnamed.mkv\n#EXT-X-ENDLIST\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pName);
        drive.WriteFile("Data/list", test.sList);
        MovieInput fromMemory({reinterpret_cast<const uint8_t*>(test.sList.data()), test.sList.size()});
        EXPECT_FALSE(fromMemory.Open());
        EXPECT_EQ(MovieInput::EFailure::NOT_A_MOVIE, fromMemory.Failure());
        EXPECT_FALSE(fromMemory.Error().empty());
        FILE* pFile = std::fopen("list", "rb");
        ASSERT_NE(nullptr, pFile);
        MovieInput fromFile(pFile);
        EXPECT_FALSE(fromFile.Open());
    }
}

} // namespace
