// modelwriter SOURCE.obj MODEL.dff IMAGE_FOLDER [TEXTURE_FOLDER...]: writes the model, and each of
// its textures as the BMP image NAME.bmp in the image folder (the game finds a model's textures by
// name there: give the drive's Data/Game/Enemies/Textures or Data/Game/HUD/Textures). Texture
// images are looked for beside the OBJ file, then in the texture folders in their order. What the
// OBJ reader and the writer warn of is printed, and the model written all the same.
#include "ModelWriter.h"

#include "Platform/System/SizeLimitSignal.h"

#include <cstdio>
#include <filesystem>

int main(int nArgs, char** ppArgs)
{
    Platform::KeepSizeLimitFromKilling();
    if (nArgs < 4) {
        std::fprintf(stderr, "usage: modelwriter SOURCE.obj MODEL.dff IMAGE_FOLDER [TEXTURE_FOLDER...]\n");
        return 2;
    }
    // The game reads no texture dictionary beside a model; a designer used to one learns where the
    // images go instead.
    if (std::filesystem::path(ppArgs[3]).extension() == ".txd") {
        std::fprintf(stderr,
                     "modelwriter: %s: the game reads no texture dictionary of a model; it finds the model's "
                     "textures by name as BMP images in the drive's Data/Game/Enemies/Textures or "
                     "Data/Game/HUD/Textures: give that folder instead\n",
                     ppArgs[3]);
        return 2;
    }
    const ModelFiles files{ppArgs[1], ppArgs[2], ppArgs[3], std::vector<std::string>(ppArgs + 4, ppArgs + nArgs)};
    std::vector<std::string> warnings;
    std::string sError;
    const bool bWritten = WriteModelFiles(files, warnings, sError);
    for (const std::string& sWarning : warnings)
        std::fprintf(stderr, "%s\n", sWarning.c_str());
    if (!bWritten) {
        std::fprintf(stderr, "%s\n", sError.c_str());
        return 1;
    }
    return 0;
}
