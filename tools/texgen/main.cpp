// texgen RECIPE TEXTURE.png|TEXTURE.bmp: paints the texture recipe and writes it as a PNG or BMP file.
#include "TextureRecipe.h"

#include "Platform/System/SizeLimitSignal.h"

#include <cstdio>

int main(int nArgs, char** ppArgs)
{
    Platform::KeepSizeLimitFromKilling();
    if (nArgs != 3) {
        std::fprintf(stderr, "usage: texgen RECIPE TEXTURE.png|TEXTURE.bmp\n");
        return 2;
    }
    std::string sError;
    if (!WriteRecipeTexture(ppArgs[1], ppArgs[2], sError)) {
        std::fprintf(stderr, "%s\n", sError.c_str());
        return 1;
    }
    return 0;
}
