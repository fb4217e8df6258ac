/*
 * Builds data paths on the console's D: drive; its open and close calls do nothing.
 */
#include "Game/System/Xbox/PLSYS.h"

#include <algorithm>
#include <cstring>

void PLSysOpen() {}

void PLSysClose() {}

std::string PLSysGetDataPath(const char* pName)
{
    constexpr const char* DATA_FOLDER = "D:\\Data\\";
    // "./Maps/a.txt" loses "." and then "/", and comes out as "D:\Data\Maps\a.txt".
    for (char cLeading : {'.', '/', '\\', ':'})
        if (*pName == cLeading)
            ++pName;
    std::string sPath = std::strncmp(pName, DATA_FOLDER, std::strlen(DATA_FOLDER)) == 0 ? "" : DATA_FOLDER;
    sPath += pName;
    std::replace(sPath.begin(), sPath.end(), '/', '\\');
    return sPath;
}
