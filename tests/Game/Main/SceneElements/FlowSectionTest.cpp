// The flow sections of the fixture's flow: which is directed, their start splines, their events,
// and the free flight: turtles that follow the marker, the steering and the nearest spline's
// hand-over.
#include "FlowRunFixture.h"

#include "Support/AssertionCapture.h"
#include "Support/MatrixExpectations.h"
#include "TAV/Core/Garbage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using TestSupport::ExpectVectorNear;

TEST_F(FlowRunTest, ASectionIsDirectedWithOneSplineThatCarriesACamera)
{
    // "Lone" has one spline without a camera.
    LoadFlow("", "<TFlowSection ID='Lone' Context='0'><SplineList><Item>REF:S2A</Item></SplineList>"
                 "<SectionScript>REF:Script</SectionScript></TFlowSection>\n");
    struct TCase {
        const char* pSection;
        bool bDirected;
        const char* pStartSpline;
    };
    const TCase aCases[] = {
        {"S1", true, "S1Spline"},
        {"S2", false, "S2A"},
        {"S3", true, "S3Spline"},
        {"Lone", false, "S2A"},
    };
    for (const TCase& c : aCases) {
        SCOPED_TRACE(c.pSection);
        ASSERT_NE(nullptr, Section(c.pSection));
        EXPECT_EQ(c.bDirected, Section(c.pSection)->IsDirected());
        EXPECT_EQ(Spline(c.pStartSpline), Section(c.pSection)->GetStartSpline());
    }
}

// A package's section without its script or without any spline is named at its line as the
// package loads, and an emptied item of its list at the item's; the marker is then left where it
// is without a report of its own. Made in code without splines, a section asserts.
TEST_F(FlowRunTest, ASectionWithoutScriptOrSplinesIsReported)
{
    {
        TestSupport::ExpectAssertions expected;
        LoadFlow("", "<TFlowSection ID='Empty' Context='0'><SectionScript>REF:Script</SectionScript></TFlowSection>\n"
                     "<TFlowSection ID='Orphan' Context='0'><SplineList><Item>REF:S2A</Item></SplineList></TFlowSection>\n"
                     "<TFlowSection ID='Emptied' Context='0'><SplineList><Item></Item></SplineList>"
                     "<SectionScript>REF:Script</SectionScript></TFlowSection>\n");
        std::vector<std::string> aMessages;
        for (const TestSupport::CapturedAssertion& trap : expected.Captured()) {
            EXPECT_NE(std::string::npos, trap.sExpression.find(".xmp (")) << "a bare assertion: " << trap.sExpression;
            aMessages.push_back(trap.sMessage);
        }
        std::sort(aMessages.begin(), aMessages.end());
        EXPECT_EQ(aMessages, (std::vector<std::string>{
                                 "Emptied: SplineList: the item is empty: it names no instance",
                                 "Empty: SplineList lists no flow spline: the section has no path to fly",
                                 "Orphan: SectionScript is not set",
                             }));
    }
    for (const char* pSection : {"Empty", "Emptied"}) {
        SCOPED_TRACE(pSection);
        TestSupport::ExpectAssertions expected;
        Section(pSection)->SetMarkerToStart(Marker());
        Section(pSection)->SetMarkerToEnd(Marker());
        EXPECT_EQ("", expected.Expressions());
    }
    auto* pMadeInCode = static_cast<TFlowSection*>(TFlowSection::GetFactory()->CreateInstance(0));
    TestSupport::ExpectAssertions expected;
    pMadeInCode->Initialize(false);
    pMadeInCode->SetMarkerToStart(Marker());
    EXPECT_EQ("m_SplineList . size ( ) > 0; pStart != NULL", expected.Expressions());
}

// Only the start spline's begin is the section's begin.
TEST_F(FlowRunTest, OnlyTheStartSplinesBeginIsTheSectionsBegin)
{
    LoadFlow();
    auto* pLog = Create<TFlowEventLog>();
    pLog->m_OnFlowEvent.Subscribe(&Section("S2")->m_BeginOfSectionEvent);
    TFlowMarker* pMarker = Marker();
    Spline("S2B")->m_BeginOfSplineEvent.Fire(pMarker, Spline("S2B"));
    EXPECT_TRUE(pLog->m_aHeard.empty());
    Spline("S2A")->m_BeginOfSplineEvent.Fire(pMarker, Spline("S2A"));
    EXPECT_EQ(std::vector<TFlowMarker*>{pMarker}, pLog->m_aHeard);
}

// A spline's end hands the marker to the following section before the section's end event: the
// listeners of the end hear the marker already in the next section.
TEST_F(FlowRunTest, TheMarkerIsInTheNextSectionWhenTheEndOfASectionIsHeard)
{
    LoadFlow();
    Start();
    TFlowMarker* pMarker = Marker();
    auto* pLog = Create<TFlowEventLog>();
    pLog->m_OnFlowEvent.Subscribe(&Section("S1")->m_EndOfSectionEvent);
    ASSERT_TRUE(FramesUntil([&] { return !pLog->m_aHeard.empty(); }));
    EXPECT_EQ(std::vector<TFlowSection*>{Section("S2")}, pLog->m_aSections);
    // The marker's handlers follow it: S1's end is no longer its business.
    EXPECT_EQ(nullptr, pMarker->m_OnEndOfSection.Find(&Section("S1")->m_EndOfSectionEvent));
    EXPECT_NE(nullptr, pMarker->m_OnEndOfSection.Find(&Section("S2")->m_EndOfSectionEvent));
}

// A free section whose spline hands the marker back to the section itself: the marker drops and
// makes its subscription to the section's end while the end fires. Its first step in the section
// finds it at the spline's end again and hands it over at once; that second entry takes its
// first step at the next frame instead of nesting without end.
TEST_F(FlowRunTest, ASectionThatFollowsItselfHandsTheMarkerOverWithoutNesting)
{
    LoadFlow("<Speed>2</Speed>",
             "<TFlowSpline ID='LoopSpline' Context='0'><Root>REF:Root</Root><Parent>REF:Root</Parent>"
             "<InfluenceList><Item>REF:S2AInfluence0</Item><Item>REF:S2AInfluence1</Item></InfluenceList>"
             "<SplineFilename>Data\\Flow\\S2_A.curve</SplineFilename><EndOfSplineSection>REF:Loop</EndOfSplineSection>"
             "<SplineStartFrame>0</SplineStartFrame><SplineEndFrame>300</SplineEndFrame></TFlowSpline>\n"
             "<TFlowSection ID='Loop' Context='0'><Root>REF:Root</Root><Parent>REF:Root</Parent>"
             "<SplineList><Item>REF:LoopSpline</Item></SplineList><SectionScript>REF:Script</SectionScript>"
             "</TFlowSection>\n");
    TFlowMarker* pMarker = Marker();
    auto* pLog = Create<TFlowEventLog>();
    pLog->m_OnFlowEvent.Subscribe(&Section("Loop")->m_EndOfSectionEvent);
    pMarker->SetActiveSection(Section("Loop"));
    pMarker->Restart();
    ASSERT_EQ(FLOW_STATE_FREE, pMarker->GetFlowState());
    ASSERT_TRUE(FramesUntil([&] { return !pLog->m_aHeard.empty(); }));
    EXPECT_EQ(2u, pLog->m_aHeard.size());
    EXPECT_EQ(Section("Loop"), pMarker->GetActiveSection());
    EXPECT_NE(nullptr, pMarker->m_OnEndOfSection.Find(&Section("Loop")->m_EndOfSectionEvent));
    ASSERT_EQ(1u, pMarker->GetTurtleMap().size());
    EXPECT_NE(nullptr, pMarker->GetTurtle(Spline("LoopSpline")));
    // The marker flies on, handed over again each frame while it stays at the spline's end.
    const float fZ = pMarker->GetFlowPosition().z;
    Frame(0.1f);
    EXPECT_GT(pMarker->GetFlowPosition().z, fZ);
    EXPECT_EQ(Section("Loop"), pMarker->GetActiveSection());
}

class FreeFlightTest : public FlowRunTest {
protected:
    // The marker in S2, free, with its turtles at the splines' starts, at the world position.
    TFlowMarker* EnterFree(const TVector3& vPosition, float fMomentum)
    {
        LoadFlow("<Speed>1</Speed><MomentumFactor>" + std::to_string(fMomentum) + "</MomentumFactor>");
        TFlowMarker* pMarker = Marker();
        pMarker->SetActiveSection(Section("S2"));
        pMarker->Restart();
        EXPECT_EQ(FLOW_STATE_FREE, pMarker->GetFlowState());
        pMarker->SetFlowPosition(vPosition);
        pMarker->UpdateFlowMatrix();
        return pMarker;
    }
};

// Each turtle stands at the curve time closest to the marker, and never moves back.
TEST_F(FreeFlightTest, TurtlesFollowTheMarkersProjectionForwardOnly)
{
    TFlowMarker* pMarker = EnterFree({2, 0, 170}, 0.95f);
    Section("S2")->FindNearestFlowPosition(pMarker);
    EXPECT_NEAR(0.5f, pMarker->GetTurtle(Spline("S2A"))->GetPosition(), 1e-3f);
    EXPECT_NEAR(0.5f, pMarker->GetTurtle(Spline("S2B"))->GetPosition(), 1e-3f);
    ExpectVectorNear({0, 0, 170}, pMarker->GetTurtle(Spline("S2A"))->GetWorldTransform()->pos, 1e-2f);

    pMarker->SetFlowPosition(TVector3{2, 0, 140});
    pMarker->UpdateFlowMatrix();
    Section("S2")->FindNearestFlowPosition(pMarker);
    EXPECT_NEAR(0.5f, pMarker->GetTurtle(Spline("S2A"))->GetPosition(), 1e-3f);
}

// Turtles of a free section are the level's: when they die first, entering the section again
// makes new ones without touching the dead.
TEST_F(FreeFlightTest, TurtlesThatDiedAreReplacedWithoutBeingTouched)
{
    TFlowMarker* pMarker = EnterFree({0, 0, 130}, 0.95f);
    for (auto& [pSpline, pTurtle] : pMarker->GetTurtleMap())
        MarkAsGarbage(pTurtle.GetLivePtr());
    TerminateGarbage();
    EXPECT_EQ(nullptr, pMarker->GetTurtle(Spline("S2A")));
    pMarker->Restart();
    ASSERT_NE(nullptr, pMarker->GetTurtle(Spline("S2A")));
    EXPECT_TRUE(pMarker->GetTurtle(Spline("S2A"))->GetEnabled());
    EXPECT_EQ(0.0f, pMarker->GetTurtle(Spline("S2B"))->GetPosition());
}

// The flow frame turns towards the orientation of the turtles around the marker, held back by
// the momentum: the marker flies at 45 degrees to S2's splines and is steered along them.
TEST_F(FreeFlightTest, TheFlowFrameIsSteeredTowardsTheTurtlesAroundTheMarker)
{
    struct TCase {
        float fMomentum;
        float fDegrees; // of the new at axis from the splines' direction, towards +x
    };
    const TCase aCases[] = {{0.0f, 0.0f}, {0.5f, 22.5f}, {1.0f, 45.0f}};
    for (const TCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << "momentum " << c.fMomentum);
        TFlowMarker* pMarker = EnterFree({1, 0, 170}, c.fMomentum);
        const float f = std::sqrt(0.5f);
        pMarker->SetFlowMatrix(TestSupport::MakeMatrix({f, 0, -f}, {0, 1, 0}, {f, 0, f}, {0, 0, 0}));
        Section("S2")->FindNearestFlowPosition(pMarker);
        const float fRadians = c.fDegrees * 3.1415927f / 180.0f;
        ExpectVectorNear({std::sin(fRadians), 0, std::cos(fRadians)}, pMarker->GetFlowMatrix().at, 1e-3f);
        ExpectVectorNear({0, 0, 0}, pMarker->GetFlowMatrix().pos);
        DestroyInstances(ALL_CONTEXTS);
    }
}

// Outside every turtle's influence the flow frame holds and the marker flies straight on.
TEST_F(FreeFlightTest, OutsideEveryInfluenceTheMarkerFliesStraightOn)
{
    TFlowMarker* pMarker = EnterFree({10, 0, 170}, 0.0f);
    const float f = std::sqrt(0.5f);
    const RwMatrix mTurned = TestSupport::MakeMatrix({f, 0, -f}, {0, 1, 0}, {f, 0, f}, {0, 0, 0});
    pMarker->SetFlowMatrix(mTurned);
    pMarker->SetElapsedFragment(2.0f);
    Section("S2")->FindNearestFlowPosition(pMarker);
    TestSupport::ExpectMatrixNear(mTurned, pMarker->GetFlowMatrix());
    ExpectVectorNear({10 + 2 * f, 0, 170 + 2 * f}, pMarker->GetFlowPosition(), 1e-4f);
}

// The nearest spline at its end hands the marker on; without a spline in reach it flies on.
TEST_F(FreeFlightTest, TheNearestSplineAtItsEndHandsTheMarkerOn)
{
    struct TCase {
        const char* pName;
        TVector3 vPosition;
        const char* pSection;
    };
    const TCase aCases[] = {
        {"at the end of S2A", {1, 0, 221}, "S3"},
        {"at the end of S2B", {19, 0, 221}, "S3"},
        {"halfway", {1, 0, 170}, "S2"},
        {"out of reach", {5000, 0, 221}, "S2"},
    };
    for (const TCase& c : aCases) {
        SCOPED_TRACE(c.pName);
        TFlowMarker* pMarker = EnterFree(c.vPosition, 0.95f);
        Section("S2")->FindNearestFlowPosition(pMarker);
        EXPECT_EQ(Section(c.pSection), pMarker->GetActiveSection());
        DestroyInstances(ALL_CONTEXTS);
    }
}

} // namespace
