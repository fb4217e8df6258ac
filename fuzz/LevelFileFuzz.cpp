// Fuzz target of the level reader: the input is a level file, loaded by a level into a scene
// root's world as the game loads it; segments are then cast through whatever parts it read, and
// the level dies with them. No input may crash or leak.
#include "FuzzWorld.h"

#include "Game/Engine/ActorSystem/Level.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Platform/Files/Drive.h"
#include "TAV/Core/Garbage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void Quiet(RwDebugType, const char*) {}

std::string g_sFolder;
std::string g_sLevelFile;

void RemoveFolder() { std::filesystem::remove_all(g_sFolder); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::InitializeWorld();
    char folder[] = "/tmp/dravelin-level-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        std::abort();
    g_sFolder = folder;
    std::atexit(RemoveFolder);
    Platform::SetDriveFolder(g_sFolder);
    g_sLevelFile = g_sFolder + "/Level.zel";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::FILE* pFile = std::fopen(g_sLevelFile.c_str(), "wb");
    if (pFile == nullptr)
        return 0;
    const bool bWritten = std::fwrite(pData, 1, nSize, pFile) == nSize;
    if (std::fclose(pFile) != 0 || !bWritten)
        return 0;
    RwDebugSetHandler(&Quiet);
    Fuzz::TWorld world;
    auto* pRoot = static_cast<TSceneRoot*>(TSceneRoot::GetFactory()->CreateInstance(0));
    auto* pLevel = static_cast<TLevel*>(TLevel::GetFactory()->CreateInstance(0));
    pRoot->Initialize(false);
    pLevel->SetSceneRoot(pRoot);
    pLevel->Initialize(false);
    pLevel->Load("D:\\Level.zel");
    const RwV3d aPoints[] = {{-100, 50, -100}, {100, -50, 100}, {0, 0, 0}, {3, -7, 40}};
    for (const RwV3d& a : aPoints)
        for (const RwV3d& b : aPoints) {
            TLevelCollisionInfo info;
            info.p3Start = {a.x, a.y, a.z};
            info.p3End = {b.x, b.y, b.z};
            TLevel::IntersectSegment(pLevel->GetParts(), info);
        }
    MarkAsGarbage(pLevel);
    TerminateGarbage();
    MarkAsGarbage(pRoot);
    return 0;
}
