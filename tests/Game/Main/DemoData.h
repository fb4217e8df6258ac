#pragma once
// The demo data as the build writes it, for the tests that play the demo level: copied into a
// test's own data drive, and its application and game packages loaded (the level package with
// the game level), as the game state loads them. DemoDataTest is the fixture of such tests.
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Main/Application/GameMain.h"
#include "Support/DataDrive.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Xml/XmlArchive.h"

#include <filesystem>
#include <string>

namespace TestSupport {

inline void CopyDemoData(const DataDrive& drive)
{
    const std::filesystem::path copy = std::filesystem::path(drive.HostFolder()) / "Data";
    std::filesystem::copy(std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data", copy,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// Replaces the one place of a text in a copied data file (a path under the drive folder), as a
// designer edits the data; fails the test when the text does not stand there exactly once.
inline void EditDemoFile(const DataDrive& drive, const char* pFile, const std::string& sFrom, const std::string& sTo)
{
    std::string sText = drive.ReadFile(pFile);
    const size_t nAt = sText.find(sFrom);
    ASSERT_NE(std::string::npos, nAt) << sFrom << " is not in " << pFile;
    ASSERT_EQ(std::string::npos, sText.find(sFrom, nAt + 1)) << sFrom << " stands more than once in " << pFile;
    sText.replace(nAt, sFrom.size(), sTo);
    drive.WriteFile(pFile, sText);
}

inline void LoadDemoPackages()
{
    for (const char* pPackage : {"Data\\_packages\\_Application_Xbox.xmp", "Data\\_packages\\_Game.xmp"}) {
        TXmlArchive archive;
        archive.LoadFromFile(pPackage, ELoadMode::LOAD_AUTO);
    }
}

} // namespace TestSupport

// Graphics open, the demo data copied into the test's drive; nothing loaded yet.
class DemoDataTest : public OpenGraphicsWithFactories {
protected:
    void SetUp() override
    {
        OpenGraphicsWithFactories::SetUp();
        TestSupport::CopyDemoData(m_Drive);
    }

    void TearDown() override
    {
        // The level takes its live bullets with it, as when a game ends, before the sound
        // objects go.
        if (TInstance* pLevel = FindInstanceByName("GameLevel.Game"))
            MarkAsGarbage(pLevel);
        TerminateGarbage();
        // Then the game's and the level's packages, whose world enemies own sound sources that
        // play through the application's sound templates, as at the program's end.
        DestroyInstances(ALL_CONTEXTS & ~APPLICATION_CONTEXT_MASK);
        OpenGraphicsWithFactories::TearDown();
    }

    TestSupport::DataDrive m_Drive;
};
