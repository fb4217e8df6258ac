// The demo level's flow as the build writes it: the application, game and level packages load
// (the level package inside the game level's initialisation), and the game plane's marker flies
// the demo flow. The marker is driven here as the game plane drives it each frame; the section
// changes are logged by name and the log is read back.
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Main/Actors/SectionManager.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "Support/DataDrive.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class DemoFlowTest : public OpenGraphicsWithFactories {
protected:
    void SetUp() override
    {
        OpenGraphicsWithFactories::SetUp();
        const std::filesystem::path copy = std::filesystem::path(m_Drive.HostFolder()) / "Data";
        std::filesystem::copy(std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data", copy,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }

    void TearDown() override
    {
        TerminateGarbage();
        OpenGraphicsWithFactories::TearDown();
    }

    // One frame of the game plane's protocol on its marker.
    static void Frame(TFlowMarker* pMarker, float fFrameTime)
    {
        pMarker->BeginFrame(fFrameTime);
        pMarker->Advance(fFrameTime);
        pMarker->Update(fFrameTime);
        pMarker->UpdateFlowMatrix();
        const TVector3 vEye = pMarker->GetWorldPosition();
        pMarker->UpdateViewMatrix(&vEye);
        pMarker->EndFrame(fFrameTime);
        TerminateGarbage();
    }

    TestSupport::DataDrive m_Drive;
};

TEST_F(DemoFlowTest, TheMarkerFliesS1S2S3AndBeginsAgainAtS1)
{
    for (const char* pPackage : {"Data\\_packages\\_Application_Xbox.xmp", "Data\\_packages\\_Game.xmp"}) {
        TXmlArchive archive;
        archive.LoadFromFile(pPackage, ELoadMode::LOAD_AUTO);
    }
    auto* pMarker = Cast<TFlowMarker>(FindInstanceByName("GamePlaneFlowMarker"));
    auto* pManager = Cast<TSectionManager>(FindInstanceByName("SectionManager.Game"));
    ASSERT_NE(nullptr, pMarker);
    ASSERT_NE(nullptr, pManager);
    ASSERT_NE(nullptr, pManager->GetSectionScript()) << "the level package's script registers with the manager";

    pManager->GetSectionScript()->m_BeginOfSectionScriptEvent.Fire(pMarker);
    std::vector<std::string> aLog{pMarker->GetActiveSection()->GetName()};
    // Three minutes of flight at 30 frames a second, at most; the whole round takes about one.
    for (int i = 0; i < 30 * 180 && aLog.size() < 5; ++i) {
        TFlowSection* pBefore = pMarker->GetActiveSection();
        Frame(pMarker, 1.0f / 30.0f);
        if (pMarker->GetActiveSection() != pBefore)
            aLog.push_back(pMarker->GetActiveSection()->GetName());
        // The flight stays over the demo ground.
        ASSERT_LT(pMarker->GetWorldPosition().Length(), 100.0f) << "frame " << i;
    }
    EXPECT_EQ((std::vector<std::string>{"S1.Section", "S2.Section", "S3.Section", "S1.Section", "S2.Section"}), aLog);
}

} // namespace
