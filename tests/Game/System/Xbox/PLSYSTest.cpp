/*
 * Runs PLSysGetDataPath over a table of path spellings and expects each back under D:\Data\,
 * whether it came relative, already prefixed or empty.
 */
#include "Game/System/Xbox/PLSYS.h"

#include <gtest/gtest.h>

namespace {

TEST(PLSysGetDataPath, PrefixesTheDataFolderOnce)
{
    struct PathCase {
        const char* pName;
        const char* pPath;
    };
    // The prefix counts as present only in its exact spelling: the lower-case d:\data and the
    // forward-slash D:/Data are taken for relative paths and prefixed again.
    const PathCase aCases[] = {
        {"./shaders/base.shd", "D:\\Data\\shaders\\base.shd"},
        {"D:\\Data\\shaders\\base.shd", "D:\\Data\\shaders\\base.shd"},
        {"shaders/base.shd", "D:\\Data\\shaders\\base.shd"},
        {"\\x.dds", "D:\\Data\\x.dds"},
        // Each leading character goes once, in the order '.', '/', '\', ':'.
        {"./\\:x", "D:\\Data\\x"},
        {"..\\x", "D:\\Data\\.\\x"},
        {"//x", "D:\\Data\\\\x"},
        {":./x", "D:\\Data\\.\\x"},
        {"d:\\data\\x", "D:\\Data\\d:\\data\\x"},
        {"D:/Data/x", "D:\\Data\\D:\\Data\\x"},
        {"", "D:\\Data\\"},
    };
    for (const PathCase& test : aCases) {
        SCOPED_TRACE(test.pName);
        EXPECT_EQ(test.pPath, PLSysGetDataPath(test.pName));
    }
}

} // namespace
