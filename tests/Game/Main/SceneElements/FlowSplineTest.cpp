// The flow spline moving a marker along itself: by length rather than curve time, with the turtle,
// the camera points and the animation frame following; the triggers it passes, once each going
// forward and never going back; the end with the remaining triggers before "EndOfSplineEvent";
// radius and influence between their keypoints; the camera frame; placing a seeking marker; and
// a spline file that cannot be read.
#include "FlowFixture.h"
#include "Game/Engine/Scene/Bezier.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowPathFile.h"
#include "Support/AssertionCapture.h"
#include "Support/MatrixExpectations.h"
#include "Support/RecordingReporter.h"
#include "FlowListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;
using TestSupport::ExpectMatrixNear;
using TestSupport::ExpectVectorNear;

// A line along z whose speed grows: its curve time runs ahead of its length at the start.
constexpr const char* UNEVEN_LINE = "spline\n"
                                    "knot 0 0 0  0 0 2  0 0 2\n"
                                    "knot 0 0 10  0 0 18  0 0 18\n";

class FlowSplineTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        m_pListener = Create<TFlowListener>();
        m_pListener->Initialize(false);
        m_pMarker = Create<TFlowMarker>();
        m_pTurtle = MakeTurtle();
        m_pMarker->SetFlowTurtleDirected(m_pTurtle);
    }

    // A trigger at the position that the listener hears.
    TFlowSplineTrigger* MakeTrigger(float fPosition)
    {
        auto* pTrigger = MakeKeypoint<TFlowSplineTrigger>(fPosition);
        m_pListener->m_OnTrigger.Subscribe(&pTrigger->GetTriggerEvent());
        return pTrigger;
    }

    // The positions of the triggers heard since the last call, in order.
    std::vector<float> Heard()
    {
        std::vector<float> positions;
        for (const TTriggerHandlerData& data : m_pListener->m_Heard)
            positions.push_back(data.m_pTrigger->GetPosition());
        m_pListener->m_Heard.clear();
        return positions;
    }

    // The marker's step onto the spline after it covered the distance, as a section runs it.
    void AdvanceTo(TFlowSpline* pSpline, float fElapsedTrack)
    {
        m_pMarker->SetElapsedTrack(fElapsedTrack);
        pSpline->Advance(m_pMarker);
    }

    // Puts the marker's world position at the point: its offset from the flow line is zero.
    void PutMarkerAt(const RwV3d& vPosition)
    {
        m_pMarker->SetFlowPosition(vPosition);
        const RwV3d vZero{0, 0, 0};
        m_pMarker->SetLocalPosition(vZero);
        m_pMarker->ClampLocalPosition();
    }

    TFlowListener* m_pListener = nullptr;
    TFlowMarker* m_pMarker = nullptr;
    TFlowTurtle* m_pTurtle = nullptr;
};

TEST_F(FlowSplineTest, TheWalkFiresTheTriggersOfAnIntervalInOrderOfPosition)
{
    // Listed out of order, with two at one place (the first listed stays) and two off the spline.
    TFlowSpline* pSpline = MakeCameraSpline({MakeTrigger(0.5f), MakeTrigger(0.0f), MakeTrigger(1.0f),
                                             MakeTrigger(0.25f), MakeTrigger(1.5f), MakeTrigger(-0.1f),
                                             MakeTrigger(0.5f)});
    const TFlowSplineTrigger* pFirstAtHalf = pSpline->GetTriggerList()[0];
    struct TCase {
        float fFrom;
        float fTo;
        std::vector<float> fired;
    };
    const TCase cases[] = {
        {0.0f, 0.3f, {0.0f, 0.25f}},
        {0.25f, 0.5f, {0.25f}},          // from its own time, not at the next one
        {0.5f, 2.0f, {0.5f, 1.0f}},      // the end of the spline
        {0.0f, 2.0f, {0.0f, 0.25f, 0.5f, 1.0f}},
        {0.3f, 0.3f, {}},
        {0.6f, 0.2f, {}},                // going back fires nothing
        {1.0f, 0.0f, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fFrom << " to " << c.fTo);
        pSpline->FireTriggers(c.fTo, c.fFrom, m_pMarker);
        for (const TTriggerHandlerData& data : m_pListener->m_Heard) {
            EXPECT_EQ(m_pMarker, data.m_pFlowMarker);
            EXPECT_EQ(pSpline, data.m_pFlowSpline);
            if (data.m_pTrigger->GetPosition() == 0.5f) {
                EXPECT_EQ(pFirstAtHalf, data.m_pTrigger);
            }
        }
        EXPECT_EQ(c.fired, Heard());
    }
}

TEST_F(FlowSplineTest, EachTriggerFiresOncePerForwardPass)
{
    TFlowSpline* pSpline = MakeCameraSpline({MakeTrigger(0.0f), MakeTrigger(0.45f), MakeTrigger(1.0f)});
    struct TStep {
        float fElapsedTrack;
        std::vector<float> fired;
    };
    // The line is 10 long: the trigger at 0.45 stands at 4.5.
    const TStep steps[] = {
        {0.0f, {}},      // standing at the start, the turtle has not moved yet
        {2.0f, {0.0f}},  // the start's trigger on the first step beyond it
        {4.5f, {}},      // a trigger at the new time waits for the next step
        {5.0f, {0.45f}},
        {6.0f, {}},
        {4.0f, {}},      // backwards, frame after frame, fires nothing
        {3.0f, {}},
        {3.5f, {}},
        {5.5f, {0.45f}}, // passing it forward again is a new pass
        {9.5f, {}},
        {10.5f, {1.0f}}, // the end's trigger before the end
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.fElapsedTrack);
        AdvanceTo(pSpline, step.fElapsedTrack);
        EXPECT_EQ(step.fired, Heard());
    }
}

TEST_F(FlowSplineTest, TheEndFiresTheRemainingTriggersThenTheEventWithTheOvershootCarried)
{
    TFlowSpline* pSpline = MakeCameraSpline({MakeTrigger(0.7f), MakeTrigger(1.0f)});
    m_pListener->m_OnEndOfSpline.Subscribe(&pSpline->GetEndOfSplineEvent());
    float fElapsedAtEnd = -1.0f;
    m_pListener->m_fnOnEndOfSpline = [&](TFlowMarker* pMarker, TFlowSpline* pEnded) {
        EXPECT_EQ(m_pMarker, pMarker);
        EXPECT_EQ(pSpline, pEnded);
        fElapsedAtEnd = pMarker->GetElapsedTrack();
    };
    AdvanceTo(pSpline, 5.0f);
    AdvanceTo(pSpline, 12.5f);
    EXPECT_EQ((std::vector<std::string>{"trigger 0.7", "trigger 1", "end"}), m_pListener->m_Log);
    EXPECT_FLOAT_EQ(2.5f, fElapsedAtEnd);
    // The turtle and the camera points stay where the last step put them.
    EXPECT_FLOAT_EQ(0.5f, m_pTurtle->GetPosition());
    EXPECT_FLOAT_EQ(15.0f, pSpline->GetFlowLookAt()->GetPosition());
}

// Handlers may end and make subscriptions while the event calls them: a trigger's handler that
// leaves stops hearing it, one that comes back hears the next pass.
TEST_F(FlowSplineTest, HandlersMayUnsubscribeAndResubscribeWhileTheyAreCalled)
{
    TFlowSplineTrigger* pTrigger = MakeTrigger(0.5f);
    TFlowListener* pOther = Create<TFlowListener>();
    pOther->m_OnTrigger.Subscribe(&pTrigger->GetTriggerEvent());
    TFlowSpline* pSpline = MakeCameraSpline({pTrigger});
    // Each listener, on hearing, ends both subscriptions: the other is then not called.
    auto Leave = [&](TTriggerHandlerData*) {
        m_pListener->m_OnTrigger.UnsubscribeAll();
        pOther->m_OnTrigger.UnsubscribeAll();
    };
    m_pListener->m_fnOnTrigger = Leave;
    pOther->m_fnOnTrigger = Leave;
    AdvanceTo(pSpline, 6.0f);
    EXPECT_EQ(1u, m_pListener->m_Heard.size() + pOther->m_Heard.size());
    AdvanceTo(pSpline, 2.0f);
    AdvanceTo(pSpline, 6.0f);
    EXPECT_EQ(1u, m_pListener->m_Heard.size() + pOther->m_Heard.size());

    // A handler that subscribes again while it is called hears the next pass, not this one.
    m_pListener->m_Heard.clear();
    pOther->m_Heard.clear();
    m_pListener->m_OnTrigger.Subscribe(&pTrigger->GetTriggerEvent());
    m_pListener->m_fnOnTrigger = [&](TTriggerHandlerData* pData) {
        m_pListener->m_OnTrigger.UnsubscribeAll();
        m_pListener->m_OnTrigger.Subscribe(&pData->m_pTrigger->GetTriggerEvent());
    };
    AdvanceTo(pSpline, 2.0f);
    AdvanceTo(pSpline, 6.0f);
    AdvanceTo(pSpline, 2.0f);
    AdvanceTo(pSpline, 6.0f);
    EXPECT_EQ(2u, m_pListener->m_Heard.size());
}

TEST_F(FlowSplineTest, TheMarkerMovesByLengthAndTheFrameFollowsTheLength)
{
    TSplineParts parts;
    parts.sFile = WriteCurve("Uneven", UNEVEN_LINE);
    parts.pLookAt = MakeCameraPoint<TFlowLookAt>(WriteCurve("Look", LOOK_PATH));
    parts.pUpVector = MakeCameraPoint<TFlowUpVector>(WriteCurve("Up", UP_PATH));
    parts.fStartFrame = 6.0f;
    parts.fEndFrame = 26.0f;
    TFlowSpline* pSpline = MakeSpline(parts);
    ASSERT_NEAR(10.0f, pSpline->GetLength(), 1e-3f);
    m_pTurtle->SetBezier(pSpline->GetBezier());
    m_pTurtle->SetEnabled(true);
    for (float fElapsedTrack : {0.5f, 2.5f, 5.0f, 9.0f}) {
        SCOPED_TRACE(fElapsedTrack);
        AdvanceTo(pSpline, fElapsedTrack);
        m_pTurtle->UpdateSelf(0.0f);
        // On a straight line the length covered is the distance along z.
        EXPECT_NEAR(fElapsedTrack, m_pTurtle->GetWorldTransform()->pos.z, 2e-3f);
        const float fTime = pSpline->GetBezier()->ArcLengthToTime(fElapsedTrack / 10.0f);
        EXPECT_FLOAT_EQ(fTime, m_pTurtle->GetPosition());
        EXPECT_NE(fElapsedTrack / 10.0f, fTime);
        const float fFrame = 6.0f + 20.0f * fElapsedTrack / 10.0f;
        EXPECT_FLOAT_EQ(fFrame, m_pMarker->GetRelativeAnimationTime());
        EXPECT_FLOAT_EQ(fFrame, parts.pLookAt->GetPosition());
        EXPECT_FLOAT_EQ(fFrame, parts.pUpVector->GetPosition());
        ExpectVectorNear({0, 0, 20 + fFrame}, parts.pLookAt->GetWorldTransform()->pos);
        ExpectVectorNear({0, 10, fFrame}, parts.pUpVector->GetWorldTransform()->pos);
    }
    // 10 long over 20 frames: the marker's speed for 30 frames a second.
    EXPECT_NEAR(1.5f, pSpline->GetSpeedFactor(), 1e-4f);
}

// A marker whose package left its turtle unset was named at load: a spline leaves it where it is,
// quietly. Made in code without one, the marker's step asserts.
TEST_F(FlowSplineTest, AMarkerWithoutItsTurtleStaysWhereItIs)
{
    TSplineParts parts;
    parts.sFile = WriteCurve("Uneven", UNEVEN_LINE);
    TFlowSpline* pSpline = MakeSpline(parts);
    for (const bool bReadFromPackage : {true, false}) {
        SCOPED_TRACE(bReadFromPackage ? "read from a package" : "made in code");
        auto* pMarker = Create<TFlowMarker>();
        pMarker->Initialize(bReadFromPackage);
        pMarker->SetElapsedTrack(2.5f);
        ExpectAssertions expected;
        pSpline->Advance(pMarker);
        EXPECT_EQ(bReadFromPackage ? "" : "pTurtle != NULL", expected.Expressions());
        EXPECT_FLOAT_EQ(2.5f, pMarker->GetElapsedTrack());
    }
}

TEST_F(FlowSplineTest, StandingAtTheStartTellsTheBeginAndResetsTheCameraPoints)
{
    TFlowSpline* pSpline = MakeCameraSpline({MakeTrigger(0.0f)});
    m_pListener->m_OnBeginOfSpline.Subscribe(&pSpline->GetBeginOfSplineEvent());
    for (float fElapsedTrack : {0.0f, -1.0f}) {
        SCOPED_TRACE(fElapsedTrack);
        AdvanceTo(pSpline, fElapsedTrack);
        EXPECT_EQ((std::vector<std::string>{"begin"}), m_pListener->m_Log);
        EXPECT_EQ(0.0f, m_pTurtle->GetPosition());
        m_pListener->m_Log.clear();
    }
    AdvanceTo(pSpline, 1.0f);
    EXPECT_EQ((std::vector<std::string>{"trigger 0"}), m_pListener->m_Log);
}

TEST_F(FlowSplineTest, RadiusAndInfluenceRunBetweenTheirKeypointsAndBeyond)
{
    struct TCase {
        const char* pName;
        std::vector<std::pair<float, float>> keys;
        float fPosition;
        float fRadius;
    };
    const TCase cases[] = {
        {"no key", {}, 0.5f, 0.0f},
        {"one key", {{0.5f, 7.0f}}, 0.5f, 0.0f},
        {"between two", {{0.2f, 2.0f}, {0.6f, 6.0f}}, 0.4f, 4.0f},
        {"before two", {{0.2f, 2.0f}, {0.6f, 6.0f}}, 0.0f, 0.0f},
        {"after two", {{0.2f, 2.0f}, {0.6f, 6.0f}}, 1.0f, 10.0f},
        {"at a key", {{0.0f, 1.0f}, {0.5f, 3.0f}, {1.0f, 9.0f}}, 0.5f, 3.0f},
        {"second segment", {{0.0f, 1.0f}, {0.5f, 3.0f}, {1.0f, 9.0f}}, 0.75f, 6.0f},
        {"beyond the last", {{0.0f, 1.0f}, {0.5f, 3.0f}, {1.0f, 9.0f}}, 1.5f, 15.0f},
        {"before the first", {{0.0f, 1.0f}, {0.5f, 3.0f}, {1.0f, 9.0f}}, -0.5f, -1.0f},
        {"listed backwards", {{1.0f, 9.0f}, {0.5f, 3.0f}, {0.0f, 1.0f}}, 0.25f, 2.0f},
        {"same place twice", {{0.0f, 1.0f}, {1.0f, 5.0f}, {1.0f, 100.0f}}, 0.5f, 3.0f},
    };
    const std::string sFile = WriteCurve("Line", STRAIGHT_LINE);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.pName);
        TSplineParts parts;
        parts.sFile = sFile;
        for (const auto& [fPosition, fValue] : c.keys) {
            parts.radii.push_back(MakeRadius(fPosition, fValue));
            parts.influences.push_back(MakeInfluence(fPosition, {fValue, 2 * fValue, -fValue}));
        }
        TFlowSpline* pSpline = MakeSpline(parts);
        EXPECT_NEAR(c.fRadius, pSpline->GetRadius(c.fPosition), 1e-5f);
        if (c.keys.size() < 2) {
            ExpectAssertions expect;
            ExpectVectorNear({0, 0, 0}, pSpline->GetInfluence(c.fPosition), 0.0f);
            ASSERT_EQ(1u, expect.Count());
            EXPECT_EQ("Spline contained not enough influence caps", expect.Captured()[0].sMessage);
            // Read from a package, whose check named the spline at its line, it says no more.
            pSpline->Initialize(true);
            ExpectAssertions quiet;
            ExpectVectorNear({0, 0, 0}, pSpline->GetInfluence(c.fPosition), 0.0f);
            EXPECT_EQ("", quiet.Expressions());
        } else {
            ExpectVectorNear({c.fRadius, 2 * c.fRadius, -c.fRadius}, pSpline->GetInfluence(c.fPosition));
        }
    }
}

// A spline steers by its camera points or else by two influence keypoints or more: its check
// names a package's spline that has neither, which would otherwise assert every frame.
TEST_F(FlowSplineTest, TheCheckNamesASplineThatCannotSteer)
{
    const std::string sFile = WriteCurve("Line", STRAIGHT_LINE);
    TSplineParts free;
    free.sFile = sFile;
    free.influences = {MakeInfluence(0.0f, {1, 1, 1}), MakeInfluence(1.0f, {2, 2, 2})};
    TSplineParts oneKey;
    oneKey.sFile = sFile;
    oneKey.influences = {MakeInfluence(0.5f, {1, 1, 1})};
    const struct {
        const char* pName;
        TFlowSpline* pSpline;
        const char* pError;
    } cases[] = {
        {"camera points", MakeCameraSpline(), nullptr},
        {"two influence keypoints", MakeSpline(free), nullptr},
        {"one influence keypoint", MakeSpline(oneKey), "InfluenceList needs two keypoints or more"},
        {"nothing to steer by", MakePlainSpline(sFile), "InfluenceList needs two keypoints or more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        TestSupport::RecordingReporter reporter;
        c.pSpline->Check(&reporter);
        if (c.pError == nullptr)
            EXPECT_EQ("", reporter.Joined());
        else
            EXPECT_TRUE(reporter.Reported(c.pError)) << reporter.Joined();
    }
}

TEST_F(FlowSplineTest, TheCameraLooksAtTheLookAtPointWithTheUpPointAbove)
{
    TFlowSpline* pSpline = MakeCameraSpline();
    // Look-at (0, 0, 20), up point (0, 10, 0).
    const RwV3d vEye{0, 0, 0};
    ExpectMatrixNear(TestSupport::MakeMatrix({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, vEye), *pSpline->GetCameraFrame(&vEye));
    // From beside the line the camera turns to the look-at point; its up lies in the plane of the
    // up point, square to the view.
    const RwV3d vBeside{20, 0, 0};
    const RwMatrix& mFrame = *pSpline->GetCameraFrame(&vBeside);
    const float s2 = std::sqrt(0.5f), s3 = std::sqrt(1.0f / 3.0f), s6 = std::sqrt(1.0f / 6.0f);
    ExpectVectorNear({-s2, 0, s2}, mFrame.at);
    ExpectVectorNear({s6, 2 * s6, s6}, mFrame.right);
    ExpectVectorNear({-s3, s3, -s3}, mFrame.up);
    ExpectVectorNear(vBeside, mFrame.pos);

    TFlowSpline* pFree = MakePlainSpline(WriteCurve("Line", STRAIGHT_LINE));
    ExpectAssertions expect;
    pFree->GetCameraFrame(&vEye);
    ASSERT_EQ(1u, expect.Count());
    EXPECT_EQ("Spline does not have a camera lookat and upvector.", expect.Captured()[0].sMessage);
}

TEST_F(FlowSplineTest, ASeekingMarkerIsPlacedOnlyOncePastTheStartPlane)
{
    TFlowSpline* pSpline = MakeCameraSpline();
    m_pMarker->SetElapsedTrack(7.0f);
    m_pTurtle->SetPosition(0.8f);
    PutMarkerAt({1, 2, -0.5f});
    EXPECT_FALSE(pSpline->PlaceMarker(m_pMarker));
    EXPECT_TRUE(m_pMarker->GetActiveSectionSynched());
    EXPECT_EQ(7.0f, m_pMarker->GetElapsedTrack());
    EXPECT_EQ(0.8f, m_pTurtle->GetPosition());

    PutMarkerAt({1, 2, 3.0f});
    EXPECT_TRUE(pSpline->PlaceMarker(m_pMarker));
    EXPECT_NEAR(3.0f, m_pMarker->GetElapsedTrack(), 1e-3f);
    EXPECT_EQ(0.0f, m_pTurtle->GetPosition());
}

TEST_F(FlowSplineTest, TheMarkerIsPutAtTheStartOrNearTheEnd)
{
    TFlowSpline* pSpline = MakeCameraSpline();
    pSpline->SetMarkerToEnd(m_pMarker);
    ExpectVectorNear({0, 0, 9.9f}, m_pMarker->GetFlowPosition());
    pSpline->SetMarkerToStart(m_pMarker);
    ExpectVectorNear({0, 0, 0}, m_pMarker->GetFlowPosition());
}

// For an element that a package read, a path file that is not there was named at its package line
// and a damaged one by the curve's reader: the element's own assertion does not follow. Made in
// code, it is the element's report.
TEST_F(FlowSplineTest, APathFileThatAPackageNamedIsNotToldOfAgainByItsElement)
{
    m_Drive.WriteFile("Data/Broken.curve", std::string("\x05\x00\x00\x00\x00", 5));
    struct TCase {
        const char* pFile;
        bool bPropertiesRead;
        const char* pExpressions;
    };
    for (const TCase& c : {TCase{"Data\\Missing.curve", true, ""}, TCase{"Data\\Missing.curve", false, "false; bLoaded != false"},
                           TCase{"Data\\Broken.curve", true, "false"},
                           TCase{"Data\\Broken.curve", false, "false; bLoaded != false"}}) {
        SCOPED_TRACE(std::string(c.pFile) + (c.bPropertiesRead ? " read from a package" : " made in code"));
        ExpectAssertions expect;
        EXPECT_EQ(nullptr, ReadFlowPathFile(c.pFile, c.bPropertiesRead));
        EXPECT_EQ(c.pExpressions, expect.Expressions());
    }
}

TEST_F(FlowSplineTest, ASplineFileThatCannotBeReadIsReportedWithItsName)
{
    m_Drive.WriteFile("Data/Broken.curve", std::string("\x05\x00\x00\x00\x00", 5));
    struct TCase {
        const char* pFile;
        const char* pExpression;
        const char* pNamed;
    };
    for (const TCase& c : {TCase{"Data\\Missing.curve", "bLoaded != false", "Data\\Missing.curve"},
                           TCase{"Data\\Broken.curve", "bLoaded != false", "Data\\Broken.curve"},
                           TCase{"Data\\Look.curve", "pBezier->GetType() == TBezier::TYPE_Spline", "Data\\Look.curve"},
                           TCase{"notset", "", nullptr}}) {
        SCOPED_TRACE(c.pFile);
        WriteCurve("Look", LOOK_PATH);
        ExpectAssertions expect;
        TFlowSpline* pSpline = MakePlainSpline(c.pFile, {MakeTrigger(0.5f)});
        // A name never set was named as the package loaded: it gives no path, in silence.
        ASSERT_TRUE(*c.pExpression == '\0' ? expect.Count() == 0 : expect.Saw(c.pExpression)) << expect.Expressions();
        if (c.pNamed != nullptr) {
            const auto& captured = expect.Captured();
            const auto itLoad = std::find_if(captured.begin(), captured.end(),
                                             [&](const auto& a) { return a.sExpression == c.pExpression; });
            EXPECT_NE(std::string::npos, itLoad->sMessage.find(c.pNamed)) << itLoad->sMessage;
        }
        EXPECT_EQ(nullptr, pSpline->GetBezier());
        // Reported once: a marker seeking or tracking the spline without its path passes it at
        // once, as at its end, and is not moved; no trigger fires.
        const size_t nBefore = expect.Count();
        m_pListener->m_Log.clear();
        m_pListener->m_OnEndOfSpline.Subscribe(&pSpline->GetEndOfSplineEvent());
        const TVector3 vFlow = m_pMarker->GetFlowPosition();
        EXPECT_FALSE(pSpline->PlaceMarker(m_pMarker));
        AdvanceTo(pSpline, 1.0f);
        pSpline->SetMarkerToStart(m_pMarker);
        pSpline->SetMarkerToEnd(m_pMarker);
        EXPECT_EQ(nBefore, expect.Count()) << expect.Expressions();
        EXPECT_EQ((std::vector<std::string>{"end", "end"}), m_pListener->m_Log);
        ExpectVectorNear(vFlow, m_pMarker->GetFlowPosition());
        EXPECT_TRUE(m_pListener->m_Heard.empty());
    }
}

} // namespace
