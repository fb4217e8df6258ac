// The demo level's world as the game loads it with its packages: the level file gives its parts,
// the world cannons stand on the bunker's roof and the tower's top, and the flow's lines, with the
// room the plane may take round them, meet no level triangle; a round flown hands-off meets none.
#include "Game/Engine/Scene/Bezier.h"
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/SectionManager.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/DemoData.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "Game/Main/SceneElements/FlowSpline.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Core/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Half the fighters' zone round the plane's origin (data/Units.md): a fighter flies that far off
// the plane's own position.
constexpr float ZONE = 0.2f;
// How far a player steering freely drifts off a free section's lines without steering badly: the
// lines' influence reaches beyond the canyon's walls, the plane's scenery test keeps it inside.
constexpr float FREE_DRIFT = 3.0f;
constexpr int SAMPLES_PER_LINE = 300;
constexpr int ANGLES = 8;

class DemoWorldTest : public DemoDataTest {
protected:
    void SetUp() override
    {
        DemoDataTest::SetUp();
        TestSupport::LoadDemoPackages();
        m_pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
        ASSERT_NE(nullptr, m_pLevel);
        m_pLevel->Start();
    }

    // The first level triangle on the segment, as the level's collision finds it.
    bool Hits(const RwV3d& vFrom, const RwV3d& vTo, RwV3d* pHit) const
    {
        TLevelCollisionInfo info;
        info.p3Start = {vFrom.x, vFrom.y, vFrom.z};
        info.p3End = {vTo.x, vTo.y, vTo.z};
        const bool bHit = TLevel::IntersectSegment(m_pLevel->GetParts(), info);
        if (bHit)
            *pHit = {info.p3Hit.x, info.p3Hit.y, info.p3Hit.z};
        return bHit;
    }

    TGameLevel* m_pLevel = nullptr;
};

TEST_F(DemoWorldTest, TheLevelFileGivesPartsThatAllHaveTriangles)
{
    const std::vector<TOctreePart>& parts = m_pLevel->GetParts();
    ASSERT_FALSE(parts.empty());
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_FALSE(parts[i].GetPolygons().empty()) << "part " << i;
}

TEST_F(DemoWorldTest, TheWorldCannonsStandOnFlatTops)
{
    for (const char* pBody : {"BunkerCannon.Body", "TowerCannon.Body"}) {
        SCOPED_TRACE(pBody);
        auto* pCannon = Cast<TSceneBody>(FindInstanceByName(pBody));
        ASSERT_NE(nullptr, pCannon);
        const RwV3d vFoot = pCannon->GetWorldTransform()->pos;
        // Under the cannon and round it within its collision sphere, the top is level with its foot.
        for (const auto& [dx, dz] : {std::pair{0.0f, 0.0f}, {0.9f, 0.0f}, {-0.9f, 0.0f}, {0.0f, 0.9f}, {0.0f, -0.9f}}) {
            RwV3d vHit{};
            ASSERT_TRUE(Hits({vFoot.x + dx, vFoot.y + 5.0f, vFoot.z + dz}, {vFoot.x + dx, vFoot.y - 5.0f, vFoot.z + dz},
                             &vHit))
                << "nothing under (" << dx << ", " << dz << ")";
            EXPECT_NEAR(vFoot.y, vHit.y, 0.01f) << "at (" << dx << ", " << dz << ")";
        }
    }
}

// Every section's flow lines, sampled along their length: the line itself and lines beside it at the
// room the plane may take round it, on a ring of directions, are free of level triangles. A directed
// line's room is its radius (the pan and the push-back) and the fighters' zone; round a free
// section's lines it is the drift of a player steering there.
TEST_F(DemoWorldTest, TheFlowLinesRunClearOfTheLevel)
{
    auto* pManager = Cast<TSectionManager>(FindInstanceByName("SectionManager.Game"));
    ASSERT_NE(nullptr, pManager);
    ASSERT_NE(nullptr, pManager->GetSectionScript());
    for (TFlowSection* pSection : pManager->GetSectionScript()->GetSectionList()) {
        const bool bFree = pSection->GetSplineList().size() > 1;
        for (TFlowSpline* pSpline : pSection->GetSplineList()) {
            SCOPED_TRACE(pSpline->GetName() != nullptr ? pSpline->GetName() : "an unnamed spline");
            TBezier* pLine = pSpline->GetBezier();
            ASSERT_NE(nullptr, pLine);
            std::vector<RwV3d> previous;
            for (int i = 0; i <= SAMPLES_PER_LINE; ++i) {
                const float t = static_cast<float>(i) / SAMPLES_PER_LINE;
                TMatrix mFrame;
                pLine->GetMatrix(t, &mFrame, -1);
                const float fRoom = bFree ? FREE_DRIFT : pSpline->GetRadius(t) + ZONE;
                std::vector<RwV3d> ring{mFrame.pos};
                for (int k = 0; k < ANGLES; ++k) {
                    const float fAngle = 2.0f * std::numbers::pi_v<float> * k / ANGLES;
                    TVector3 vPoint(mFrame.pos);
                    vPoint.AddScaled(mFrame.right, fRoom * std::cos(fAngle));
                    vPoint.AddScaled(mFrame.up, fRoom * std::sin(fAngle));
                    ring.push_back(vPoint);
                }
                for (size_t k = 0; k < previous.size(); ++k) {
                    RwV3d vHit{};
                    ASSERT_FALSE(Hits(previous[k], ring[k], &vHit))
                        << "at time " << t << ", line " << k << " (0: the flow line) meets the level at (" << vHit.x
                        << ", " << vHit.y << ", " << vHit.z << ")";
                }
                previous = ring;
            }
        }
    }
}

// A whole round flown without a hand on the controls, a tenth of a second a frame: the plane's
// marker, which the free section steers between its lines, never passes through the level.
TEST_F(DemoWorldTest, ARoundFlownHandsOffMeetsNoLevelTriangle)
{
    auto* pMarker = Cast<TFlowMarker>(FindInstanceByName("GamePlaneFlowMarker"));
    ASSERT_NE(nullptr, pMarker);
    const auto fnFrame = [this] {
        m_pLevel->BeginFrame(0.1f);
        m_pLevel->Update(0.1f);
        m_pLevel->EndFrame(0.1f);
        TerminateGarbage();
    };
    // The first frame places the marker at the start of its flow.
    fnFrame();
    int nSectionChanges = 0;
    for (int i = 1; i < 10 * 240 && nSectionChanges < 3; ++i) {
        TFlowSection* pBefore = pMarker->GetActiveSection();
        const RwV3d vBefore = pMarker->GetWorldPosition();
        fnFrame();
        RwV3d vHit{};
        ASSERT_FALSE(Hits(vBefore, pMarker->GetWorldPosition(), &vHit))
            << "frame " << i << " in " << pMarker->GetActiveSection()->GetName() << " meets the level at (" << vHit.x
            << ", " << vHit.y << ", " << vHit.z << ")";
        if (pMarker->GetActiveSection() != pBefore)
            ++nSectionChanges;
    }
    EXPECT_EQ(3, nSectionChanges) << "S1, S2, S3 and S1 again";
}

} // namespace
