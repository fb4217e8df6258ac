// modelwriter SOURCE.obj MODEL.dff DICTIONARY.txd [TEXTURE_FOLDER...]: writes the model and the
// dictionary of its textures; texture images are looked for beside the OBJ file, then in the
// folders in their order.
#include "ModelWriter.h"

#include <cstdio>

int main(int nArgs, char** ppArgs)
{
    if (nArgs < 4) {
        std::fprintf(stderr, "usage: modelwriter SOURCE.obj MODEL.dff DICTIONARY.txd [TEXTURE_FOLDER...]\n");
        return 2;
    }
    std::string sError;
    if (!WriteModelFiles(ppArgs[1], ppArgs[2], ppArgs[3], std::vector<std::string>(ppArgs + 4, ppArgs + nArgs),
                         sError)) {
        std::fprintf(stderr, "%s\n", sError.c_str());
        return 1;
    }
    return 0;
}
