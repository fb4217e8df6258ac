#pragma once
// The demo data as the build writes it, for the tests that play the demo level: copied into a
// test's own data drive, and its application and game packages loaded (the level package with
// the game level), as the game state loads them.
#include "Support/DataDrive.h"
#include "TAV/Xml/XmlArchive.h"

#include <filesystem>

namespace TestSupport {

inline void CopyDemoData(const DataDrive& drive)
{
    const std::filesystem::path copy = std::filesystem::path(drive.HostFolder()) / "Data";
    std::filesystem::copy(std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data", copy,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

inline void LoadDemoPackages()
{
    for (const char* pPackage : {"Data\\_packages\\_Application_Xbox.xmp", "Data\\_packages\\_Game.xmp"}) {
        TXmlArchive archive;
        archive.LoadFromFile(pPackage, ELoadMode::LOAD_AUTO);
    }
}

} // namespace TestSupport
