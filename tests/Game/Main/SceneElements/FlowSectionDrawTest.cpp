// A flow section's debug drawing through the marker: a white line from the marker to the turtle
// of each of the section's splines.
#include "FlowRunFixture.h"

#include "Game/Graphics/OpenGraphics.h"
#include "Game/Graphics/TestCamera.h"
#include "Support/GoldenImage.h"
#include "TAV/Core/Garbage.h"

#include <gtest/gtest.h>

namespace {

class FlowSectionDraw : public OpenGraphicsWithFactories {
protected:
    void TearDown() override
    {
        TerminateGarbage();
        OpenGraphicsWithFactories::TearDown();
    }

    TestSupport::DataDrive m_Drive;
};

// The marker flies free in S2 between its two splines, a little above them; the camera stands
// 25 behind it, looking down the flow.
TEST_F(FlowSectionDraw, TheLinesToTheTurtlesMatchTheirReference)
{
    WriteFlowCurves(m_Drive);
    LoadFlowPackage(m_Drive, "", "");
    auto* pMarker = Cast<TFlowMarker>(FindInstanceByName("Marker"));
    ASSERT_NE(nullptr, pMarker);
    pMarker->SetActiveSection(Cast<TFlowSection>(FindInstanceByName("S2")));
    pMarker->Restart();
    pMarker->SetFlowPosition(TVector3{8, 3, 165});
    pMarker->UpdateFlowMatrix();
    pMarker->Update(0.0f);

    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    TestSupport::SetTestCamera();
    Platform::DeviceMatrix view{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-8, -3, -140, 1}}};
    GraphicsSetTransform(Platform::Transform::VIEW, &view);
    pMarker->DrawDebug();
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Main/SceneElements/golden/flow_section_lines.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

} // namespace
