// Runs the kit stream fuzz target over the seeds it is given (the sample clumps as the writer
// writes them) and over every single-byte damage of one seed: none may crash or leak.
#include "ClumpWriter.h"
#include "SampleClump.h"

#include <gtest/gtest.h>

extern "C" int KitStreamFuzzOneInput(const uint8_t* pData, size_t nSize);

namespace {

std::vector<std::vector<uint8_t>> Seeds()
{
    RpClump* pClump = CreateSampleClump();
    std::vector<std::vector<uint8_t>> seeds;
    for (uint32_t nVersion : {0x33000u, 0x34000u, rwLIBRARYCURRENTVERSION})
        for (bool bGeometryList : {true, false}) {
            ChunkWriter writer(nVersion);
            WriteClump(writer, pClump, {.bGeometryList = bGeometryList});
            seeds.push_back(writer.Data());
        }
    RpClumpDestroy(pClump);
    return seeds;
}

TEST(KitStreamFuzz, SeedsAndDamagedSeedsReadWithoutHarm)
{
    const std::vector<std::vector<uint8_t>> seeds = Seeds();
    for (const std::vector<uint8_t>& seed : seeds)
        EXPECT_EQ(0, KitStreamFuzzOneInput(seed.data(), seed.size()));
    std::vector<uint8_t> damaged = seeds.back();
    for (size_t i = 0; i < damaged.size(); ++i)
        for (uint8_t nValue : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}}) {
            const uint8_t nKept = damaged[i];
            damaged[i] = nValue;
            KitStreamFuzzOneInput(damaged.data(), damaged.size());
            damaged[i] = nKept;
        }
}

} // namespace
