#include "PackageTool.h"

#include "HostFileStream.h"

#include "Game/Main/Actors/GameData.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/StaticLevelData.h"
#include "Game/Main/Application/AppStateGame.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/GameMain.h"
#include "Kits/RenderWare/RwString.h"
#include "Platform/Display/Display.h"
#include "Platform/Files/Drive.h"
#include "Platform/System/Session.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/PathResolver.h"
#include "TAV/Design/BooleanProperty.h"
#include "TAV/Design/IdProperty.h"
#include "TAV/Xml/XmlArchive.h"
#include "TAV/Xml/XmlAttribute.h"
#include "TAV/Xml/XmlDocument.h"
#include "TAV/Xml/XmlElement.h"
#include "TAV/Xml/XmlNameTable.h"
#include "TAV/Xml/XmlWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool IsHostFile(const std::string& sHostPath)
{
    struct stat info{};
    return stat(sHostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The host file of a data path; empty when the drive holds no such file.
std::string HostFileOfDataPath(const char* pPath)
{
    std::string sHostPath;
    std::string sError;
    return Platform::MapDrivePath(pPath, sHostPath, sError) && IsHostFile(sHostPath) ? sHostPath : std::string();
}

// The data path of a host file inside the drive folder ("drive/Data/x.xmp" gives "Data\x.xmp");
// empty for one outside it.
std::string DataPathOfHostFile(const char* pHostPath)
{
    std::error_code fileError;
    std::error_code driveError;
    const std::filesystem::path file = std::filesystem::canonical(pHostPath, fileError);
    const std::filesystem::path drive = std::filesystem::canonical(Platform::GetDriveFolder(), driveError);
    if (fileError || driveError)
        return {};
    const std::filesystem::path inside = file.lexically_relative(drive);
    if (inside.empty() || *inside.begin() == "..")
        return {};
    std::string sDataPath = inside.generic_string();
    std::replace(sDataPath.begin(), sDataPath.end(), '/', '\\');
    return sDataPath;
}

// One file however it is named: a drive path in any case or with either separator, or a host path.
bool IsSameFile(const std::string& sHostPath, const std::string& sOtherHostPath)
{
    struct stat info{};
    struct stat otherInfo{};
    return stat(sHostPath.c_str(), &info) == 0 && stat(sOtherHostPath.c_str(), &otherInfo) == 0 &&
           info.st_dev == otherInfo.st_dev && info.st_ino == otherInfo.st_ino;
}

// The game level loads the package of the level to play while it initialises, inside the game
// package's load, as in the game. Loaded a second time, a level's package would replace the
// instances that the game level has taken up.
bool IsLoadedByTheGameLevel(const std::string& sHostPath)
{
    const TApplication* pApplication = TApplication::GetSingleton();
    TGameData* pGameData = pApplication != nullptr ? pApplication->GetGameData() : nullptr;
    if (TGameLevel::GetCurrent() == nullptr || pGameData == nullptr)
        return false;
    const TStaticLevelData* pLevel = pGameData->GetLevelToPlay();
    return pLevel != nullptr && IsSameFile(sHostPath, HostFileOfDataPath(pLevel->GetFilename()));
}

// The game state that the application package made; NULL when it made none.
TAppStateGame* FindGameState()
{
    TAppStateGame* pGameState = nullptr;
    TAppStateGame::GetFactory()->ForEachInstance(
        INSTANCE_LISTS_ALL, ALL_CONTEXTS,
        [](TInstance* pInstance, void* pFound) { *static_cast<TAppStateGame**>(pFound) = Cast<TAppStateGame>(pInstance); },
        &pGameState);
    return pGameState;
}

// Whether the game loads on after the package, by the game's own tests, which say what the game
// says where it stops: it runs nothing without the application of the application package, and
// plays no level without the game level of the game package. Any other package, and the game
// package loaded without an application, leave the loads going.
bool GameGoesOnAfter(const std::string& sHostPath)
{
    // A level package that cannot be read, loaded by the game level, ends the game.
    if (const TApplication* pApplication = TApplication::GetSingleton();
        pApplication != nullptr && pApplication->HasUnreadablePackage())
        return false;
    if (IsSameFile(sHostPath, HostFileOfDataPath(APPLICATION_PACKAGE_PATH)))
        return FindTheApplication() != nullptr;
    TAppStateGame* pGameState = FindGameState();
    if (pGameState != nullptr && IsSameFile(sHostPath, HostFileOfDataPath(TAppStateGame::GAME_PACKAGE_PATH)))
        return pGameState->GameLevel() != nullptr;
    return true;
}

// A host file read without a word about what is wrong with it: the load that follows says it.
class TQuietHostFile final : public THostFileStream {
public:
    explicit TQuietHostFile(const std::string& sHostPath) : THostFileStream(sHostPath.c_str(), "rb") {}
    bool Error(const char*) override { return false; }
};

// Each instance of a saved object that the game made as it ran (its ID is one the run gave,
// "$80000006") is named at its line: another run's instance may have that ID, or none, so it
// cannot be read back over the instance it was saved from. False, before anything is loaded, for
// a document of such instances; any other file passes, and so does one that does not read.
bool CanReadBackSavedObjects(const std::string& sHostPath, const std::string& sFileName)
{
    if (sHostPath.empty())
        return true;
    TXmlDocument document;
    TQuietHostFile stream(sHostPath);
    if (!stream.IsOpen() || !document.Parse(&stream) || document.GetRootElement() == nullptr)
        return true;
    const TXmlElement* pRoot = document.GetRootElement();
    TXmlNameTable& names = document.GetNameTable();
    const TXmlAttribute* pPartial = pRoot->FindAttribute(names.Intern("Partial"));
    bool bPartial = false;
    const char* pEnd = nullptr;
    if (pPartial == nullptr || !ParseBoolean(pPartial->GetValue().c_str(), bPartial, &pEnd) || !bPartial)
        return true;
    bool bReadable = true;
    for (int iChild = 0; iChild < pRoot->GetChildCount(); ++iChild) {
        const TXmlNode* pNode = pRoot->GetChild(iChild);
        if (pNode->GetNodeType() != EXmlNodeType::XML_NODE_ELEMENT)
            continue;
        const auto* pElement = static_cast<const TXmlElement*>(pNode);
        const TXmlAttribute* pId = pElement->FindAttribute(names.Intern("ID"));
        uint32_t nId = 0;
        if (pId == nullptr || !ParseId(pId->GetValue().c_str(), nId, &pEnd) || !TInstance::IsUnnamedId(nId))
            continue;
        DebugPrint("%s (%" PRIu32 "): %s: a %s that the game made as it ran, in no package: a saved object of it "
                   "cannot be read back over it; the file is not loaded\n",
                   sFileName.c_str(), pElement->GetLine(), pId->GetValue().c_str(), pElement->GetName()->c_str());
        bReadable = false;
    }
    return bReadable;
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

bool TPackageTool::Load(const char* pPath)
{
    // A host file inside the drive folder is the data file it is there, and messages name it so.
    const bool bHostFile = HostFileOfDataPath(pPath).empty() && IsHostFile(pPath);
    const std::string sDataPath = bHostFile ? DataPathOfHostFile(pPath) : std::string(pPath);
    const std::string sHostPath = bHostFile ? std::string(pPath) : HostFileOfDataPath(pPath);
    if (IsLoadedByTheGameLevel(sHostPath))
        return true;
    // The file as the game's lines name it.
    const std::string sFileName = sDataPath.empty() ? std::string(pPath) : std::string(GetDataPath(sDataPath.c_str()));
    if (!CanReadBackSavedObjects(sHostPath, sFileName))
        return true;
    // The game uses its packages whole or not at all, and so does the tool every file.
    TXmlArchive archive;
    archive.ReadAsFromAnotherRun();
    bool bRead = false;
    if (!sDataPath.empty()) {
        bRead = archive.LoadWholeFile(GetDataPath(sDataPath.c_str()), ELoadMode::LOAD_ONTO);
    } else {
        THostFileStream stream(pPath, "rb");
        bRead = stream.IsOpen() && archive.LoadWhole(&stream, ELoadMode::LOAD_ONTO);
    }
    for (int i = 0; i < archive.GetSearchPathCount(); ++i)
        if (std::find(m_SearchPaths.begin(), m_SearchPaths.end(), archive.GetSearchPath(i)) == m_SearchPaths.end())
            m_SearchPaths.emplace_back(archive.GetSearchPath(i));
    // Instances that the load let go die before anything is written.
    TerminateGarbage();
    // An interrupted load ends the loads as it ends the game.
    return bRead && !Platform::SessionInterrupted() && GameGoesOnAfter(sHostPath);
}

void TPackageTool::Save(IOutputStream* pStream, EArchiveKind eKind)
{
    TXmlWriter writer(pStream);
    TXmlArchiveWriter archiveWriter;
    if (eKind == EArchiveKind::ARCHIVE_DOCUMENT) {
        archiveWriter.Save(&writer, eKind, ALL_CONTEXTS, nullptr);
        return;
    }
    // A package replaces, when it loads, the contexts its mask names: those of its instances.
    TContextMask nContexts = 0;
    ForEachInstance(
        INSTANCE_LISTS_ALL, ALL_CONTEXTS,
        [](TInstance* pInstance, void* pMask) { *static_cast<TContextMask*>(pMask) |= 1u << (pInstance->GetContext() & 31); },
        &nContexts);
    archiveWriter.KeepSourceForm(m_SearchPaths);
    archiveWriter.Save(&writer, eKind, nContexts, nullptr);
}
