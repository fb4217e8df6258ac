// The points that ride the flow's paths: the turtle on a spline at a curve time (only while
// enabled, beyond the ends on the end segments), and the look-at and up-vector points on their
// camera paths at an animation frame kept within the path; a camera path that cannot be read is
// reported with its file name.
#include "FlowFixture.h"
#include "Game/Engine/Scene/Bezier.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Application/Application.h"
#include "Support/AssertionCapture.h"
#include "Support/MatrixExpectations.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TestSupport::ExpectAssertions;
using TestSupport::ExpectVectorNear;

class FlowTurtleTest : public FlowTest {};

TEST_F(FlowTurtleTest, AnEnabledTurtleStandsOnItsPathAtItsTimeBeyondTheEndsToo)
{
    TBezier path;
    ASSERT_TRUE(path.Load(TFixedString<256>(GetDataPath(WriteCurve("Line", STRAIGHT_LINE).c_str()))));
    TFlowTurtle* pTurtle = MakeTurtle();
    pTurtle->SetBezier(&path);
    pTurtle->SetEnabled(true);
    struct TCase {
        float fTime;
        float fZ;
    };
    // Outside the curve's knots the end segment on that side goes on along its cubic.
    for (const TCase& c : {TCase{0.0f, 0.0f}, TCase{0.25f, 2.5f}, TCase{1.0f, 10.0f}, TCase{1.5f, 15.0f},
                           TCase{-0.5f, -5.0f}}) {
        SCOPED_TRACE(c.fTime);
        pTurtle->SetPosition(c.fTime);
        pTurtle->UpdateSelf(0.0f);
        const RwMatrix& mWorld = *pTurtle->GetWorldTransform();
        ExpectVectorNear({0, 0, c.fZ}, mWorld.pos);
        ExpectVectorNear({0, 0, 1}, mWorld.at);
        ExpectVectorNear({1, 0, 0}, mWorld.right);
        ExpectVectorNear({0, 1, 0}, mWorld.up);
        EXPECT_EQ(c.fTime, pTurtle->GetPosition());
    }
}

TEST_F(FlowTurtleTest, ADisabledTurtleKeepsItsPlaceAndOnlyMeasuresItsVelocity)
{
    TFlowTurtle* pTurtle = MakeTurtle();
    EXPECT_FALSE(pTurtle->GetEnabled());
    EXPECT_EQ(0.0f, pTurtle->GetPosition());
    TMatrix mPlaced;
    mPlaced.GetPos() = {3, 4, 5};
    pTurtle->SetLocalTransform(&mPlaced);
    pTurtle->SetPosition(0.5f);
    pTurtle->UpdateSelf(0.0f);
    ExpectVectorNear({3, 4, 5}, pTurtle->GetWorldTransform()->pos);
    ExpectVectorNear({0, 0, 0}, pTurtle->GetWorldVelocity());
}

TEST_F(FlowTurtleTest, AnEnabledTurtleWithoutAPathAssertsAndStaysPut)
{
    TFlowTurtle* pTurtle = MakeTurtle();
    pTurtle->SetEnabled(true);
    ExpectAssertions expect;
    pTurtle->UpdateSelf(0.0f);
    EXPECT_TRUE(expect.Saw("m_pBezier != NULL")) << expect.Expressions();
    ExpectVectorNear({0, 0, 0}, pTurtle->GetWorldTransform()->pos);
}

// A free section's turtles are made by its splines, on nodes of their own under the running
// game level's scene root; the section gives them their paths.
TEST_F(FlowTurtleTest, ASplineMakesATurtleUnderTheLevelsSceneRoot)
{
    auto* pApplication = Create<TApplication>();
    pApplication->Initialize(false);
    auto* pRoot = Create<TSceneRoot>();
    pRoot->Initialize(false);
    auto* pLevel = Create<TGameLevel>();
    pLevel->SetSceneRoot(pRoot);
    pApplication->SetCurLevel(pLevel);
    TFlowSpline* pSpline = MakePlainSpline(WriteCurve("Line", STRAIGHT_LINE));

    TFlowTurtle* pTurtle = pSpline->CreateTurtle();
    ASSERT_NE(nullptr, pTurtle);
    TSceneElement* pNode = pTurtle->GetSceneElement();
    ASSERT_NE(nullptr, pNode);
    EXPECT_EQ(pRoot, pNode->GetParent());
    EXPECT_EQ(pRoot, pNode->GetRoot());
    EXPECT_EQ(0.0f, pTurtle->GetPosition());
    EXPECT_FALSE(pTurtle->GetEnabled());
    EXPECT_EQ(nullptr, pTurtle->GetBezier());
    EXPECT_NE(pTurtle, pSpline->CreateTurtle());
}

// The look-at and up-vector points behave alike; each case runs for both.
template <class TCameraPoint>
class FlowCameraPointTest : public FlowTest {};

using CameraPoints = testing::Types<TFlowLookAt, TFlowUpVector>;
TYPED_TEST_SUITE(FlowCameraPointTest, CameraPoints);

TYPED_TEST(FlowCameraPointTest, StandsAtItsFrameKeptWithinThePath)
{
    auto* pPoint = this->template MakeCameraPoint<TypeParam>(this->WriteCurve("Look", LOOK_PATH));
    ExpectVectorNear({0, 0, 20}, pPoint->GetWorldTransform()->pos);
    struct TCase {
        float fFrame;
        float fKeptFrame;
    };
    for (const TCase& c : {TCase{12.0f, 12.0f}, TCase{30.0f, 30.0f}, TCase{45.0f, 30.0f}, TCase{-5.0f, 0.0f}}) {
        SCOPED_TRACE(c.fFrame);
        pPoint->SetPosition(c.fFrame);
        pPoint->UpdateSelf(0.0f);
        EXPECT_EQ(c.fKeptFrame, pPoint->GetPosition());
        ExpectVectorNear({0, 0, 20 + c.fKeptFrame}, pPoint->GetWorldTransform()->pos);
        ExpectVectorNear({0, 0, 0}, pPoint->GetWorldVelocity());
    }
}

TYPED_TEST(FlowCameraPointTest, StartsAtFrameZeroWhateverThePackageSaid)
{
    auto* pPoint = this->template Create<TypeParam>();
    pPoint->SetSceneElement(this->MakeNode());
    pPoint->SetAnimationFilename(this->WriteCurve("Look", LOOK_PATH).c_str());
    pPoint->SetPosition(17.0f);
    pPoint->Initialize(true);
    EXPECT_EQ(0.0f, pPoint->GetPosition());
    ExpectVectorNear({0, 0, 20}, pPoint->GetWorldTransform()->pos);
}

TYPED_TEST(FlowCameraPointTest, APathThatCannotBeReadIsReportedWithItsFileName)
{
    this->m_Drive.WriteFile("Data/Broken.curve", std::string("\x02\x00\x00\x00\x00", 5));
    struct TCase {
        const char* pFile;
        const char* pExpression;
    };
    // A name never set was named as the package loaded: the point has no path, in silence.
    for (const TCase& c : {TCase{"notset", ""}, TCase{"Data\\Missing.curve", "bLoaded != false"},
                           TCase{"Data\\Broken.curve", "bLoaded != false"}}) {
        SCOPED_TRACE(c.pFile);
        ExpectAssertions expect;
        auto* pPoint = this->template Create<TypeParam>();
        pPoint->SetSceneElement(this->MakeNode());
        if (std::string(c.pFile) != "notset")
            pPoint->SetAnimationFilename(c.pFile);
        pPoint->Initialize(false);
        ASSERT_TRUE(*c.pExpression == '\0' ? expect.Count() == 0 : expect.Saw(c.pExpression)) << expect.Expressions();
        if (std::string(c.pFile) != "notset") {
            const auto& captured = expect.Captured();
            const auto itLoad = std::find_if(captured.begin(), captured.end(),
                                             [&](const auto& a) { return a.sExpression == c.pExpression; });
            EXPECT_NE(std::string::npos, itLoad->sMessage.find(c.pFile)) << itLoad->sMessage;
        }
        EXPECT_EQ(nullptr, pPoint->GetBezier());
        // Without its path the point stays where it stands, in silence: its read said why.
        pPoint->SetPosition(10.0f);
        const size_t nBefore = expect.Count();
        pPoint->UpdateSelf(0.0f);
        EXPECT_EQ(nBefore, expect.Count()) << expect.Expressions();
        ExpectVectorNear({0, 0, 0}, pPoint->GetWorldTransform()->pos);
    }
}

} // namespace
