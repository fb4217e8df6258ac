// levelwriter SOURCE.obj LEVEL [TEXTURE_FOLDER...]: writes the level file of the source, one part
// per object; texture images are looked for beside the OBJ file, then in the folders in their order.
// What the OBJ reader warns of is printed, and the level written all the same.
#include "LevelWriter.h"

#include "Platform/System/SizeLimitSignal.h"

#include <cstdio>

int main(int nArgs, char** ppArgs)
{
    Platform::KeepSizeLimitFromKilling();
    if (nArgs < 3) {
        std::fprintf(stderr, "usage: levelwriter SOURCE.obj LEVEL [TEXTURE_FOLDER...]\n");
        return 2;
    }
    std::vector<std::string> warnings;
    std::string sError;
    const bool bWritten =
        WriteLevelFile(ppArgs[1], ppArgs[2], std::vector<std::string>(ppArgs + 3, ppArgs + nArgs), warnings, sError);
    for (const std::string& sWarning : warnings)
        std::fprintf(stderr, "%s\n", sWarning.c_str());
    if (!bWritten) {
        std::fprintf(stderr, "%s\n", sError.c_str());
        return 1;
    }
    return 0;
}
