// assetdump FILE...: prints the structure of the game's binary files, read with the game's own
// readers; exits 1 at the first file that does not read cleanly.
#include "AssetDump.h"

#include <cstdio>

int main(int nArgs, char** ppArgs)
{
    if (nArgs < 2) {
        std::fprintf(stderr, "usage: assetdump FILE...\n");
        return 2;
    }
    for (int i = 1; i < nArgs; ++i)
        if (DumpAsset(ppArgs[i], stdout, stderr) != 0)
            return 1;
    return 0;
}
