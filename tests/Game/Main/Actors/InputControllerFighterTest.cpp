// The fighter's pad controller: binding the player's profile, moving and banking the fighter in
// the plane, and the fire rates that the mutation level blends.
#include "Game/Main/Actors/InputControllerFighter.h"

#include "FighterFixture.h"
#include "Game/Main/Actors/FighterShootingBehavior.h"
#include "Game/Main/Actors/GameData.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/PlayerProfile.h"
#include "Game/Main/Actors/RocketTargetingController.h"
#include "Game/Main/Actors/ScreenRectangle.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "Support/MatrixExpectations.h"
#include "Support/VirtualKeys.h"
#include "Support/VirtualPad.h"
#include "TAV/Input/InputManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using TestSupport::ArchiveNode;
using TestSupport::ExpectVectorNear;
using TestSupport::VirtualPad;

constexpr Sint16 FIGHTER_FULL_UP = -32768; // SDL's stick y points down
constexpr Sint16 FIGHTER_FULL_RIGHT = 32767;
// Serves both as a stick position and, divided by 32767, as the aim threshold, so a test can put
// the stick exactly on the limit.
constexpr Sint16 HALF_RIGHT = 16384;
// A released trigger is the lowest axis value, not 0 as for a centred stick, so the triggers have
// to be set before they count as released.
constexpr Sint16 FIGHTER_TRIGGER_RELEASED = -32768;
constexpr Sint16 FIGHTER_TRIGGER_FULL = 32767;

// Sets up a virtual pad, a fighter with player index 0, that player's profile and a plane with a
// flow marker. A test then makes a controller with MakeController or MakeArmedController, moves
// the pad's axes, and steps either the controller alone through RunUpdate or the whole fighter
// through RunFrame.
class InputControllerFighterTest : public FighterTest {
protected:
    void SetUp() override
    {
        FighterTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its pad.
        ASSERT_TRUE(m_Pad.Plugged());
        m_pFighter = MakeFighter(true);
        // The index selects the entry of the current profile list, here the one pushed below. It
        // is looked up when a controller is made, so a test may change the index or the list
        // before that.
        m_pFighter->SetPlayerIndex(0);
        auto* pGameData = Create<TGameData>();
        TApplication::GetSingleton()->SetGameData(pGameData);
        pGameData->GetCurPlayerProfileList().push_back(MakeProfile(PAD1_MAPPING));
        m_pMarker = Create<TFlowMarker>();
        m_pPlane = Create<TGamePlaneActor>();
        m_pPlane->SetFlowMarker(m_pMarker);
        for (SDL_GameControllerAxis eTrigger : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
            m_Pad.SetAxis(eTrigger, FIGHTER_TRIGGER_RELEASED);
        // The pad's released triggers read once, so that a press in a test is a fresh one.
        TApplication::GetSingleton()->GetInputMgr()->Update(0.0f);
    }

    // Pad 1 as the demo's players use it.
    static inline const std::vector<ArchiveNode> PAD1_MAPPING = {
        ArchiveNode::Value("Device", "INPUT_DEVICE_PAD1"),
        ArchiveNode::Value("MoveX", "INPUT_CONTROL_LX"),
        ArchiveNode::Value("MoveY", "INPUT_CONTROL_LY"),
        ArchiveNode::Value("AimX", "INPUT_CONTROL_RX"),
        ArchiveNode::Value("AimY", "INPUT_CONTROL_RY"),
        ArchiveNode::Value("ActivateSecWeapon", "INPUT_CONTROL_LTRIGGER"),
        ArchiveNode::Value("UseSecWeapon", "INPUT_CONTROL_RTRIGGER"),
    };

    // Builds a profile from a mapping by the same property reading that packages use. A reading
    // error fails the test but still returns the profile.
    TPlayerProfile* MakeProfile(const std::vector<ArchiveNode>& aMapping)
    {
        auto* pSettings = Create<TPlayerInputSettings>();
        const std::vector<std::string> aErrors = ReadProperties(pSettings, aMapping);
        EXPECT_TRUE(aErrors.empty()) << (aErrors.empty() ? "" : aErrors[0]);
        auto* pProfile = Create<TPlayerProfile>();
        pProfile->SetInputSettings(pSettings);
        return pProfile;
    }

    // A controller of the fighter on the test's plane, which the fighter now runs; started.
    TInputControllerFighter* MakeController()
    {
        auto* pController = Create<TInputControllerFighter>();
        // Both links are set before Initialize, which binds the controls through the fighter's
        // player index and reports what is missing.
        pController->SetGamePlaneActor(m_pPlane);
        pController->SetFighterActor(m_pFighter);
        // The fighter's frame runs the controller set here, so a second call in the same test
        // replaces the first controller for RunFrame.
        m_pFighter->SetInputController(pController);
        pController->Initialize(false);
        return pController;
    }

    // The controller with the fighter's shooting behaviour and its rocket marker, neither of them
    // started: the test runs the controller's Update itself.
    TInputControllerFighter* MakeArmedController()
    {
        // The controller is already initialized when its weapons are attached, so they are picked
        // up by later updates and not by the start.
        TInputControllerFighter* pController = MakeController();
        m_pTargeting = Create<TRocketTargetingController>();
        auto* pMarker = Create<TScreenRectangle>();
        const std::vector<std::string> aErrors =
            ReadProperties(pMarker, {ArchiveNode::Value("Width", "0.1"), ArchiveNode::Value("Height", "0.1")});
        EXPECT_TRUE(aErrors.empty()) << (aErrors.empty() ? "" : aErrors[0]);
        m_pTargeting->SetTargetRectangle(pMarker);
        m_pBehavior = Create<TFighterShootingBehavior>();
        m_pBehavior->SetFighter(m_pFighter);
        m_pBehavior->SetRocketTargetingController(m_pTargeting);
        pController->SetFighterShootingBehavior(m_pBehavior);
        return pController;
    }

    // The pads are read, then the controller's aim and weapons.
    void RunUpdate(TInputControllerFighter* pController, float fFrameTime)
    {
        // The input manager goes first: the controller reads the state it leaves, and would
        // otherwise act on the pad of the previous step.
        TApplication::GetSingleton()->GetInputMgr()->Update(fFrameTime);
        pController->Update(fFrameTime);
    }

    // The pads are read, then the fighter's frame, as the level runs them.
    void RunFrame(float fFrameTime)
    {
        TApplication::GetSingleton()->GetInputMgr()->Update(fFrameTime);
        Frame(m_pFighter, fFrameTime);
    }

    const RwMatrix& Local() { return *m_pFighter->GetLocalTransform(); }

    VirtualPad m_Pad;
    TFighterActor* m_pFighter = nullptr;
    // The behaviour and the targeting controller stay null until MakeArmedController fills them.
    TFighterShootingBehavior* m_pBehavior = nullptr;
    TRocketTargetingController* m_pTargeting = nullptr;
    TFlowMarker* m_pMarker = nullptr;
    TGamePlaneActor* m_pPlane = nullptr;
};

// Makes two controllers for the same fighter, one per player index, while the stick of pad 1 is
// held to the right throughout.
TEST_F(InputControllerFighterTest, StartBindsThePadAndControlsOfThePlayersProfile)
{
    MakeController();
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, FIGHTER_FULL_RIGHT);
    RunFrame(0.5f);
    // Full right moves 10 per second towards negative x, so half a second gives -5.
    EXPECT_NEAR(-5.0f, Local().pos.x, 1e-5f) << "the left stick of pad 1 moved the fighter";

    // Player 2's profile names pad 2: pad 1 moves nothing then.
    std::vector<ArchiveNode> aPad2 = PAD1_MAPPING;
    // Entry 0 of the mapping is the device; the controls keep their names, so only the pad
    // differs.
    aPad2[0] = ArchiveNode::Value("Device", "INPUT_DEVICE_PAD2");
    TApplication::GetSingleton()->GetGameData()->GetCurPlayerProfileList().push_back(MakeProfile(aPad2));
    m_pFighter->SetPlayerIndex(1);
    // Back to the origin, so that the x of 0 expected below means that the still deflected stick
    // of pad 1 had no effect.
    FighterFixture::MoveTo(m_pFighter, {0.0f, 0.0f, 0.0f});
    MakeController();
    RunFrame(0.5f);
    EXPECT_EQ(0.0f, Local().pos.x);
}

// Each case spoils one thing, the player index or one entry of the mapping, and expects exactly
// one assertion while the controller is made.
TEST_F(InputControllerFighterTest, AnIncompleteSetupIsReportedAtStart)
{
    struct Case {
        const char* pName;
        int32_t nPlayerIndex;
        std::vector<ArchiveNode> aMapping;
        std::string sExpressions;
    };
    std::vector<ArchiveNode> aNoDevice(PAD1_MAPPING.begin() + 1, PAD1_MAPPING.end());
    std::vector<ArchiveNode> aNoAimY = PAD1_MAPPING;
    // Index 4 is AimY, so the device and the other controls remain valid and only this one is
    // reported.
    aNoAimY.erase(aNoAimY.begin() + 4);
    const Case aCases[] = {
        {"no player index", -1, PAD1_MAPPING, "nPlayerIndex != -1"},
        {"no device", 0, aNoDevice, "nDevice != INPUT_DEVICE_INVALID"},
        {"a control left out", 0, aNoAimY, "nAimY != INPUT_CONTROL_INVALID"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        // The list is replaced and not extended, so index 0 means the profile of the current case.
        TApplication::GetSingleton()->GetGameData()->GetCurPlayerProfileList() = {MakeProfile(c.aMapping)};
        m_pFighter->SetPlayerIndex(c.nPlayerIndex);
        // Opened after the profile is built, so only what MakeController raises is compared. A new
        // capture per case keeps the cases apart.
        TestSupport::ExpectAssertions expected;
        MakeController();
        EXPECT_EQ(c.sExpressions, expected.Expressions());
    }

}

// A profile or input settings missing from the game data leaves the fighter unsteered. Game data
// read from a package named the gap at its line as it loaded; only data made in code is reported
// here.
TEST_F(InputControllerFighterTest, AMissingProfileOrInputSettingsIsReportedOnlyForDataMadeInCode)
{
    TGameData* pGameData = TApplication::GetSingleton()->GetGameData();
    auto* pWithoutInput = Create<TPlayerProfile>();
    const struct {
        const char* pName;
        TPlayerProfile* pProfile;
        const char* pExpression;
    } aCases[] = {
        {"no profile", nullptr, "pPlayerProfile != NULL"},
        {"no input settings", pWithoutInput, "pInputSettings != NULL"},
    };
    m_pFighter->SetPlayerIndex(0);
    for (const auto& c : aCases) {
        for (const bool bReadFromPackage : {false, true}) {
            SCOPED_TRACE(std::string(c.pName) + (bReadFromPackage ? ", read from a package" : ", made in code"));
            // The list keeps its one entry even in the first case, where that entry is null. This
            // differs from an index beyond the list's end, which is told in the debug output
            // instead.
            pGameData->GetCurPlayerProfileList() = {c.pProfile};
            // Tells the game data whether it came from a package. It has to come before
            // MakeController, since the controller's report depends on it.
            pGameData->Initialize(bReadFromPackage);
            TestSupport::ExpectAssertions expected;
            MakeController();
            // The frame runs under the same capture: comparing the whole text shows that the gap
            // is reported once at the start and not again by the update.
            RunFrame(0.5f);
            EXPECT_EQ(bReadFromPackage ? "" : c.pExpression, expected.Expressions());
        }
    }
}

// A fighter, plane or plane's marker that a package left unset was named at load: the controller
// stands idle through its frames without an assertion. Made in code without it, it asserts where
// it meets the gap.
TEST_F(InputControllerFighterTest, ALinkAPackageLeftUnsetLeavesTheControllerIdle)
{
    // The expression raised by a use of an unset link; it appears once for each such use in the
    // lists below.
    const std::string UNSET = "m_pSubject != NULL && m_pSubject != TAV_INVALID_PTR";
    enum EGap { NO_FIGHTER, NO_PLANE, NO_MARKER };
    const struct {
        const char* pCase;
        EGap eGap;
        // The assertions in the order they are raised, joined by "; ". The order of the calls
        // below therefore matters, and an added or a dropped check changes the text.
        std::string sCodeMade;
    } aCases[] = {
        {"no fighter", NO_FIGHTER, "m_pFighterActor != NULL; " + UNSET + "; pMutationLevel != NULL; " + UNSET},
        {"no plane", NO_PLANE, "m_pGamePlaneActor != NULL; " + UNSET + "; pMarker != NULL"},
        {"a plane without its marker", NO_MARKER, "pMarker != NULL"},
    };
    // Runs every gap with both origins. The controller and plane are made anew each time, because
    // the origin is given to their Initialize.
    for (const auto& c : aCases) {
        for (const bool bReadFromPackage : {true, false}) {
            SCOPED_TRACE(std::string(c.pCase) + (bReadFromPackage ? ", read from a package" : ", made in code"));
            auto* pController = Create<TInputControllerFighter>();
            m_pFighter->SetInputController(pController);
            auto* pBehavior = Create<TFighterShootingBehavior>();
            pBehavior->SetFighter(m_pFighter);
            // The behaviour is linked and has its fighter, so that the gap under test is the one
            // that shows up.
            pController->SetFighterShootingBehavior(pBehavior);
            auto* pPlane = Create<TGamePlaneActor>();
            pPlane->GetFighterList().push_back(m_pFighter);
            if (c.eGap != NO_MARKER)
                pPlane->SetFlowMarker(m_pMarker);
            pController->SetGamePlaneActor(c.eGap == NO_PLANE ? nullptr : pPlane);
            pController->SetFighterActor(c.eGap == NO_FIGHTER ? nullptr : m_pFighter);
            {
                // The plane stands on no node of its own here.
                TestSupport::ExpectAssertions nodeless;
                // The plane's own assertions go into a capture that ends with this block, which
                // keeps them out of the list compared below.
                pPlane->Initialize(bReadFromPackage);
            }
            TestSupport::ExpectAssertions expected;
            pController->Initialize(bReadFromPackage);
            // The update is called directly and then the fighter's frame is run, so both the
            // aiming and the moving side meet the gap.
            RunUpdate(pController, 0.1f);
            RunFrame(0.1f);
            EXPECT_EQ(bReadFromPackage ? "" : c.sCodeMade, expected.Expressions());
        }
    }
}

// The list holds one profile, so index 1 lies beyond its end. That is answered by a line of debug
// output naming the index and the fighter, and the controller stays unbound.
TEST_F(InputControllerFighterTest, APlayerWithoutCurrentProfileIsToldAndReadsNoPad)
{
    m_pFighter->SetPlayerIndex(1);
    m_pFighter->SetName("Fighter2.Game");
    // Opened before the controller is made, because the message is written during its start.
    TestSupport::DebugOutputCapture output;
    MakeController();
    EXPECT_EQ("No current player profile for player index 1: the controls of \"Fighter2.Game\" stay unbound.\n",
              output.Text());
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, FIGHTER_FULL_RIGHT);
    RunFrame(0.5f);
    EXPECT_EQ(0.0f, Local().pos.x);
}

// Separates two things that the flow's matrix could affect: the fighter's axes follow the turned
// flow, while the stick still moves it along the plane's own x and y.
TEST_F(InputControllerFighterTest, TheStickMovesTheFighterInThePlaneAlongTheFlowsAxes)
{
    // The flow turned by 90 degrees about z: the fighter's axes are the flow's, scaled by 1.6.
    TMatrix flow;
    RwMatrixRotate(&flow, &TVector3::UnitZ, 90.0f, rwCOMBINEREPLACE);
    // The plane already holds this marker, so the controllers made below see the turned flow.
    m_pMarker->SetFlowMatrix(flow);
    struct Case {
        const char* pName;
        Sint16 nX;
        Sint16 nY;
        RwV3d vPosition; // after one frame of 0.5 s from (0.1, 0.2, 0.3)
    };
    // At 10 per second a frame of 0.5 s moves 5 units: right takes x from 0.1 to -4.9, and up
    // takes y from 0.2 to 5.2. A deflection of 20 out of 32767 counts as none.
    const Case aCases[] = {
        {"at rest", 0, 0, {0.1f, 0.2f, 0.3f}},
        {"right: towards the plane's negative x at 10 per second", FIGHTER_FULL_RIGHT, 0, {-4.9f, 0.2f, 0.3f}},
        {"up: along the plane's y", 0, FIGHTER_FULL_UP, {0.1f, 5.2f, 0.3f}},
        {"inside the dead zone: nothing", 20, -20, {0.1f, 0.2f, 0.3f}},
    };
    TInputControllerFighter* pController = MakeController();
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        // One controller serves all cases, so the fighter is put back each time; otherwise the
        // movements would add up.
        FighterFixture::MoveTo(m_pFighter, {0.1f, 0.2f, 0.3f});
        m_Pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, c.nX);
        m_Pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, c.nY);
        RunFrame(0.5f);
        ExpectVectorNear(c.vPosition, Local().pos);
        ExpectVectorNear({0.0f, 1.6f, 0.0f}, Local().right);
        ExpectVectorNear({-1.6f, 0.0f, 0.0f}, Local().up);
        ExpectVectorNear({0.0f, 0.0f, 1.6f}, Local().at);
        EXPECT_EQ(0.0f, pController->GetBankingY()) << "no banking without a MaxTurnAngle";
    }

    // The stick is held fully right again, yet a fighter that is not input controlled stays where
    // it was put.
    m_pFighter->SetIsInputControlled(false);
    FighterFixture::MoveTo(m_pFighter, {0.1f, 0.2f, 0.3f});
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, FIGHTER_FULL_RIGHT);
    RunFrame(0.5f);
    ExpectVectorNear({0.1f, 0.2f, 0.3f}, Local().pos);
}

TEST_F(InputControllerFighterTest, BankingFollowsTheTurnAsIfNoFrameLastedLongerThanATenth)
{
    TInputControllerFighter* pController = MakeController();
    pController->SetScale(0.4f);
    // A scale of 1 keeps the local axes at unit length, so they can be compared with plain sines
    // and cosines below.
    pController->SetFighterScale(1.0f);
    // Full right gives a sideways speed of 0.4, so a bank target of 0.5: 30 degrees.
    pController->SetMaxTurnAngle(1.25f);
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, FIGHTER_FULL_RIGHT);
    struct Step {
        float fFrameTime;
        float fBankingY;  // after the step
        float fPositionX; // the movement takes the whole frame time
    };
    // Each step closes min(dt, 0.1) x 15 of the gap to the target: 1.5 (overshooting), then 0.75.
    const Step aSteps[] = {{0.5f, 0.75f, -0.2f}, {0.05f, 0.5625f, -0.22f}};
    for (const Step& step : aSteps) {
        SCOPED_TRACE(step.fFrameTime);
        RunFrame(step.fFrameTime);
        EXPECT_NEAR(step.fBankingY, pController->GetBankingY(), 1e-5f);
        EXPECT_NEAR(0.0f, pController->GetBankingX(), 1e-6f) << "no vertical movement";
        EXPECT_NEAR(step.fPositionX, Local().pos.x, 1e-5f);
        // Turned about the plane's y axis by -bank x 60 degrees: the right axis swings towards +z.
        const float fRadians = step.fBankingY * 60.0f * 3.1415927f / 180.0f;
        ExpectVectorNear({std::cos(fRadians), 0.0f, std::sin(fRadians)}, Local().right);
        ExpectVectorNear({0.0f, 1.0f, 0.0f}, Local().up);
    }

    // Up tilts the nose about x: target -(3 x 0.4) x 1.25 / 4.
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, FIGHTER_FULL_UP);
    // With 10 a frame of 0.1 s closes the whole gap, 0.1 x 10 = 1, so the bank lands on its target
    // of -0.375 in a single step.
    pController->SetBankingAccelerationScale(10.0f);
    RunFrame(0.1f);
    EXPECT_NEAR(-0.375f, pController->GetBankingX(), 1e-5f);
}

TEST_F(InputControllerFighterTest, TheFireRatesBlendHalfOfEachMutationIntoTheStandardOnes)
{
    struct Case {
        int32_t nOrganicPoints;
        int32_t nMechanicPoints;
        float fBulletFireDelay;
        float fRocketFireInterval;
    };
    // 1, 3 and 10 points give levels 1, 2 and 4. Full organic takes 0.025 off the bullet delay of
    // 0.1, so level 2 takes off half of that, 0.0125, and leaves 0.0875. Level 1 takes off a
    // quarter, which leaves 0.09375; the mechanic side changes nothing, as its full level shows.
    const Case aCases[] = {
        {0, 0, 0.1f, 1.0f},           // standard
        {10, 0, 0.075f, 0.75f},       // full organic: half standard, half organic
        {0, 10, 0.1f, 1.0f},          // full mechanic
        {3, 0, 0.0875f, 0.875f},      // organic level 2
        {1, 1, 0.09375f, 0.9375f},    // a quarter of each side's level
        {15, 0, 0.075f, 0.75f},       // beyond level 4 the level counts as full
    };
    TInputControllerFighter* pController = MakeController();
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nOrganicPoints << " / " << c.nMechanicPoints);
        // Both sides are set in every case, because the fighter keeps its points from the case
        // before.
        m_pFighter->GetMutationLevel()->SetOrganicPoints(c.nOrganicPoints);
        m_pFighter->GetMutationLevel()->SetMechanicPoints(c.nMechanicPoints);
        // Called directly, so the blend is checked without any pad input or frame time.
        pController->UpdateFireRates();
        EXPECT_FLOAT_EQ(c.fBulletFireDelay, pController->GetBulletFireDelay());
        EXPECT_FLOAT_EQ(c.fRocketFireInterval, pController->GetRocketFireInterval());
    }
}

// Checks the order within an update: the fire time is compared with the delay of 0.1 first, and
// the frame's time is added afterwards.
TEST_F(InputControllerFighterTest, TheAimAsksForFireOncePerDelayAndKeepsTheRemainder)
{
    // A sixteenth of a second is exact in binary, so the frame time itself adds no rounding error.
    constexpr float FRAME = 0.0625f;
    struct Case {
        const char* pName;
        Sint16 nAimX;
        Sint16 nAimY;
        float fFireTime; // before the update
        bool bFires;
        float fFireTimeAfter;
    };
    // From 0.25 two whole delays are taken, 0.05 remains, and the frame makes it 0.1125. The case
    // of 0.09 would reach 0.1525 with the frame added first, and then it would fire.
    const Case aCases[] = {
        {"whole delays go, the remainder stays", FIGHTER_FULL_RIGHT, 0, 0.25f, true, 0.05f + FRAME},
        {"a fire time equal to the delay fires", 0, FIGHTER_FULL_UP, 0.1f, true, FRAME},
        {"too early", FIGHTER_FULL_RIGHT, 0, 0.09f, false, 0.09f + FRAME},
        {"a stick at the threshold does not fire", HALF_RIGHT, 0, 0.25f, false, 0.25f + FRAME},
        {"at rest", 0, 0, 0.25f, false, 0.25f + FRAME},
    };
    TInputControllerFighter* pController = MakeArmedController();
    // Computed like the stick's own reading, so the case with HALF_RIGHT lies exactly on the
    // threshold and shows that the aim must exceed it.
    pController->SetBulletAimTreshold(HALF_RIGHT / 32767.0f);
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        // Cleared by hand, because a request left from an earlier case would look like a shot in
        // this one.
        m_pBehavior->SetBulletFireRequest(false);
        m_Pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, c.nAimX);
        m_Pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, c.nAimY);
        pController->SetBulletFireTime(c.fFireTime);
        RunUpdate(pController, FRAME);
        EXPECT_EQ(c.bFires, m_pBehavior->GetBulletFireRequest());
        EXPECT_NEAR(c.fFireTimeAfter, pController->GetBulletFireTime(), 1e-6f);
        if (c.bFires) {
            EXPECT_FLOAT_EQ(c.nAimX / 32767.0f, m_pBehavior->GetFireDirection().x) << "the raw stick";
            // SDL's y points down, hence the minus. The negative side is divided by 32768, so full
            // up gives exactly 1, as full right does with 32767.
            EXPECT_FLOAT_EQ(-c.nAimY / 32768.0f, m_pBehavior->GetFireDirection().y);
        }
    }
}

// A delay of 0 is the edge case of taking whole delays off the fire time: a division by it would
// give an infinity or a NaN.
TEST_F(InputControllerFighterTest, WithoutAFireDelayTheStickFiresOncePerUpdate)
{
    TInputControllerFighter* pController = MakeArmedController();
    // The fighter has no mutation points here, so the blended delay is this standard one, 0.
    pController->SetStandardBulletFireDelay(0.0f);
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, FIGHTER_FULL_RIGHT);
    for (int i = 0; i < 3; ++i) {
        m_pBehavior->SetBulletFireRequest(false);
        RunUpdate(pController, 0.1f);
        EXPECT_TRUE(m_pBehavior->GetBulletFireRequest());
        // The time before the update is dropped and only the frame's 0.1 remains, in the first
        // round as in the third.
        EXPECT_FLOAT_EQ(0.1f, pController->GetBulletFireTime()) << "no time piles up, and no NaN";
    }
}

// Goes through press, hold and release of the left trigger, and shows that the right stick serves
// either the bullets or the rocket marker, not both.
TEST_F(InputControllerFighterTest, TheLeftTriggerHoldsTheRocketWeaponAndTheAimMovesItsMarker)
{
    TInputControllerFighter* pController = MakeArmedController();
    m_pTargeting->SetTargetPos(0.5f, 0.5f);
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, FIGHTER_TRIGGER_FULL);
    RunUpdate(pController, 0.1f);
    EXPECT_TRUE(m_pBehavior->GetSecondaryWeaponActive()) << "on at the press";

    // Ten times the standard delay, so a bullet would be due at once if the deflected aim still
    // asked for fire.
    pController->SetBulletFireTime(1.0f);
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, FIGHTER_FULL_RIGHT);
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, FIGHTER_FULL_UP);
    RunUpdate(pController, 0.1f);
    EXPECT_TRUE(m_pBehavior->GetSecondaryWeaponActive()) << "held, it stays on";
    EXPECT_FALSE(m_pBehavior->GetBulletFireRequest()) << "the aim moves the marker instead";
    // The fire time stands still while the rocket weapon is on: neither the frame's time is added
    // nor a delay taken off.
    EXPECT_EQ(1.0f, pController->GetBulletFireTime());
    // A fully pushed stick moves the marker by 1 per second, so 0.1 s takes x from 0.5 to 0.6.
    // Screen y grows downwards, so up takes y to 0.4.
    EXPECT_NEAR(0.6f, m_pTargeting->GetTargetPosX(), 1e-5f);
    EXPECT_NEAR(0.4f, m_pTargeting->GetTargetPosY(), 1e-5f) << "up is up the screen";

    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, FIGHTER_TRIGGER_RELEASED);
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    RunUpdate(pController, 0.1f);
    EXPECT_FALSE(m_pBehavior->GetSecondaryWeaponActive()) << "off at the release";
}

TEST_F(InputControllerFighterTest, OnTheKeyboardTheMarkerStartsSlowAndSpeedsUpToTheSticksFullSpeed)
{
    // A key reads as a stick pushed all the way: a tap must still place the marker finely, and a
    // held key reaches what the pad's stick gives, the same at every frame rate.
    m_Pad.Pull();
    // The keys are used with the pad pulled, so they are the only input left to steer by.
    TestSupport::VirtualKeys keys;
    TInputControllerFighter* pController = MakeArmedController();
    // The same expectations hold for 60, 20 and 10 updates per second, so the distance must not
    // depend on how the time is divided.
    for (const float fStep : {1.0f / 60.0f, 1.0f / 20.0f, 0.1f}) {
        SCOPED_TRACE(fStep);
        auto hold = [&](float fSeconds) {
            // Rounded and not cut off: 0.1 s at a sixtieth has to give 6 updates even if the float
            // quotient falls just below 6.
            for (int i = 0; i < static_cast<int>(std::lround(fSeconds / fStep)); ++i)
                RunUpdate(pController, fStep);
        };
        // Starting near the left edge leaves room for the whole run, which ends at 0.91 at most.
        m_pTargeting->SetTargetPos(0.05f, 0.5f);
        // Q goes down one update before L, because without the rocket weapon the aim would not
        // move the marker.
        keys.Set(SDL_SCANCODE_Q, true);
        RunUpdate(pController, fStep);
        ASSERT_TRUE(m_pBehavior->GetSecondaryWeaponActive()) << "Q holds the rocket weapon";

        keys.Set(SDL_SCANCODE_L, true);
        hold(0.1f);
        // The speed grows from 0 to 1 within half a second, so after t seconds the marker has gone
        // t x t: 0.01 for a tenth. With one update of 0.1 s, using the speed reached at its end
        // would give 0.02.
        EXPECT_NEAR(0.06f, m_pTargeting->GetTargetPosX(), 1e-4f) << "a tap of a tenth of a second: a hundredth";
        keys.Set(SDL_SCANCODE_L, false);
        // The update without the key does more than stop the marker: it lets the next press speed
        // up from rest again.
        RunUpdate(pController, fStep);
        EXPECT_NEAR(0.06f, m_pTargeting->GetTargetPosX(), 1e-4f) << "let go, it stops";

        keys.Set(SDL_SCANCODE_L, true);
        hold(1.0f);
        // 0.25 while speeding up for half a second and 0.5 in the half second at full speed add
        // 0.75 to 0.06.
        EXPECT_NEAR(0.81f, m_pTargeting->GetTargetPosX(), 1e-3f)
            << "held anew for a second: half a second speeding up from rest, then half at full speed";
        const float fBefore = m_pTargeting->GetTargetPosX();
        RunUpdate(pController, fStep);
        EXPECT_NEAR(fStep, m_pTargeting->GetTargetPosX() - fBefore, 1e-5f) << "full speed, as the stick's";
        EXPECT_FLOAT_EQ(0.5f, m_pTargeting->GetTargetPosY());

        // Both keys are let go, so the next step size starts with the weapon off and the speed at
        // rest.
        keys.Set(SDL_SCANCODE_L, false);
        keys.Set(SDL_SCANCODE_Q, false);
        RunUpdate(pController, fStep);
        EXPECT_FALSE(m_pBehavior->GetSecondaryWeaponActive());
    }
}

// One marker and one controller run through all steps, so each row depends on those before it and
// the rows cannot be reordered.
TEST_F(InputControllerFighterTest, TheMarkerReturnsToTheCentreOnceAWhileAfterTheWeaponWentOff)
{
    TInputControllerFighter* pController = MakeArmedController();
    // With a delay of 1 the first two steps, 0.6 + 0.6 = 1.2, pass it only in the second.
    pController->SetResetTargetPosDelay(1.0f);
    m_pTargeting->SetTargetPos(0.2f, 0.3f);
    struct Step {
        const char* pName;
        bool bTrigger;
        float fFrameTime;
        float fMovedTo;      // where the marker is put before the step; below 0: left alone
        float fTargetPosX;   // after the step
    };
    // The centre is 0.5. The marker is moved to 0.8 while the weapon is on, so the last three rows
    // can tell a marker left alone from one put back.
    const Step aSteps[] = {
        {"counting from the start", false, 0.6f, -1.0f, 0.2f},
        {"a second after the start: back in the centre", false, 0.6f, -1.0f, 0.5f},
        {"the weapon on", true, 0.1f, -1.0f, 0.5f},
        {"moved while on: no counting", true, 0.5f, 0.8f, 0.8f},
        {"released: counting anew", false, 0.1f, -1.0f, 0.8f},
        {"half a second after the release", false, 0.5f, -1.0f, 0.8f},
        {"a second after the release: back", false, 0.5f, -1.0f, 0.5f},
    };
    for (const Step& step : aSteps) {
        SCOPED_TRACE(step.pName);
        m_Pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, step.bTrigger ? FIGHTER_TRIGGER_FULL : FIGHTER_TRIGGER_RELEASED);
        // Moved before the update, so a reset made by that same update would show in the position.
        if (step.fMovedTo >= 0.0f)
            m_pTargeting->SetTargetPos(step.fMovedTo, step.fMovedTo);
        RunUpdate(pController, step.fFrameTime);
        EXPECT_FLOAT_EQ(step.fTargetPosX, m_pTargeting->GetTargetPosX());
    }
    // -1 marks the timer as idle, which sets it apart from 0, a count that has just begun.
    EXPECT_EQ(-1.0f, pController->GetResetTargetPosTimer()) << "no further reset until the next switch";
}

// The first press comes before the standard interval of 1 is over, and holding it is no fresh
// press. The trigger is then released and pressed again, so in the last update the missing target
// is what holds the rocket back.
TEST_F(InputControllerFighterTest, RocketsWaitForTheirIntervalAFreshPressAndATarget)
{
    TInputControllerFighter* pController = MakeArmedController();
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, FIGHTER_TRIGGER_FULL);
    RunUpdate(pController, 0.4f);
    RunUpdate(pController, 0.4f);
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, FIGHTER_TRIGGER_RELEASED);
    RunUpdate(pController, 0.4f);
    m_Pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, FIGHTER_TRIGGER_FULL);
    RunUpdate(pController, 0.4f);
    // Four updates of 0.4 s add up to 1.6, so no shot has set the timer back.
    EXPECT_NEAR(1.6f, pController->GetRocketIntervalTimer(), 1e-5f)
        << "a press without a target fires nothing and the interval runs on";
}

TEST_F(InputControllerFighterTest, AFanSpreadsItsRocketsEvenlyFromLeftToRight)
{
    struct Case {
        int nRockets;
        std::vector<float> aAngles;
    };
    // The fan covers 180 degrees, and n rockets leave n - 1 gaps: 5 rockets stand 180 / 4 = 45
    // degrees apart. A single rocket has no gap to divide by and goes straight ahead.
    const Case aCases[] = {
        {0, {}},
        {1, {0.0f}},
        {2, {-90.0f, 90.0f}},
        {5, {-90.0f, -45.0f, 0.0f, 45.0f, 90.0f}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.nRockets);
        std::vector<float> aAngles;
        for (int i = 0; i < c.nRockets; ++i)
            aAngles.push_back(TInputControllerFighter::RocketFanAngle(c.nRockets, i));
        // Exact comparison works here, since these angles are all exact as floats. For 0 rockets
        // the function is not called and both lists are empty.
        EXPECT_EQ(c.aAngles, aAngles);
    }
}

TEST_F(InputControllerFighterTest, PackagesCarryTheSettingsButNotTheTwoTimers)
{
    TInputControllerFighter* pController = MakeController();
    // The property is held in radians and set here to 30 degrees, to be found as 30 in the written
    // text.
    pController->SetMaxTurnAngle(30.0f * 3.1415927f / 180.0f);
    const std::string sWritten = WrittenProperties(pController);
    size_t nAt = 0;
    for (const char* pName : {"GamePlaneActor", "FighterActor", "MaxTurnAngle", "MaxTurnThrust", "FighterScale",
                              "Scale", "BulletFireTime", "BulletFireDelay", "BulletAimTreshold", "RocketFireInterval",
                              "StandardBulletFireDelay", "StandardRocketFireInterval", "OrganicBulletFireDelay",
                              "OrganicRocketFireInterval", "MechanicBulletFireDelay", "MechanicRocketFireInterval",
                              "ResetTargetPosDelay", "BankingAccelerationScale", "BankingGlobalScale"}) {
        // The search begins at the previous hit, so a property written before it is not found. The
        // "=" ties the match to the end of a name.
        const size_t nFound = sWritten.find(std::string(pName) + "=", nAt);
        EXPECT_NE(std::string::npos, nFound) << pName << " in order in\n" << sWritten;
        // After a miss the position stays, so one absent property does not make the names after it
        // fail as well.
        nAt = nFound == std::string::npos ? nAt : nFound;
    }
    EXPECT_NE(std::string::npos, sWritten.find("MaxTurnAngle=30\n")) << "angles are written in degrees\n" << sWritten;
    // Searched without the "=", so the timers' names may not occur anywhere in the text.
    for (const char* pTimer : {"RocketIntervalTimer", "ResetTargetPosTimer"})
        EXPECT_EQ(std::string::npos, sWritten.find(pTimer)) << pTimer;
}

} // namespace
