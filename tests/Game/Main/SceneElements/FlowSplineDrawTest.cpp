// The flow spline's debug drawing, shown only while the first current player asks for it: a free
// spline's line with its crosses and its influence ellipses, the entry cap reaching back from its
// start, and a directed spline's line with its up-vector and look-at paths.
#include "CurveText.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Graphics/TestCamera.h"
#include "Game/Main/Actors/GameData.h"
#include "Game/Main/Actors/PlayerProfile.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/SceneElements/FlowLookAt.h"
#include "Game/Main/SceneElements/FlowSpline.h"
#include "Game/Main/SceneElements/FlowSplineInfluence.h"
#include "Game/Main/SceneElements/FlowUpVector.h"
#include "Support/DataDrive.h"
#include "Support/GoldenImage.h"

#include <string>
#include <vector>

namespace {

// A gentle bend across the left of the view, 8 to 14 ahead.
constexpr const char* FREE_LINE = "spline\n"
                                  "knot -4 -1.5 8  2 1 3  2 1 3\n"
                                  "knot -1 0 11  2 0 3  2 0 3\n";
// A line up the right of the view, and its camera paths over 30 frames.
constexpr const char* DIRECTED_LINE = "spline\n"
                                      "knot 1.5 -2 9  1 1 2  1 1 2\n"
                                      "knot 3 1 12  0 1 2  0 1 2\n";
constexpr const char* DRAW_LOOK_PATH = "animation 0 30\n"
                                  "key 0  2 -1.5 12  0 0 0\n"
                                  "key 30  4 1.5 13  0 0 0\n";
constexpr const char* DRAW_UP_PATH = "animation 0 30\n"
                                "key 0  0.5 -1 10  0 0 0\n"
                                "key 30  1.5 2 10  0 0 0\n";

class FlowSplineDraw : public OpenGraphicsWithFactories {
protected:
    void SetUp() override
    {
        OpenGraphicsWithFactories::SetUp();
        auto* pApplication = Create<TApplication>();
        pApplication->Initialize(false);
        auto* pGameData = Create<TGameData>();
        m_pProfile = Create<TPlayerProfile>();
        pGameData->GetCurPlayerProfileList().push_back(m_pProfile);
        pApplication->SetGameData(pGameData);
    }

    // Writes the curve into the test's own drive; answers its data path.
    std::string WriteCurve(const char* pName, const char* pText)
    {
        std::string sBytes, sError;
        EXPECT_TRUE(CurveTextToBytes(pText, sBytes, sError)) << sError;
        m_Drive.WriteFile(std::string("Data/") + pName + ".curve", sBytes);
        return std::string("Data\\") + pName + ".curve";
    }

    template <class TCameraPoint>
    TCameraPoint* MakeCameraPoint(const char* pName, const char* pText)
    {
        auto* pNode = Create<TSceneNode>();
        pNode->Initialize(false);
        auto* pPoint = Create<TCameraPoint>();
        pPoint->SetSceneElement(pNode);
        pPoint->SetAnimationFilename(WriteCurve(pName, pText).c_str());
        pPoint->Initialize(false);
        return pPoint;
    }

    static TFlowSplineInfluence* MakeInfluence(float fPosition, const RwV3d& vRadii)
    {
        auto* pInfluence = Create<TFlowSplineInfluence>();
        pInfluence->SetPosition(fPosition);
        pInfluence->SetInfluenceRadius(vRadii);
        pInfluence->Initialize(false);
        return pInfluence;
    }

    // A free spline with its influence region and a directed spline with its camera paths.
    void MakeSplines()
    {
        m_pFree = Create<TFlowSpline>();
        m_pFree->SetSplineFilename(WriteCurve("Free", FREE_LINE).c_str());
        m_pFree->GetInfluenceList() = {MakeInfluence(0.0f, {1.0f, 0.6f, 1.5f}), MakeInfluence(1.0f, {0.5f, 0.3f, 1.5f})};
        m_pFree->Initialize(false);
        m_pDirected = Create<TFlowSpline>();
        m_pDirected->SetSplineFilename(WriteCurve("Directed", DIRECTED_LINE).c_str());
        m_pDirected->SetFlowLookAt(MakeCameraPoint<TFlowLookAt>("Look", DRAW_LOOK_PATH));
        m_pDirected->SetFlowUpVector(MakeCameraPoint<TFlowUpVector>("Up", DRAW_UP_PATH));
        m_pDirected->SetSplineEndFrame(30.0f);
        m_pDirected->Initialize(false);
    }

    std::vector<uint8_t> Draw()
    {
        GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
        TestSupport::SetTestCamera();
        m_pFree->RenderDebug();
        m_pDirected->RenderDebug();
        return Platform::DisplayReadBackBuffer();
    }

    TestSupport::DataDrive m_Drive;
    TPlayerProfile* m_pProfile = nullptr;
    TFlowSpline* m_pFree = nullptr;
    TFlowSpline* m_pDirected = nullptr;
};

TEST_F(FlowSplineDraw, TheSplinesAndTheirRegionsMatchTheirReference)
{
    MakeSplines();
    m_pProfile->SetDebugDrawSplines(true);
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Main/SceneElements/golden/flow_splines.png", Draw(), 720, 480));
}

TEST_F(FlowSplineDraw, NothingIsDrawnUnlessTheFirstPlayerAsksForIt)
{
    MakeSplines();
    const std::vector<uint8_t> pixels = Draw();
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ(0, pixels[i] | pixels[i + 1] | pixels[i + 2]) << "pixel " << i / 4;
}

} // namespace
