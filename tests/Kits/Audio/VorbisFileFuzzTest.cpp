// The Ogg Vorbis reader's fuzz target, run here over sound files and damaged copies of them:
// whatever the bytes, the reader answers without a crash, a leak or a sanitizer report.
#include "OggWriter.h"

#include "Platform/Files/Drive.h"
#include "Support/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" int VorbisFileFuzzOneInput(const uint8_t* pData, size_t nSize);

namespace {

int Feed(const std::string& sBytes)
{
    return VorbisFileFuzzOneInput(reinterpret_cast<const uint8_t*>(sBytes.data()), sBytes.size());
}

TEST(VorbisFileFuzz, SoundFilesAndDamagedCopiesAreReadSafely)
{
    const std::string sDrive = Platform::GetDriveFolder();
    TestSupport::DebugOutputCapture output; // the reader's refusals
    const std::vector<std::string> seeds = {
        SoundTools::EncodeOggVorbis(SoundTools::SineFrames(1, 8000, 800, 440.0, 0.5), 1, 8000),
        SoundTools::EncodeOggVorbis(SoundTools::NoiseFrames(2, 4000), 2, 22050),
    };
    for (const std::string& sSeed : seeds) {
        EXPECT_EQ(Feed(sSeed), 0);
        for (size_t nCut = 0; nCut < sSeed.size(); nCut += 97)
            EXPECT_EQ(Feed(sSeed.substr(0, nCut)), 0) << "cut at " << nCut;
        for (size_t nAt = 0; nAt < sSeed.size(); nAt += 61) {
            std::string sDamaged = sSeed;
            sDamaged[nAt] = static_cast<char>(sDamaged[nAt] ^ 0x5A);
            EXPECT_EQ(Feed(sDamaged), 0) << "byte " << nAt;
        }
        EXPECT_EQ(Feed(sSeed + sSeed), 0);
    }
    EXPECT_EQ(Feed(""), 0);
    EXPECT_EQ(Feed(std::string(5000, '\xFF')), 0);
    EXPECT_EQ(Feed("OggS" + std::string(100, '\0')), 0);
    Platform::SetDriveFolder(sDrive);
}

} // namespace
