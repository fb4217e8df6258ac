// The game plane riding a real flow: it starts the section script, stands on the marker's view
// frame in every frame along directed and free sections, carries its fighter, and hears the
// script's end when the run begins anew.
#include "Game/Main/Actors/GamePlaneActor.h"

#include "FighterFixture.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/SceneElements/FlowRunFixture.h"
#include "Support/AssertionCapture.h"
#include "TAV/Core/Garbage.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

class GamePlaneFlowTest : public FlowRunTest {
protected:
    // The flow, and a plane on a node of its own carrying one fighter at the offset, started.
    void StartPlane(const RwV3d& vFighter)
    {
        MakePlane(vFighter, false);
        m_pPlane->Start();
    }

    // As StartPlane, without the start, as code or a package makes it.
    void MakePlane(const RwV3d& vFighter, bool bReadFromPackage)
    {
        LoadFlow();
        FighterFixture::MakeExplosionSound();
        m_pFighter = FighterFixture::MakeFighter(true, vFighter);
        auto* pNode = MakeNode(MakeRoot(), nullptr);
        pNode->AddChild(m_pFighter->GetSceneElement(), true);
        m_pPlane = Create<TGamePlaneActor>();
        m_pPlane->SetSceneElement(pNode);
        m_pPlane->SetGameLevel(Create<TGameLevel>());
        m_pPlane->SetSectionManager(Manager());
        m_pPlane->SetFlowMarker(Marker());
        m_pPlane->GetFighterList() = {m_pFighter};
        m_pPlane->Initialize(bReadFromPackage);
    }

    void PlaneFrame(float fFrameTime)
    {
        m_pPlane->BeginFrame(fFrameTime);
        m_pPlane->Update(fFrameTime);
        m_pPlane->EndFrame(fFrameTime);
        TerminateGarbage();
    }

    // The plane stands on the marker's view frame, and the fighter rides it.
    void ExpectOnTheMarker(const RwV3d& vFighter)
    {
        const RwMatrix* pWorld = m_pPlane->GetWorldTransform();
        const TMatrix& view = Marker()->GetViewMatrix();
        const TVector3& vMarker = Marker()->GetWorldPosition();
        EXPECT_NEAR(vMarker.x, pWorld->pos.x, 1e-4f);
        EXPECT_NEAR(vMarker.y, pWorld->pos.y, 1e-4f);
        EXPECT_NEAR(vMarker.z, pWorld->pos.z, 1e-4f);
        EXPECT_NEAR(view.at.x, pWorld->at.x, 1e-5f);
        EXPECT_NEAR(view.at.y, pWorld->at.y, 1e-5f);
        EXPECT_NEAR(view.at.z, pWorld->at.z, 1e-5f);
        EXPECT_NEAR(view.up.y, pWorld->up.y, 1e-5f);
        const TVector3 vExpected = static_cast<const TMatrix*>(pWorld)->TransformPoint(vFighter);
        const RwV3d& vAt = m_pFighter->GetWorldTransform()->pos;
        EXPECT_NEAR(vExpected.x, vAt.x, 1e-4f);
        EXPECT_NEAR(vExpected.y, vAt.y, 1e-4f);
        EXPECT_NEAR(vExpected.z, vAt.z, 1e-4f);
    }

    TFighterActor* m_pFighter = nullptr;
    TGamePlaneActor* m_pPlane = nullptr;
};

TEST_F(GamePlaneFlowTest, ThePlaneStandsOnTheMarkerFromItsStartThroughEverySection)
{
    const RwV3d vFighter{0.1f, -0.05f, 0.0f};
    StartPlane(vFighter);
    EXPECT_EQ(Section("S1"), Marker()->GetActiveSection()) << "the start began the section script";
    EXPECT_EQ(FLOW_STATE_DIRECTED_TRACKING, Marker()->GetFlowState());

    bool bSeenFree = false;
    for (int i = 0; i < 400 && Marker()->GetActiveSection() != Section("S3"); ++i) {
        PlaneFrame(0.1f);
        SCOPED_TRACE(i);
        ExpectOnTheMarker(vFighter);
        bSeenFree = bSeenFree || Marker()->GetFlowState() == FLOW_STATE_FREE;
    }
    EXPECT_TRUE(bSeenFree) << "the free section was flown";
    EXPECT_EQ(Section("S3"), Marker()->GetActiveSection());
    EXPECT_GT(Marker()->GetWorldPosition().z, 200.0f);
    TMatrix identity;
    identity.Multiply(*m_pPlane->GetWorldTransform(), *m_pPlane->GetWorldTransformInverse());
    EXPECT_NEAR(1.0f, identity.at.z, 1e-5f);
    EXPECT_NEAR(0.0f, identity.pos.z, 1e-3f);
}

TEST_F(GamePlaneFlowTest, TheEndOfTheScriptStartsTheRunAgainAndThePlaneGoesWithIt)
{
    StartPlane({0.0f, 0.0f, 0.0f});
    auto* pLog = Create<TFlowEventLog>();
    pLog->m_OnFlowEvent.Subscribe(&Script()->m_EndOfSectionScriptEvent);
    for (int i = 0; i < 600 && pLog->m_aHeard.empty(); ++i)
        PlaneFrame(0.1f);
    ASSERT_EQ(std::vector<TFlowMarker*>{Marker()}, pLog->m_aHeard) << "the last directed section ended the script";
    EXPECT_EQ(Section("S1"), Marker()->GetActiveSection());
    PlaneFrame(0.1f);
    EXPECT_LT(m_pPlane->GetWorldTransform()->pos.z, 5.0f) << "back at the start";
    ExpectOnTheMarker({0.0f, 0.0f, 0.0f});
}

// A plane that a package built without its level, section manager or script's start section (each
// named at load), or whose level left it unset and never started it, stands idle quietly; made in code, it asserts
// where it meets the gap.
enum EPlaneGap { NOT_STARTED, NO_SECTION_MANAGER, NO_START_SECTION, NO_LEVEL };

class GamePlaneGapTest : public GamePlaneFlowTest,
                         public testing::WithParamInterface<std::tuple<EPlaneGap, bool>> {};

TEST_P(GamePlaneGapTest, APlaneWithoutItsLevelOrFlowStandsIdle)
{
    const auto [eGap, bReadFromPackage] = GetParam();
    MakePlane({0.0f, 0.0f, 0.0f}, bReadFromPackage);
    if (eGap == NO_SECTION_MANAGER)
        m_pPlane->SetSectionManager(nullptr);
    if (eGap == NO_START_SECTION)
        Manager()->GetSectionScript()->SetStartSection(nullptr);
    if (eGap == NO_LEVEL)
        m_pPlane->SetGameLevel(nullptr);
    TestSupport::ExpectAssertions expected;
    if (eGap != NOT_STARTED)
        m_pPlane->Start();
    PlaneFrame(0.1f);
    if (bReadFromPackage) {
        EXPECT_EQ("", expected.Expressions());
        return;
    }
    const char* pFirst = eGap == NO_LEVEL ? "pParts != NULL" : "pSection != NULL";
    EXPECT_EQ(0u, expected.Expressions().rfind(pFirst, 0)) << expected.Expressions();
}

INSTANTIATE_TEST_SUITE_P(EachGap, GamePlaneGapTest,
                         testing::Combine(testing::Values(NOT_STARTED, NO_SECTION_MANAGER, NO_START_SECTION, NO_LEVEL),
                                          testing::Bool()));

} // namespace
