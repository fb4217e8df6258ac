// The effect-file fuzz target over its seeds, each also cut short and with bytes flipped: none
// of them may crash, leak or trip the sanitizers.
#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);

namespace {

// Damaged files raise the reader's assertions; they must not crash.
void RunInput(const std::string& sBytes)
{
    TestSupport::ExpectAssertions assertions;
    EXPECT_EQ(0, LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(sBytes.data()), sBytes.size()));
}

TEST(EffectFileFuzz, SeedsAndTheirDamagedCopiesRunCleanly)
{
    int nSeeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(EFFECT_FILE_SEEDS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::string sBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        ++nSeeds;
        RunInput(sBytes);
        for (size_t nCut = 0; nCut < sBytes.size(); nCut += 37)
            RunInput(sBytes.substr(0, nCut));
        for (size_t nAt = 0; nAt < sBytes.size(); nAt += 23) {
            std::string sFlipped = sBytes;
            sFlipped[nAt] = static_cast<char>(sFlipped[nAt] ^ 0x5A);
            RunInput(sFlipped);
        }
    }
    EXPECT_LE(2, nSeeds);
}

} // namespace
