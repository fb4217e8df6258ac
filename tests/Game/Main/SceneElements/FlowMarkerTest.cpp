// The flow marker on the three-section flow of the fixture: its step and tracking numbers, the
// hand-overs directed -> free -> directed with the seek blend, and the radius limit.
#include "FlowRunFixture.h"

#include "Support/AssertionCapture.h"
#include "Support/MatrixExpectations.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Design/FactoryNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using TestSupport::ExpectVectorNear;

constexpr float PI = 3.1415927f;

// What a package gives the marker is taken, but the section and the distance are set up anew.
TEST_F(FlowRunTest, InitializeClearsThePackagesSectionAndScalesTheCameraDistance)
{
    LoadFlow("<Speed>2</Speed><Radius>3</Radius><ActiveSection>REF:S2</ActiveSection>"
             "<FlowState>FLOW_STATE_FREE</FlowState><FreeCamGenDistance>40000</FreeCamGenDistance>");
    TFlowMarker* pMarker = Marker();
    ASSERT_NE(nullptr, pMarker);
    EXPECT_EQ(nullptr, pMarker->GetActiveSection());
    EXPECT_FLOAT_EQ(400.0f, pMarker->GetFreeCamGenDistance());
    EXPECT_FLOAT_EQ(2.0f, pMarker->GetSpeedBlendTo());
    EXPECT_FLOAT_EQ(3.0f, pMarker->GetRadiusBlendTo());
    EXPECT_EQ(Turtle(), pMarker->GetFlowTurtleDirected());
}

TEST_F(FlowRunTest, AMarkerInNoStateGivesNoFrames)
{
    LoadFlow();
    TFlowMarker* pMarker = Marker();
    pMarker->SetActiveSection(Section("S1"));
    ASSERT_EQ(FLOW_STATE_INVALID, pMarker->GetFlowState());
    TestSupport::ExpectAssertions expected;
    const TVector3 vEye{0, 0, 0};
    EXPECT_EQ(nullptr, pMarker->UpdateFlowMatrix());
    EXPECT_EQ(nullptr, pMarker->UpdateViewMatrix(&vEye));
    EXPECT_EQ(2u, expected.Count()) << expected.Expressions();
    EXPECT_TRUE(expected.Saw("false"));
}

// A package holds the marker's values in the order of its table, its two handlers last; the world
// position is read-only for the property browser.
TEST_F(FlowRunTest, ThePropertiesAreWrittenInTheirOrderWithTheHandlersLast)
{
    LoadFlow();
    TestSupport::ArchiveNode written;
    TestSupport::MemoryArchiveWriter writer(written);
    Marker()->WriteProperties(&writer);
    const char* const aOrder[] = {
        "Speed", "Radius", "MomentumFactor", "FreeCamGenDistance", "BlendFactor", "ElapsedTrack",
        "ElapsedFragment", "FlowPosition", "LocalPosition", "WorldPosition", "FlowMatrix", "ViewMatrix",
        "ViewMatrixInverse", "RelativeAnimationTime", "FlowTurtleDirected", "UpVectorBlendTo", "LookAtBlendTo",
        "SpeedBlendTo", "RadiusBlendTo", "UpVectorToPreviousSection", "LookAtToPreviousSection",
        "EOSToPreviousSection", "SpeedToPreviousSection", "RadiusToPreviousSection", "FlowState", "ActiveSection",
        "ActiveSectionSynched", "OnBeginOfSection", "OnEndOfSection",
    };
    const size_t nFirst = written.children.size() - std::size(aOrder);
    for (size_t i = 0; i < std::size(aOrder); ++i)
        EXPECT_EQ(aOrder[i], written.children[nFirst + i].sName);

    struct TCase {
        const char* pName;
        const char* pText;
        bool bReadOnly;
    };
    const TCase aCases[] = {
        {"FlowState", "FLOW_STATE_INVALID", false},
        {"WorldPosition", "0  0  0", true},
        {"FreeCamGenDistance", "400", false},
        {"ActiveSectionSynched", "false", false},
    };
    for (const TCase& c : aCases) {
        SCOPED_TRACE(c.pName);
        TFactoryNode* pNode = FindMember(TFlowMarker::GetMemberList(), c.pName);
        ASSERT_NE(nullptr, pNode);
        char sText[64] = "";
        pNode->ToText(Marker(), sText);
        EXPECT_STREQ(c.pText, sText);
        EXPECT_EQ(c.bReadOnly, pNode->IsReadOnly());
    }
}

// The start puts the marker at the start of S1, tracking at once, without a blend.
TEST_F(FlowRunTest, TheStartTracksTheStartSectionFromItsBeginning)
{
    LoadFlow("<Speed>1</Speed><BlendFactor>-0.5</BlendFactor><ElapsedTrack>7</ElapsedTrack>");
    Start();
    TFlowMarker* pMarker = Marker();
    EXPECT_EQ(Section("S1"), pMarker->GetActiveSection());
    EXPECT_EQ(FLOW_STATE_DIRECTED_TRACKING, pMarker->GetFlowState());
    EXPECT_EQ(0.0f, pMarker->GetElapsedTrack());
    EXPECT_EQ(0.0f, pMarker->GetBlendFactor());
    EXPECT_FLOAT_EQ(1.0f, pMarker->GetSpeed());
    ExpectVectorNear({0, 0, 0}, pMarker->GetFlowPosition());
    EXPECT_TRUE(Turtle()->GetEnabled());
    EXPECT_EQ(0.0f, Turtle()->GetPosition());
}

// Each frame's step is Speed * 10 * dt; tracking, the turtle and the flow frame follow by arc
// length and the animation frame runs at 30 a second when Speed is the spline's speed factor.
TEST_F(FlowRunTest, TrackingMovesByArcLengthAtTheStepOfSpeedAndFrameTime)
{
    struct TCase {
        float fSpeed;
        float fFrameTime;
        int nFrames;
        float fDistance; // along S1
    };
    const TCase aCases[] = {
        {1.0f, 0.5f, 4, 20.0f},
        {2.0f, 0.1f, 10, 20.0f},
        {0.5f, 1.0f, 3, 15.0f},
        {0.0f, 1.0f, 5, 0.0f},
    };
    for (const TCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.fSpeed << ", dt " << c.fFrameTime);
        LoadFlow("<Speed>" + std::to_string(c.fSpeed) + "</Speed>");
        Start();
        TFlowMarker* pMarker = Marker();
        for (int i = 0; i < c.nFrames; ++i)
            Frame(c.fFrameTime);
        EXPECT_FLOAT_EQ(c.fSpeed * 10.0f * c.fFrameTime, pMarker->GetElapsedFragment());
        EXPECT_NEAR(c.fDistance, pMarker->GetElapsedTrack(), 1e-4f);
        EXPECT_NEAR(c.fDistance / 100.0f, Turtle()->GetPosition(), 1e-3f);
        EXPECT_NEAR(c.fDistance * 3.0f, pMarker->GetRelativeAnimationTime(), 1e-2f);
        ExpectVectorNear({0, 0, c.fDistance}, pMarker->GetFlowPosition(), 0.1f);
        ExpectVectorNear({0, 0, c.fDistance}, pMarker->GetWorldPosition(), 0.1f);
        ExpectVectorNear({0, 0, 1}, pMarker->GetFlowMatrix().at, 1e-4f);
        // The camera looks from the marker at S1's look-at point, 50 ahead, with the up point above.
        ExpectVectorNear({1, 0, 0}, pMarker->GetViewMatrix().right, 1e-3f);
        ExpectVectorNear({0, 1, 0}, pMarker->GetViewMatrix().up, 1e-3f);
        ExpectVectorNear({0, 0, 1}, pMarker->GetViewMatrix().at, 1e-3f);
        TMatrix mProduct;
        mProduct.Multiply(pMarker->GetViewMatrix(), pMarker->GetViewMatrixInverse());
        TestSupport::ExpectMatrixNear(TMatrix(), mProduct, 1e-3f);
        DestroyInstances(ALL_CONTEXTS);
    }
}

// The marker's sections in the order it enters them, with the state it enters each in.
struct TEntry {
    TFlowSection* pSection;
    EFlowState eState;
};

// Directed -> free -> directed: the free section keeps the camera relative to the flow frame;
// the seek into S3 blends with the eased factor over the gap of 20 between S2's end and S3's start.
TEST_F(FlowRunTest, HandOversRunDirectedFreeDirectedWithTheSeekBlend)
{
    LoadFlow("<Speed>1</Speed>");
    Start();
    TFlowMarker* pMarker = Marker();
    ASSERT_TRUE(FramesUntil([&] { return pMarker->GetActiveSection() == Section("S2"); }));
    EXPECT_EQ(FLOW_STATE_FREE, pMarker->GetFlowState());
    EXPECT_FALSE(Turtle()->GetEnabled());
    ASSERT_EQ(2u, pMarker->GetTurtleMap().size());
    EXPECT_NE(nullptr, pMarker->GetTurtle(Spline("S2A")));
    EXPECT_NE(nullptr, pMarker->GetTurtle(Spline("S2B")));
    // Free, the marker flies on along S1's last flow frame and the camera keeps looking ahead.
    Frame(0.1f);
    ExpectVectorNear({0, 0, 1}, pMarker->GetFlowMatrix().at, 1e-3f);
    ExpectVectorNear({0, 0, 1}, pMarker->GetViewMatrix().at, 1e-3f);
    EXPECT_GT(pMarker->GetFlowPosition().z, 100.0f);
    ExpectVectorNear({0, 0, 0}, pMarker->GetLocalPosition());

    ASSERT_TRUE(FramesUntil([&] { return pMarker->GetActiveSection() == Section("S3"); }));
    ASSERT_EQ(FLOW_STATE_DIRECTED_SEEKING, pMarker->GetFlowState());
    EXPECT_TRUE(Turtle()->GetEnabled());
    const float fSeekLength = std::fabs(pMarker->GetEOSToPreviousSection().z);
    EXPECT_NEAR(20.0f, fSeekLength, 1.5f);
    EXPECT_FLOAT_EQ(-1.0f, pMarker->GetBlendFactor());
    // The blend targets are S3's start: its look-at and up points, its speed factor and radius.
    ExpectVectorNear({0, 0, 290}, pMarker->GetLookAtBlendTo(), 1e-2f);
    ExpectVectorNear({0, 10, 240}, pMarker->GetUpVectorBlendTo(), 1e-2f);
    EXPECT_NEAR(1.0f, pMarker->GetSpeedBlendTo(), 1e-3f);
    EXPECT_FLOAT_EQ(5.0f, pMarker->GetRadiusBlendTo());
    // The free section ended with the radius 10000: the seek narrows it from there to 5.
    EXPECT_FLOAT_EQ(5.0f - 10000.0f, pMarker->GetRadiusToPreviousSection());

    bool bSawHalfWay = false;
    while (pMarker->GetFlowState() == FLOW_STATE_DIRECTED_SEEKING) {
        Frame(0.1f);
        if (pMarker->GetFlowState() != FLOW_STATE_DIRECTED_SEEKING)
            break;
        const float t = std::min(pMarker->GetElapsedTrack() / fSeekLength, 1.0f);
        const float b = (std::cos(PI * t) + 1.0f) / -2.0f;
        ASSERT_NEAR(b, pMarker->GetBlendFactor(), 1e-5f);
        EXPECT_NEAR(pMarker->GetRadiusToPreviousSection() * b + pMarker->GetRadiusBlendTo(), pMarker->GetRadius(), 1e-2f);
        EXPECT_NEAR(pMarker->GetSpeedToPreviousSection() * b + pMarker->GetSpeedBlendTo(), pMarker->GetSpeed(), 1e-5f);
        if (std::fabs(t - 0.5f) < 0.03f) {
            bSawHalfWay = true;
            EXPECT_NEAR(-0.5f, pMarker->GetBlendFactor(), 0.05f);
        }
    }
    EXPECT_TRUE(bSawHalfWay);
    EXPECT_EQ(FLOW_STATE_DIRECTED_TRACKING, pMarker->GetFlowState());
    EXPECT_EQ(Section("S3"), pMarker->GetActiveSection());
    // Tracking S3 from where the seek crossed its start plane.
    EXPECT_NEAR(240.0f, pMarker->GetFlowPosition().z, 1.5f);
    ExpectVectorNear({0, 0, 1}, pMarker->GetFlowMatrix().at, 1e-3f);
}

// With no gap along the old at axis there is nothing to blend over: the old values hold.
TEST_F(FlowRunTest, ASeekWithoutLengthKeepsThePreviousSectionsValues)
{
    LoadFlow();
    Start();
    TFlowMarker* pMarker = Marker();
    pMarker->SetEOSToPreviousSection(TVector3{3, 0, 0});
    pMarker->SetFlowState(FLOW_STATE_DIRECTED_SEEKING);
    pMarker->SetElapsedTrack(50.0f);
    pMarker->UpdateFlowMatrix();
    EXPECT_FLOAT_EQ(-1.0f, pMarker->GetBlendFactor());
    pMarker->SetEOSToPreviousSection(TVector3{0, 0, -20});
    pMarker->SetElapsedTrack(25.0f);
    pMarker->UpdateFlowMatrix();
    EXPECT_FLOAT_EQ(0.0f, pMarker->GetBlendFactor());
}

// Tracking limits the offset from the flow line to the spline's radius at the turtle; a tiny
// offset is left alone (and the radius not refreshed); free flight folds the offset into the line.
TEST_F(FlowRunTest, TheLocalPositionIsLimitedToTheRadius)
{
    struct TCase {
        const char* pName;
        EFlowState eState;
        float fRadius;
        TVector3 vLocal;
        TVector3 vExpected;
        float fExpectedRadius;
    };
    const TCase aCases[] = {
        {"tracking, within", FLOW_STATE_DIRECTED_TRACKING, 77.0f, {3, 0, 0}, {3, 0, 0}, 5.0f},
        {"tracking, beyond", FLOW_STATE_DIRECTED_TRACKING, 77.0f, {30, 40, 0}, {3, 4, 0}, 5.0f},
        {"tracking, tiny", FLOW_STATE_DIRECTED_TRACKING, 77.0f, {1e-8f, 0, 0}, {1e-8f, 0, 0}, 77.0f},
        {"seeking, blended radius", FLOW_STATE_DIRECTED_SEEKING, 2.0f, {0, 6, 8}, {0, 1.2f, 1.6f}, 2.0f},
        {"seeking, radius 0", FLOW_STATE_DIRECTED_SEEKING, 0.0f, {0, 6, 8}, {0, 0, 0}, 0.0f},
    };
    for (const TCase& c : aCases) {
        SCOPED_TRACE(c.pName);
        LoadFlow();
        Start();
        TFlowMarker* pMarker = Marker();
        pMarker->SetFlowState(c.eState);
        pMarker->SetRadius(c.fRadius);
        pMarker->SetLocalPosition(c.vLocal);
        pMarker->ClampLocalPosition();
        ExpectVectorNear(c.vExpected, pMarker->GetLocalPosition(), 1e-6f);
        EXPECT_FLOAT_EQ(c.fExpectedRadius, pMarker->GetRadius());
        TVector3 vWorld = pMarker->GetFlowMatrix().TransformVector(pMarker->GetLocalPosition());
        vWorld += pMarker->GetFlowPosition();
        ExpectVectorNear(vWorld, pMarker->GetWorldPosition(), 1e-6f);
        DestroyInstances(ALL_CONTEXTS);
    }
}

TEST_F(FlowRunTest, FreeFlightFoldsTheOffsetIntoTheFlowLine)
{
    LoadFlow();
    Start();
    TFlowMarker* pMarker = Marker();
    ASSERT_TRUE(FramesUntil([&] { return pMarker->GetFlowState() == FLOW_STATE_FREE; }));
    const TVector3 vFlow = pMarker->GetFlowPosition();
    pMarker->SetLocalPosition(TVector3{500, 0, 0});
    pMarker->UpdateFlowMatrix();
    ExpectVectorNear({0, 0, 0}, pMarker->GetLocalPosition());
    ExpectVectorNear({vFlow.x + 500, vFlow.y, vFlow.z}, pMarker->GetFlowPosition(), 1e-3f);
    ExpectVectorNear(pMarker->GetFlowPosition(), pMarker->GetWorldPosition());
    ExpectVectorNear(pMarker->GetFlowPosition(), pMarker->GetFlowMatrix().pos);
}

// A directed turtle without a scene element has no place to give: the marker tracks nothing and
// keeps its frame, the turtle saying once that it does not move.
TEST_F(FlowRunTest, ATurtleWithoutSceneElementLeavesTheFlowFrameAsItWas)
{
    LoadFlow();
    Start();
    TFlowMarker* pMarker = Marker();
    ASSERT_EQ(FLOW_STATE_DIRECTED_TRACKING, pMarker->GetFlowState());
    const TVector3 vFlow = pMarker->GetFlowPosition();
    Turtle()->SetSceneElement(nullptr);
    TestSupport::ExpectAssertions expected;
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    EXPECT_EQ("m_pSceneElement != NULL", expected.Expressions());
    ExpectVectorNear(vFlow, pMarker->GetFlowPosition());
}

// The end of a section heard for another marker changes nothing; a begin never does.
TEST_F(FlowRunTest, SectionEventsForAnotherMarkerChangeNothing)
{
    LoadFlow();
    Start();
    TFlowMarker* pMarker = Marker();
    auto* pOther = Create<TFlowMarker>();
    Section("S1")->m_EndOfSectionEvent.Fire(pOther);
    Section("S1")->m_BeginOfSectionEvent.Fire(pMarker);
    EXPECT_EQ(FLOW_STATE_DIRECTED_TRACKING, pMarker->GetFlowState());
    EXPECT_EQ(Section("S1"), pMarker->GetActiveSection());
    EXPECT_EQ(FLOW_STATE_INVALID, pOther->GetFlowState());
}

} // namespace
