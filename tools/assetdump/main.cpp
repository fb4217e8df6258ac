// assetdump FILE...: prints the structure of the game's binary files, read with the game's own
// readers; exits 1 at the first file that does not read cleanly.
#include "AssetDump.h"
#include "CurveDump.h"

#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwEngine.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

bool HasExtension(std::string_view sPath, std::string_view sExtension)
{
    return sPath.size() >= sExtension.size() && sPath.substr(sPath.size() - sExtension.size()) == sExtension;
}

// Curve and spline files are raw records, not kit streams: their extension tells them apart.
int DumpFile(const char* pPath)
{
    bool (*pDumpRecords)(const char*, std::FILE*, std::string&) = nullptr;
    if (HasExtension(pPath, ".curve"))
        pDumpRecords = DumpCurveFile;
    else if (HasExtension(pPath, ".hsv3") || HasExtension(pPath, ".tcbf"))
        pDumpRecords = DumpSplineFile;
    if (pDumpRecords == nullptr)
        return DumpAsset(pPath, stdout, stderr);

    std::string sError;
    if (pDumpRecords(pPath, stdout, sError))
        return 0;
    std::fprintf(stderr, "%s: %s\n", pPath, sError.c_str());
    return 1;
}

} // namespace

int main(int nArgs, char** ppArgs)
{
    if (nArgs < 2) {
        std::fprintf(stderr, "usage: assetdump FILE...\n");
        return 2;
    }
    // Models carry hierarchies, skins and user data: the readers of those plug-ins join the kit.
    if (!RwEngineInit(nullptr, 0, 0) || !RpUserDataPluginAttach() || !RpSkinPluginAttach() || !RpHAnimPluginAttach()) {
        std::fprintf(stderr, "assetdump: the graphics kit does not start\n");
        return 1;
    }
    int nResult = 0;
    for (int i = 1; i < nArgs && nResult == 0; ++i)
        nResult = DumpFile(ppArgs[i]);
    RwEngineTerm();
    return nResult;
}
