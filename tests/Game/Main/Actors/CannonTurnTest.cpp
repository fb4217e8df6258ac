#include "Game/Main/Actors/CannonTurn.h"

#include "CannonFixture.h"
#include "Game/Graphics/JointAsset.h"
#include "Game/Main/Actors/MidbossCannonTurnPA.h"
#include "Game/Main/Actors/WorldCannonTurnPA.h"
#include "Kits/RenderWare/KitStreamFixtures.h"
#include "SampleCannon.h"
#include "Support/AssertionCapture.h"
#include "Support/MatrixExpectations.h"
#include "TAV/ActivityFramework/AnimationUtilities.h"
#include "TAV/Core/Garbage.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using TestSupport::ExpectAssertions;
using TestSupport::ExpectVectorNear;

constexpr float CANNON_TURN_FRAME = 1.0f / 30.0f;
const float HALF_SQRT2 = std::sqrt(0.5f);

template <class TTurnAnimation>
const TCannonTurn& TurnOf(TProcAnimation* pTurnAnimation)
{
    return static_cast<TTurnAnimation*>(pTurnAnimation)->GetTurn();
}

// Either kind of turn animation: the root joint it names, its class and the turn it runs.
struct TTurnKind {
    const char* pRootJoint;
    TFactory* (*fnFactory)();
    const TCannonTurn& (*fnTurn)(TProcAnimation*);
};

class CannonTurnTest : public CannonTest, public testing::WithParamInterface<TTurnKind> {
protected:
    void SetUp() override
    {
        CannonTest::SetUp();
        m_pBody = MakeCannonBody();
        m_pTurnAnimation = static_cast<TProcAnimation*>(GetParam().fnFactory()->CreateInstance());
        m_pMixer = MakeMixer(m_pBody, m_pTurnAnimation);
    }
    const TCannonTurn& Turn() const { return GetParam().fnTurn(m_pTurnAnimation); }
    void Frames(int nFrames)
    {
        for (int i = 0; i < nFrames; ++i)
            m_pMixer->Update(CANNON_TURN_FRAME);
    }
    const RwMatrix& Barrel() const { return *RwFrameGetLTM(BarrelFrame(m_pBody)); }

    TSceneBody* m_pBody = nullptr;
    TProcAnimation* m_pTurnAnimation = nullptr;
    TAnimMixer* m_pMixer = nullptr;
};

TEST_P(CannonTurnTest, AnglesStayZeroUntilTheFirstApplyBindsTheJoints)
{
    PlacePlane({10.0f, -10.0f, 0.0f});
    m_pTurnAnimation->Update(CANNON_TURN_FRAME);
    EXPECT_FALSE(Turn().IsBound());
    // The first frame measures before the mixer's Apply binds: the barrel keeps its posture.
    Frames(1);
    EXPECT_TRUE(Turn().IsBound());
    EXPECT_EQ(0.0f, Turn().GetHeading());
    EXPECT_EQ(0.0f, Turn().GetPitch());
    ExpectVectorNear({0.0f, 0.0f, 1.0f}, Barrel().at);
    Frames(1);
    EXPECT_NEAR(90.0f, Turn().GetHeading(), 1e-3f);
    EXPECT_NEAR(45.0f, Turn().GetPitch(), 1e-3f);
}

TEST_P(CannonTurnTest, HeadingAndPitchFollowThePlaneFromTheRootJoint)
{
    // The root joint stands at the world's origin in an unturned rest frame.
    const struct {
        const char* pWhere;
        RwV3d vPlane;
        float fHeading;
        float fPitch;
        // Where the barrel joint's at axis points after the turn.
        RwV3d vBarrelAt;
    } cases[] = {
        {"ahead: a whole turn", {0.0f, 0.0f, 10.0f}, 360.0f, 0.0f, {0.0f, 0.0f, 1.0f}},
        {"behind", {0.0f, 0.0f, -10.0f}, 180.0f, 0.0f, {0.0f, 0.0f, -1.0f}},
        {"right", {10.0f, 0.0f, 0.0f}, 90.0f, 0.0f, {1.0f, 0.0f, 0.0f}},
        {"left", {-10.0f, 0.0f, 0.0f}, 270.0f, 0.0f, {-1.0f, 0.0f, 0.0f}},
        {"at the root: x = z = 0", {0.0f, 0.0f, 0.0f}, 180.0f, 0.0f, {0.0f, 0.0f, -1.0f}},
        // Below, the pitch is positive and the joint is turned by its negative about its right
        // axis, which raises its at axis: the models carry their barrels along the rotation
        // joint's -at (its base posture turns it half round), so the barrel sinks to the plane.
        {"straight below", {0.0f, -10.0f, 0.0f}, 180.0f, 90.0f, {0.0f, 1.0f, 0.0f}},
        {"ahead and below", {0.0f, -10.0f, 10.0f}, 360.0f, 45.0f, {0.0f, HALF_SQRT2, HALF_SQRT2}},
        {"ahead and above", {0.0f, 10.0f, 10.0f}, 360.0f, -45.0f, {0.0f, -HALF_SQRT2, HALF_SQRT2}},
        {"behind and below", {0.0f, -10.0f, -10.0f}, 180.0f, 45.0f, {0.0f, HALF_SQRT2, -HALF_SQRT2}},
    };
    Frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pWhere);
        PlacePlane(c.vPlane);
        Frames(1);
        EXPECT_NEAR(c.fHeading, Turn().GetHeading(), 1e-3f);
        EXPECT_NEAR(c.fPitch, Turn().GetPitch(), 1e-3f);
        ExpectVectorNear(c.vBarrelAt, Barrel().at);
    }
}

TEST_P(CannonTurnTest, TurnsStartFromTheComposedPoseEveryFrame)
{
    PlacePlane({10.0f, -10.0f, 10.0f});
    Frames(2);
    const RwMatrix first = Barrel();
    const float fHeading = Turn().GetHeading();
    Frames(5);
    TestSupport::ExpectMatrixNear(first, Barrel());
    EXPECT_EQ(fHeading, Turn().GetHeading());
    EXPECT_NEAR(45.0f, fHeading, 1e-3f);
}

TEST_P(CannonTurnTest, TheSkinDrawsTheTurnedJoint)
{
    PlacePlane({10.0f, 0.0f, 0.0f});
    Frames(2);
    RpHAnimHierarchy* pHierarchy = GetClumpHierarchy(m_pBody->GetRpClump());
    const RwMatrix* pBone = GetHierarchyNodeMatrix(RpHAnimIDGetIndex(pHierarchy, CANNON_BARREL), pHierarchy);
    ASSERT_NE(nullptr, pBone);
    ExpectVectorNear({1.0f, 0.0f, 0.0f}, pBone->at);
}

TEST_P(CannonTurnTest, AnglesAreMeasuredInTheRestFrameOfTheBinding)
{
    Frames(1);
    const RwMatrix rest = Turn().GetRestMatrix();
    // The cannon moves past the plane and turns half round; the rest frame stays as bound.
    PlacePlane({0.0f, 0.0f, 10.0f});
    RwMatrix moved;
    const RwV3d vUp{0.0f, 1.0f, 0.0f};
    RwMatrixRotate(&moved, &vUp, 180.0f, rwCOMBINEREPLACE);
    moved.pos = {0.0f, 0.0f, 20.0f};
    m_pBody->SetLocalTransform(&moved);
    Frames(1);
    TestSupport::ExpectMatrixNear(rest, Turn().GetRestMatrix());
    EXPECT_NEAR(180.0f, Turn().GetHeading(), 1e-3f) << "the plane lies behind along the rest frame's at axis";
}

TEST_P(CannonTurnTest, AJointTurnedInTheWorldPitchesAboutItsWorldRightAxis)
{
    // The cannon stands turned a quarter round: its at axis is the world's +x.
    RwMatrix turned;
    const RwV3d vUp{0.0f, 1.0f, 0.0f};
    RwMatrixRotate(&turned, &vUp, 90.0f, rwCOMBINEREPLACE);
    m_pBody->SetLocalTransform(&turned);
    PlacePlane({10.0f, -10.0f, 0.0f});
    Frames(2);
    EXPECT_NEAR(360.0f, Turn().GetHeading(), 1e-3f);
    EXPECT_NEAR(45.0f, Turn().GetPitch(), 1e-3f);
    ExpectVectorNear({HALF_SQRT2, HALF_SQRT2, 0.0f}, Barrel().at);
    ExpectVectorNear({0.0f, 0.0f, -1.0f}, Barrel().right);
}

// A root joint asset that is gone is named in one line; one whose tag names no joint of the
// model was named as the cannon loaded, and nothing more is said. The cannon then does not turn.
TEST_P(CannonTurnTest, AMissingJointIsReportedOnceAndNothingTurns)
{
    const std::string sJoint = GetParam().pRootJoint;
    const struct {
        const char* pWhat;
        std::function<void(TJointAsset*)> fnBreak;
        const char* pExpression;
        std::string sMessage;
    } aCases[] = {
        // The asset of the first case is the one the second takes away.
        {"no joint of its tag", [](TJointAsset* pJoint) { pJoint->SetTagNumber(0); }, "", ""},
        {"gone",
         [](TJointAsset* pJoint) {
             MarkAsGarbage(pJoint);
             TerminateGarbage();
         },
         "pJointAsset != NULL", "The joint asset " + sJoint + " is not loaded: the cannon does not turn"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        c.fnBreak(FindJointAsset(StaticNameId(GetParam().pRootJoint)));
        auto* pTurnAnimation = static_cast<TProcAnimation*>(GetParam().fnFactory()->CreateInstance());
        TAnimMixer* pMixer = MakeMixer(MakeCannonBody(), pTurnAnimation);
        PlacePlane({10.0f, 0.0f, 0.0f});
        {
            ExpectAssertions assertions;
            pMixer->Update(CANNON_TURN_FRAME);
            const std::string sExpression = c.pExpression;
            ASSERT_EQ(sExpression.empty() ? 0u : 1u, assertions.Count()) << assertions.Expressions();
            if (!sExpression.empty()) {
                EXPECT_EQ(sExpression, assertions.Captured()[0].sExpression);
                EXPECT_EQ(c.sMessage, assertions.Captured()[0].sMessage);
            }
        }
        for (int i = 0; i < 3; ++i)
            pMixer->Update(CANNON_TURN_FRAME);
        const TCannonTurn& turn = GetParam().fnTurn(pTurnAnimation);
        EXPECT_FALSE(turn.IsBound());
        EXPECT_EQ(0.0f, turn.GetHeading());
    }
}

// Each kind names its own root joint; the test above takes that one away.
INSTANTIATE_TEST_SUITE_P(BothKinds, CannonTurnTest,
                         testing::Values(TTurnKind{"WorldCannon_HELP_Root.JointAsset", &TWorldCannonTurnPA::GetFactory,
                                                   &TurnOf<TWorldCannonTurnPA>},
                                         TTurnKind{"MidbossCannon_HELP_Root.JointAsset",
                                                   &TMidbossCannonTurnPA::GetFactory, &TurnOf<TMidbossCannonTurnPA>}),
                         [](const testing::TestParamInfo<TTurnKind>& info) {
                             return std::string(info.param.pRootJoint).starts_with("World") ? "WorldCannon"
                                                                                           : "MidbossCannon";
                         });

// The demo's cannon models, as the build writes them, with their base postures: whatever the
// cannon's place and the plane's, the barrel's end lies on the line from the turret's pivot to
// the plane.
class DemoCannonTurnTest : public CannonTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        CannonTest::SetUp();
        const std::string sModel = GetParam();
        auto* pAsset = Create<TClumpAsset>();
        pAsset->SetUseShaderPlugin(false);
        const std::string sModelBytes = Built("Game/Enemies/Models/" + sModel + ".dff");
        const std::vector<uint8_t> modelData(sModelBytes.begin(), sModelBytes.end());
        MemoryStream stream(modelData);
        ASSERT_TRUE(RwStreamFindChunk(stream, rwID_CLUMP, nullptr, nullptr));
        pAsset->ReadFromStream(stream);
        m_Drive.WriteFile("Data/Posture.anm", Built("Game/Enemies/Models/" + sModel + "_BasePosture.anm"));
        m_pBasePosture->SetFilename("Data/Posture.anm");
        m_pBasePosture->Load();
        m_pModel = pAsset;
        m_pTurnFactory = sModel == "WorldCannon" ? TWorldCannonTurnPA::GetFactory() : TMidbossCannonTurnPA::GetFactory();
    }
    // A cannon of the model standing at its place, turned about y by the angle, with its turn
    // animation bound there.
    void PlaceCannon(const RwV3d& vPosition, float fTurn)
    {
        m_pBody = MakeBody(m_pRoot, m_pRoot, m_pModel);
        RwMatrix placed;
        const RwV3d vUp{0.0f, 1.0f, 0.0f};
        RwMatrixRotate(&placed, &vUp, fTurn, rwCOMBINEREPLACE);
        placed.pos = vPosition;
        m_pBody->SetLocalTransform(&placed);
        m_pMixer = MakeMixer(m_pBody, static_cast<TProcAnimation*>(m_pTurnFactory->CreateInstance()));
    }
    static std::string Built(const std::string& sPath)
    {
        std::ifstream file(std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data" / sPath, std::ios::binary);
        EXPECT_TRUE(file.good()) << "the build writes " << sPath;
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    RwV3d JointPosition(int32_t nTag) const
    {
        RpHAnimHierarchy* pHierarchy = GetClumpHierarchy(m_pBody->GetRpClump());
        return RwFrameGetLTM(GetHierarchyNodeFrame(RpHAnimIDGetIndex(pHierarchy, nTag), pHierarchy))->pos;
    }
    static RwV3d Direction(const RwV3d& vFrom, const RwV3d& vTo)
    {
        RwV3d vWay;
        RwV3dSub(&vWay, &vTo, &vFrom);
        RwV3dNormalize(&vWay, &vWay);
        return vWay;
    }

    TClumpAsset* m_pModel = nullptr;
    TFactory* m_pTurnFactory = nullptr;
    TSceneBody* m_pBody = nullptr;
    TAnimMixer* m_pMixer = nullptr;
};

TEST_P(DemoCannonTurnTest, TheBarrelPointsAtThePlane)
{
    const struct {
        const char* pWhere;
        RwV3d vCannon;
        float fCannonTurn;
        RwV3d vPlane;
    } cases[] = {
        {"level ahead", {0.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.6f, 20.0f}},
        {"below and to the right", {0.0f, 11.0f, 20.0f}, 0.0f, {5.0f, 6.0f, 12.0f}},
        {"above and behind", {10.0f, 3.0f, 31.0f}, 0.0f, {2.0f, 9.0f, 40.0f}},
        {"below, the cannon turned", {0.0f, 5.0f, 0.0f}, 120.0f, {-8.0f, 0.0f, 3.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pWhere);
        PlaceCannon(c.vCannon, c.fCannonTurn);
        PlacePlane(c.vPlane);
        for (int i = 0; i < 2; ++i)
            m_pMixer->Update(CANNON_TURN_FRAME);
        const RwV3d vPivot = JointPosition(2);
        ExpectVectorNear(Direction(vPivot, c.vPlane), Direction(vPivot, JointPosition(3)), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(BothModels, DemoCannonTurnTest, testing::Values("WorldCannon", "MidbossCannon"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
