// assetdump FILE...: prints what the game reads in each of its files (models, textures, images,
// sounds, movies ...), read with the game's own readers; exits 1 at the first file that does not
// read cleanly or is none of the game's.
#include "AssetDump.h"

#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwEngine.h"
#include "Platform/System/SizeLimitSignal.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* HELP =
    "usage: assetdump FILE...\n"
    "Prints what the game reads in each file, read with the game's own readers; the kind of a file\n"
    "is told by its contents:\n"
    "  models, animations, texture dictionaries and levels (kit streams): the chunk tree and what\n"
    "    the readers read;\n"
    "  curve and spline files (.curve, .hsv3, .tcbf): their knots;\n"
    "  DDS textures: size, format, mip levels and faces;\n"
    "  BMP, TGA, JPG and PNG images: size and pixel format (bits, palette, compression);\n"
    "  Ogg Vorbis sounds: rate, channels and length;\n"
    "  movies (WMV, and whatever the movie decoder opens: WebM, MP4, Ogg video ...): container,\n"
    "    codecs, pictures, size, rate and length, and the sound's rate and channels.\n"
    "Exits 0 when every file reads cleanly; 1 with \"FILE: message\" at the first file that does\n"
    "not, or that is not a file the game reads.\n";

} // namespace

int main(int nArgs, char** ppArgs)
{
    Platform::KeepSizeLimitFromKilling();
    // Output sent to a file or a pipe is kept in blocks, which its errors would cut in the middle
    // of a line where both go to one place (2>&1): each line goes out whole, before any error.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    if (nArgs == 2 && (std::strcmp(ppArgs[1], "--help") == 0 || std::strcmp(ppArgs[1], "-h") == 0)) {
        std::fputs(HELP, stdout);
        return 0;
    }
    if (nArgs < 2) {
        std::fputs(HELP, stderr);
        return 2;
    }
    // Models carry hierarchies, skins and user data: the readers of those plug-ins join the kit.
    if (!RwEngineInit(nullptr, 0, 0) || !RpUserDataPluginAttach() || !RpSkinPluginAttach() || !RpHAnimPluginAttach()) {
        std::fprintf(stderr, "assetdump: the graphics kit does not start\n");
        return 1;
    }
    int nResult = 0;
    for (int i = 1; i < nArgs && nResult == 0; ++i)
        nResult = DumpAsset(ppArgs[i], stdout, stderr);
    RwEngineTerm();
    return nResult;
}
