/*
 * Checks the colour handling of MovieWriter from both ends: how a "colour" line in a movie text is
 * parsed, and which container accepts the parsed colours when a movie is written. Both tests walk
 * a table of cases, and SCOPED_TRACE names the failing row.
 */
#include "MovieWriter.h"

#include "Support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(MovieWriter, TheColourLineNamesAMatrixAndARange)
{
    struct Case {
        const char* pLine;
        bool bRead;
        MovieWriter::ColourMatrix matrix;
        bool bFullRange;
    };
    // Both words are required and nothing may follow them: the refused rows have an unknown
    // matrix, a missing range and a surplus word. Their last two values are fillers, since a
    // refused line skips those checks.
    const Case cases[] = {
        {"colour bt709 full", true, MovieWriter::ColourMatrix::BT709, true},
        {"colour bt601 limited", true, MovieWriter::ColourMatrix::BT601, false},
        {"colour bt2020 full", false, {}, false},
        {"colour bt709", false, {}, false},
        {"colour bt709 limited studio", false, {}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pLine);
        // A fresh movie for each row keeps bColourGiven from carrying over from an earlier one.
        MovieWriter::Movie movie;
        std::string sError;
        bool bRead = MovieWriter::ParseMovie(std::string(test.pLine) + "\nscene 1 0 0 0 0 0 0 0\n", movie, sError);
        EXPECT_EQ(test.bRead, bRead) << sError;
        if (!bRead) {
            // rfind with position 0 matches only at the start, so the message must begin with the
            // line number.
            EXPECT_EQ(0u, sError.rfind("line 1: \"colour\" does not read", 0)) << sError;
            continue;
        }
        EXPECT_TRUE(movie.bColourGiven);
        EXPECT_EQ(test.matrix, movie.matrix);
        EXPECT_EQ(test.bFullRange, movie.bFullRange);
    }
}

// A WMV file cannot name its colours, and a player takes them from its size: other colours are
// refused there, and written to Matroska.
TEST(MovieWriter, ColoursAWmvFileCannotNameGoToMatroskaOnly)
{
    struct Case {
        uint32_t nWidth, nHeight;
        MovieWriter::ColourMatrix matrix;
        bool bFullRange;
        bool bWmv; // can be written as WMV
    };
    // At 64x48 only limited BT601 passes as WMV, at 1280x720 limited BT709; a mismatch in matrix
    // or range alone is enough for refusal.
    const Case cases[] = {
        {64, 48, MovieWriter::ColourMatrix::BT601, false, true},
        {64, 48, MovieWriter::ColourMatrix::BT709, false, false},
        {64, 48, MovieWriter::ColourMatrix::BT601, true, false},
        {1280, 720, MovieWriter::ColourMatrix::BT709, false, true},
        {1280, 720, MovieWriter::ColourMatrix::BT601, false, false},
    };
    TestSupport::TempDrive drive;
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.nWidth) + (test.matrix == MovieWriter::ColourMatrix::BT709 ? " bt709" : " bt601") +
                     (test.bFullRange ? " full" : " limited"));
        MovieWriter::Movie movie;
        movie.nWidth = test.nWidth;
        movie.nHeight = test.nHeight;
        movie.nSampleRate = 0;
        movie.bColourGiven = true;
        movie.matrix = test.matrix;
        movie.bFullRange = test.bFullRange;
        movie.scenes.push_back({0.1, {200, 40, 40}, {200, 40, 40}, 0});
        std::string sError;
        std::string sWmv = drive.HostFolder() + "/m.wmv";
        EXPECT_EQ(test.bWmv, MovieWriter::WriteMovie(movie, sWmv, sError)) << sError;
        // A refused write must leave no file behind.
        EXPECT_EQ(test.bWmv, std::filesystem::exists(sWmv));
        if (!test.bWmv) {
            EXPECT_NE(std::string::npos, sError.find(".mkv")) << sError;
        }
        std::string sMkv = drive.HostFolder() + "/m.mkv";
        EXPECT_TRUE(MovieWriter::WriteMovie(movie, sMkv, sError)) << sError;
        // The rows share one drive and the same file names, so a leftover m.wmv from row one would
        // fail the exists check in row two. Removing a file that was never written just returns
        // false.
        std::filesystem::remove(sWmv);
        std::filesystem::remove(sMkv);
    }
}

} // namespace
