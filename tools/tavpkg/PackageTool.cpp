#include "PackageTool.h"

#include "HostFileStream.h"

#include "Kits/RenderWare/RpHAnimKeyFrame.h"
#include "Kits/RenderWare/RtAnim.h"
#include "Platform/Files/Drive.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/GlobalInstance.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Xml/XmlArchive.h"
#include "TAV/Xml/XmlWriter.h"

#include <sys/stat.h>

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

} // namespace

TPackageTool::TPackageTool(const char* pDriveFolder)
{
    if (*pDriveFolder != '\0')
        Platform::SetDriveFolder(pDriveFolder);
    SetPathResolver(&m_Resolver);
    // Animation assets read the game's animation files, whose keyframes are the animation
    // hierarchy's, as the game's graphics set-up registers them.
    if (RtAnimGetInterpInfo(rpHANIMSTDKEYFRAMETYPEID) == nullptr)
        RtAnimRegisterInterpolationScheme(&RpHAnimKeyFrameSchemeInfo());
    CreateAllFactories();
    CreateGlobalInstances(ALL_CONTEXTS, 0);
    InitializeGlobalInstances(ALL_CONTEXTS, false);
}

TPackageTool::~TPackageTool()
{
    TerminateGarbage();
    DestroyInstances(ALL_CONTEXTS);
    TerminateAllFactories();
    SetPathResolver(nullptr);
}

void TPackageTool::Load(const char* pPath)
{
    TXmlArchive archive;
    if (IsDriveFile(pPath) || !IsHostFile(pPath)) {
        archive.LoadFromFile(GetDataPath(pPath), ELoadMode::LOAD_AUTO);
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
