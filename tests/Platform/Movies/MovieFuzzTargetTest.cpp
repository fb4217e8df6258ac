// The movie reader's fuzz target over its seeds and damaged forms of them, as the fuzz run's first
// pass feeds them: none may crash or leak.
#include "Platform/Movies/TestMovies.h"
#include "Support/TempDrive.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <utility>

// Each row's seed text is parsed into a movie, written as a container on a temporary drive and
// read back as bytes. The entry point declared here then takes those bytes whole, cut short and
// with bytes inverted, and must return 0 each time.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);

namespace {

TEST(MovieFuzzTarget, SeedsAndTheirDamagedFormsRunThrough)
{
    struct Seed {
        const char* pSource;
        const char* pMovie;
        bool bUnknownMatrix; // the colour matrix set to a number the library has no name for
    };
    for (const auto& [pSource, pMovie, bUnknownMatrix] :
         {Seed{"MovieSeed.movie", "Tiny.wmv", false}, Seed{"MovieSeedNarrow.movie", "Narrow.wmv", false},
          Seed{"MovieSeedColour.movie", "TinyColour.mkv", false},
          Seed{"MovieSeedColour.movie", "UnknownMatrix.mkv", true}, Seed{"MovieSeedTurn.movie", "Turned.mp4", false},
          Seed{"MovieSeedStill.movie", "Still.mp4", false}}) {
        SCOPED_TRACE(pMovie);
        std::ifstream in(std::string(DRAVELIN_SOURCE_DIR) + "/fuzz/" + pSource);
        std::stringstream text;
        text << in.rdbuf();
        MovieWriter::Movie movie;
        std::string sError;
        ASSERT_TRUE(MovieWriter::ParseMovie(text.str(), movie, sError)) << sError;
        TestSupport::TempDrive drive;
        std::string sPath = drive.HostFolder() + "/" + pMovie;
        TestMovies::Write(movie, sPath);
        std::vector<uint8_t> seed = TestMovies::ReadBytes(sPath);
        // A failed assertion inside Write returns only from Write, so a movie that was not written
        // shows up here as no bytes. It also keeps seed.size() - 1 below from wrapping round.
        ASSERT_FALSE(seed.empty());
        // The number is changed in the written bytes, so the cuts and inversions below carry it
        // too.
        if (bUnknownMatrix) {
            ASSERT_TRUE(MovieWriter::SetMatroskaMatrixNumber(seed, 254));
        }

        EXPECT_EQ(0, LLVMFuzzerTestOneInput(seed.data(), seed.size()));
        for (size_t nCut : {size_t{0}, size_t{16}, size_t{100}, seed.size() / 2, seed.size() - 1})
            EXPECT_EQ(0, LLVMFuzzerTestOneInput(seed.data(), nCut));
        // Each stride damages a fresh copy, always from byte 0: a stride of 499 inverts bytes 0,
        // 499, 998 and so on.
        for (size_t nStride : {size_t{7}, size_t{61}, size_t{499}}) {
            std::vector<uint8_t> damaged = seed;
            for (size_t i = 0; i < damaged.size(); i += nStride)
                damaged[i] = static_cast<uint8_t>(~damaged[i]);
            EXPECT_EQ(0, LLVMFuzzerTestOneInput(damaged.data(), damaged.size()));
        }
    }
}

} // namespace
