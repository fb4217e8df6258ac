#include "Platform/Movies/LibraryLog.h"

#include "Platform/System/DebugOutput.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Platform;

std::string s_sLibraryHooked;

void CollectLibraryLog(const char* pText) { s_sLibraryHooked += pText; }

std::vector<std::string> HookedLines()
{
    std::vector<std::string> lines;
    std::istringstream in(s_sLibraryHooked);
    for (std::string sLine; std::getline(in, sLine);)
        lines.push_back(sLine);
    return lines;
}

// Writes nLines lines, each in parts, as the library does when it builds a line up, and between
// them a line whose first part is below a warning, which is not shown whatever its later parts.
void WriteLines(const std::string& sWho, int nLines)
{
    for (int i = 0; i < nLines; ++i) {
        av_log(nullptr, AV_LOG_WARNING, "%s line %d ", sWho.c_str(), i);
        av_log(nullptr, AV_LOG_WARNING, "goes on ");
        av_log(nullptr, AV_LOG_INFO, "ends here\n");
        av_log(nullptr, AV_LOG_INFO, "%s information ", sWho.c_str());
        av_log(nullptr, AV_LOG_ERROR, "not shown\n");
    }
}

// The library writes from any thread: each line comes out whole, named after the movie of its
// own thread only, and only while that thread works on it.
TEST(LibraryLog, LinesComeOutWholeNamedAfterTheMovieOfTheirThread)
{
    s_sLibraryHooked.clear();
    DebugOutputFlush(); // what an earlier test held back goes out before the capture
    testing::internal::CaptureStderr();
    DebugOutputHook pPrevious = SetDebugOutputHook(&CollectLibraryLog);
    {
        LibraryLogSubject first;
        first.sName = "D:\\Data\\first.wmv";
        LibraryLogScope scope(first);
        std::vector<std::thread> threads;
        for (int nThread = 0; nThread < 4; ++nThread) {
            threads.emplace_back([nThread] {
                if (nThread > 0) {
                    WriteLines("thread " + std::to_string(nThread), 300);
                    return;
                }
                LibraryLogSubject second;
                second.sName = "D:\\Data\\second.wmv";
                LibraryLogScope secondScope(second);
                WriteLines("second", 10);
            });
        }
        WriteLines("first", 10);
        for (std::thread& thread : threads)
            thread.join();
    }
    WriteLines("after", 1);
    SetDebugOutputHook(pPrevious);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());

    std::map<std::string, int> counts;
    for (const std::string& sLine : HookedLines()) {
        std::string sStart = sLine.substr(0, sLine.find(" line "));
        size_t nLine = sLine.find(" line ") + 6;
        if (sLine.size() <= nLine || sLine.substr(sLine.find(' ', nLine)) != " goes on ends here") {
            ADD_FAILURE() << "not a whole line: " << sLine;
            continue;
        }
        ++counts[sStart];
    }
    std::map<std::string, int> expected = {{"Movie D:\\Data\\first.wmv: first", 10},
                                           {"Movie D:\\Data\\second.wmv: second", 10},
                                           {"Movie library: thread 1", 300},
                                           {"Movie library: thread 2", 300},
                                           {"Movie library: thread 3", 300},
                                           {"Movie library: after", 1}};
    EXPECT_EQ(expected, counts);
}

// A badly damaged file could bury the output in the library's messages: after a few, one line
// says the rest are left out. The first error is the movie's damage.
TEST(LibraryLog, AMovieShowsAFewLinesAndKeepsItsFirstError)
{
    s_sLibraryHooked.clear();
    DebugOutputHook pPrevious = SetDebugOutputHook(&CollectLibraryLog);
    LibraryLogSubject movie;
    movie.sName = "D:\\Data\\damaged.wmv";
    {
        LibraryLogScope scope(movie);
        av_log(nullptr, AV_LOG_WARNING, "a warning first\n");
        for (int i = 0; i < 100; ++i)
            av_log(nullptr, AV_LOG_ERROR, "error %d\n", i);
    }
    SetDebugOutputHook(pPrevious);
    std::vector<std::string> lines = HookedLines();
    ASSERT_GT(lines.size(), 5u);
    EXPECT_LE(lines.size(), 40u);
    EXPECT_EQ("Movie D:\\Data\\damaged.wmv: a warning first", lines.front());
    EXPECT_EQ("Movie D:\\Data\\damaged.wmv: further messages of the decoding library are left out", lines.back());
    EXPECT_EQ("error 0", movie.sDamage);
}

// A part left open when a movie's scope ends is ended there, under that movie: it neither waits
// for the next movie's message on the thread nor takes its name. One below a warning is dropped.
TEST(LibraryLog, APartLeftOpenEndsWithItsMoviesScope)
{
    s_sLibraryHooked.clear();
    DebugOutputHook pPrevious = SetDebugOutputHook(&CollectLibraryLog);
    LibraryLogSubject first;
    first.sName = "first.webm";
    LibraryLogSubject second;
    second.sName = "second.avi";
    LibraryLogSubject third;
    third.sName = "third.mp4";
    {
        LibraryLogScope scope(first);
        av_log(nullptr, AV_LOG_ERROR, "half an error");
    }
    {
        LibraryLogScope scope(second);
        av_log(nullptr, AV_LOG_INFO, "half an information");
    }
    {
        LibraryLogScope scope(third);
        av_log(nullptr, AV_LOG_WARNING, "a warning of its own\n");
    }
    SetDebugOutputHook(pPrevious);
    const std::vector<std::string> expected = {"Movie first.webm: half an error",
                                               "Movie third.mp4: a warning of its own"};
    EXPECT_EQ(expected, HookedLines());
    EXPECT_EQ("half an error", first.sDamage);
    EXPECT_EQ("", second.sDamage);
    EXPECT_EQ("", third.sDamage);
}

// A line longer than the output takes is cut and ended: what follows is a line of its own.
TEST(LibraryLog, ALineTooLongIsCutAndEnded)
{
    s_sLibraryHooked.clear();
    DebugOutputHook pPrevious = SetDebugOutputHook(&CollectLibraryLog);
    LibraryLogSubject movie;
    movie.sName = "long.mkv";
    {
        LibraryLogScope scope(movie);
        av_log(nullptr, AV_LOG_WARNING, "%s\n", std::string(3000, 'x').c_str());
        av_log(nullptr, AV_LOG_WARNING, "%s", std::string(700, 'y').c_str());
        av_log(nullptr, AV_LOG_WARNING, "%s", std::string(700, 'z').c_str());
        av_log(nullptr, AV_LOG_WARNING, "the next line\n");
    }
    SetDebugOutputHook(pPrevious);
    const std::vector<std::string> lines = HookedLines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("Movie long.mkv: " + std::string(1023, 'x'), lines[0]);
    EXPECT_EQ("Movie long.mkv: " + std::string(700, 'y') + std::string(324, 'z'), lines[1]);
    EXPECT_EQ("Movie long.mkv: the next line", lines[2]);
}

} // namespace
