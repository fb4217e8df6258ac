/*
 * Writes, reads and probes files through paths on drive D:, ignoring letter case and accepting
 * either slash. Directories do not count as existing files, and paths on other drives or climbing
 * out with two dots are refused.
 */
#include "Kits/RenderWare/RwFile.h"

#include "Support/TempDrive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(RwFile, WritesAndReadsThroughTheDataDrive)
{
    TestSupport::TempDrive drive;
    // This puts the directory in place, so that the write below must find it under a differently
    // cased path.
    drive.WriteFile("Data/Levels/keep.txt", "");

    FILE* pOut = rwfopen("D:\\data\\levels\\Level1.bin", "wb");
    ASSERT_NE(nullptr, pOut);
    const char sData[] = {'Z', 'E', 'L', '\0', '\x01'};
    EXPECT_EQ(5u, rwfwrite(sData, 1, sizeof(sData), pOut));
    EXPECT_EQ(0, rwfflush(pOut));
    EXPECT_EQ(0, rwfclose(pOut));
    EXPECT_EQ(std::string(sData, sizeof(sData)), drive.ReadFile("Data/Levels/Level1.bin"));

    EXPECT_TRUE(rwfexist("D:\\DATA\\LEVELS\\LEVEL1.BIN"));
    EXPECT_FALSE(rwfexist("D:\\Data\\Levels"));
    EXPECT_FALSE(rwfexist("D:\\Data\\Levels\\Level2.bin"));

    FILE* pIn = rwfopen("d:/data/levels/level1.bin", "rb");
    ASSERT_NE(nullptr, pIn);
    char sRead[8] = {};
    // Eight items of one byte are requested and five come back, the short count that marks the end
    // of the file.
    EXPECT_EQ(5u, rwfread(sRead, 1, sizeof(sRead), pIn));
    EXPECT_EQ(0, std::memcmp(sData, sRead, sizeof(sData)));
    EXPECT_EQ(0, rwfclose(pIn));
}

TEST(RwFile, RefusesPathsOffTheDataDrive)
{
    TestSupport::TempDrive drive;
    drive.WriteFile("Data/x.txt", "x");
    for (const char* pPath : {"C:\\Data\\x.txt", "D:\\Data\\..\\..\\x.txt", "/etc/passwd"}) {
        SCOPED_TRACE(pPath);
        EXPECT_EQ(nullptr, rwfopen(pPath, "rb"));
        EXPECT_FALSE(rwfexist(pPath));
    }
}

} // namespace
