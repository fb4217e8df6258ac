#include "PackageTool.h"

#include "HostFileStream.h"

#include "Game/Main/Actors/GameData.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/StaticLevelData.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/GameMain.h"
#include "Kits/RenderWare/RwString.h"
#include "Platform/Display/Display.h"
#include "Platform/Files/Drive.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/PathResolver.h"
#include "TAV/Xml/XmlArchive.h"
#include "TAV/Xml/XmlWriter.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

bool IsHostFile(const std::string& sHostPath)
{
    struct stat info{};
    return stat(sHostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDriveFile(const char* pPath)
{
    std::string sHostPath;
    std::string sError;
    return Platform::MapDrivePath(pPath, sHostPath, sError) && IsHostFile(sHostPath);
}

// The game level loads the package of the level to play while it initialises, inside the game
// package's load, as in the game. Loaded a second time, a level's package would replace the
// instances that the game level has taken up.
bool IsLoadedByTheGameLevel(const std::string& sDataPath)
{
    const TApplication* pApplication = TApplication::GetSingleton();
    TGameData* pGameData = pApplication != nullptr ? pApplication->GetGameData() : nullptr;
    if (TGameLevel::GetCurrent() == nullptr || pGameData == nullptr)
        return false;
    const TStaticLevelData* pLevel = pGameData->GetLevelToPlay();
    return pLevel != nullptr && rwstricmp(sDataPath.c_str(), GetDataPath(pLevel->GetFilename())) == 0;
}

} // namespace

TPackageTool::TPackageTool(const char* pDriveFolder)
{
    if (*pDriveFolder != '\0')
        Platform::SetDriveFolder(pDriveFolder);
    // The tool shows nothing and plays nothing: the packages' models and textures go to an
    // offscreen device, their sounds to a device that plays nowhere.
    Platform::SetDisplaySettings({.bHeadless = true, .bPaceFrames = false});
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    GameOpen();
}

TPackageTool::~TPackageTool()
{
    TerminateGarbage();
    GameClose();
}

void TPackageTool::Load(const char* pPath)
{
    TXmlArchive archive;
    if (IsDriveFile(pPath) || !IsHostFile(pPath)) {
        const std::string sDataPath = GetDataPath(pPath);
        if (IsLoadedByTheGameLevel(sDataPath))
            return;
        archive.LoadFromFile(sDataPath.c_str(), ELoadMode::LOAD_AUTO);
    } else {
        THostFileStream stream(pPath, "rb");
        if (stream.IsOpen())
            archive.Load(&stream, ELoadMode::LOAD_AUTO);
    }
    // Instances that the load let go die before anything is written.
    TerminateGarbage();
}

void TPackageTool::Save(IOutputStream* pStream, EArchiveKind eKind)
{
    TXmlWriter writer(pStream);
    TXmlArchiveWriter archiveWriter;
    archiveWriter.Save(&writer, eKind, ALL_CONTEXTS, nullptr);
}
