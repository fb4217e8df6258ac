// The free camera flown with pad 3: the pad's mapping onto moves and turns, the pitch limit, the
// yaw's wrap, a frame without input, forward while pitched, input counted once per frame, and
// the camera actors read from a package.
#include "Game/Main/Actors/CameraFreeActor.h"

#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/Actors/CameraActor.h"
#include "Game/Main/Actors/InputControllerCameraFree.h"
#include "Game/Main/Application/Application.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/MatrixExpectations.h"
#include "Support/VirtualPad.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Input/InputManager.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using TestSupport::ExpectVectorNear;
using TestSupport::VirtualPad;

constexpr float FREE_CAMERA_FRAME = 0.5f;
constexpr Sint16 FULL_UP = -32768; // SDL's stick y points down
constexpr Sint16 FULL_RIGHT = 32767;
constexpr Sint16 TRIGGER_RELEASED = -32768;
constexpr Sint16 TRIGGER_FULL = 32767;
// The lightest press the pad reports: 1 of 255.
constexpr Sint16 TRIGGER_LIGHT = -32768 + 259;

class CameraFreeTest : public ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        Create<TApplication>()->Initialize(false);
        for (VirtualPad& pad : m_aPads)
            ASSERT_TRUE(pad.Plugged());
        for (SDL_GameControllerAxis eTrigger : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
            for (VirtualPad& pad : m_aPads)
                pad.SetAxis(eTrigger, TRIGGER_RELEASED);
    }

    // The pad on port 3, the free camera's.
    VirtualPad& Pad3() { return m_aPads[2]; }

    // A camera on a scene node at the position, wired to its controller as a package wires them.
    TCameraFreeActor* MakeCamera(const RwMatrix& placed, bool bControllerUnderCamera = false)
    {
        auto* pNode = Create<TSceneNode>();
        pNode->Initialize(false);
        pNode->SetLocalTransform(&placed);
        auto* pCamera = Create<TCameraFreeActor>();
        auto* pController = Create<TInputControllerCameraFree>();
        pCamera->SetSceneElement(pNode);
        pCamera->SetInputController(pController);
        pController->SetCameraFreeActor(pCamera);
        if (bControllerUnderCamera)
            pController->SetParentActivity(pCamera);
        pCamera->Initialize(false);
        pController->Initialize(false);
        return pCamera;
    }

    TCameraFreeActor* MakeCameraAt(const RwV3d& vPosition)
    {
        TMatrix placed;
        placed.GetPos() = vPosition;
        return MakeCamera(placed);
    }

    // One frame as the level runs it: the pads are read, then the camera's frame.
    static void RunFrame(TCameraFreeActor* pCamera, float fFrameTime = FREE_CAMERA_FRAME)
    {
        TApplication::GetSingleton()->GetInputMgr()->Update(fFrameTime);
        pCamera->BeginFrame(fFrameTime);
        pCamera->Update(fFrameTime);
        pCamera->EndFrame(fFrameTime);
    }

    static const RwMatrix& Local(TCameraFreeActor* pCamera) { return *pCamera->GetLocalTransform(); }

    std::array<VirtualPad, 3> m_aPads;
};

TEST_F(CameraFreeTest, FramesWithoutInputLeaveThePackagesTransform)
{
    TMatrix placed;
    const RwV3d axis{0.3f, 1.0f, -0.2f};
    RwMatrixRotate(&placed, &axis, 40.0f, rwCOMBINEREPLACE);
    placed.GetPos() = {5.0f, -2.0f, 7.0f};
    TCameraFreeActor* pCamera = MakeCamera(placed);
    // Input on the other pads is not the camera's.
    m_aPads[0].SetAxis(SDL_CONTROLLER_AXIS_LEFTY, FULL_UP);
    m_aPads[1].SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, FULL_RIGHT);
    m_aPads[1].SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, TRIGGER_FULL);
    for (int i = 0; i < 3; ++i)
        RunFrame(pCamera);
    TestSupport::ExpectMatrixNear(placed, Local(pCamera), 0.0f);
    ExpectVectorNear({0.0f, 0.0f, 0.0f}, pCamera->GetLocalVelocity(), 0.0f);
}

TEST_F(CameraFreeTest, Pad3MovesAndTurnsTheCameraByItsFixedBindings)
{
    struct Control {
        SDL_GameControllerAxis eAxis;
        Sint16 nValue;
    };
    struct Case {
        const char* pName;
        std::vector<Control> aControls;
        RwV3d vPosition; // after one frame of FREE_CAMERA_FRAME seconds from the origin
        float fYaw;
        float fPitch;
    };
    const Case aCases[] = {
        {"left stick forward: 30 per second along at", {{SDL_CONTROLLER_AXIS_LEFTY, FULL_UP}}, {0.0f, 0.0f, 15.0f}, 0.0f, 0.0f},
        {"left stick right: 30 per second against right", {{SDL_CONTROLLER_AXIS_LEFTX, FULL_RIGHT}}, {-15.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
        {"left trigger, lightly: down at 10 per second", {{SDL_CONTROLLER_AXIS_TRIGGERLEFT, TRIGGER_LIGHT}}, {0.0f, -5.0f, 0.0f}, 0.0f, 0.0f},
        {"right trigger: up at 10 per second", {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, TRIGGER_FULL}}, {0.0f, 5.0f, 0.0f}, 0.0f, 0.0f},
        {"both triggers: the right one wins",
         {{SDL_CONTROLLER_AXIS_TRIGGERLEFT, TRIGGER_FULL}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, TRIGGER_LIGHT}},
         {0.0f, 5.0f, 0.0f}, 0.0f, 0.0f},
        {"right stick right: heading turns by -2 per second", {{SDL_CONTROLLER_AXIS_RIGHTX, FULL_RIGHT}}, {0.0f, 0.0f, 0.0f}, -1.0f, 0.0f},
        {"right stick up: pitch turns by -2 per second", {{SDL_CONTROLLER_AXIS_RIGHTY, FULL_UP}}, {0.0f, 0.0f, 0.0f}, 0.0f, -1.0f},
        {"a stick inside the dead zone: nothing", {{SDL_CONTROLLER_AXIS_LEFTY, 3000}, {SDL_CONTROLLER_AXIS_RIGHTX, -3000}}, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        TCameraFreeActor* pCamera = MakeCameraAt({0.0f, 0.0f, 0.0f});
        for (const Control& control : test.aControls)
            Pad3().SetAxis(control.eAxis, control.nValue);
        RunFrame(pCamera);
        for (const Control& control : test.aControls)
            Pad3().SetAxis(control.eAxis, control.eAxis >= SDL_CONTROLLER_AXIS_TRIGGERLEFT ? TRIGGER_RELEASED : 0);
        ExpectVectorNear(test.vPosition, Local(pCamera).pos, 1e-5f);
        EXPECT_NEAR(test.fYaw, pCamera->GetYaw(), 1e-6f);
        EXPECT_NEAR(test.fPitch, pCamera->GetPitch(), 1e-6f);
        // The next frame, with the pad at rest, moves nothing.
        const TMatrix after = TMatrix().Assign(Local(pCamera));
        RunFrame(pCamera);
        TestSupport::ExpectMatrixNear(after, Local(pCamera), 0.0f);
    }
}

TEST_F(CameraFreeTest, ThePitchStopsAtSeventyDegreesBothWays)
{
    for (Sint16 nStick : {FULL_UP, FULL_RIGHT}) {
        SCOPED_TRACE(nStick);
        const float fLimit = nStick == FULL_UP ? -TCameraFreeActor::PITCH_LIMIT : TCameraFreeActor::PITCH_LIMIT;
        TCameraFreeActor* pCamera = MakeCameraAt({1.0f, 2.0f, 3.0f});
        Pad3().SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, nStick);
        RunFrame(pCamera);
        // A full stick reads 1, or 32767 / 32768 where SDL's axis ends one short.
        EXPECT_NEAR(fLimit > 0.0f ? 1.0f : -1.0f, pCamera->GetPitch(), 1e-4f);
        for (int i = 0; i < 4; ++i)
            RunFrame(pCamera);
        Pad3().SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
        EXPECT_FLOAT_EQ(fLimit, pCamera->GetPitch());
        // At -70 degrees the camera looks up: its at vector rises by sin 70.
        ExpectVectorNear({0.0f, -std::sin(fLimit), std::cos(fLimit)}, Local(pCamera).at, 1e-6f);
        ExpectVectorNear({1.0f, 2.0f, 3.0f}, Local(pCamera).pos, 1e-6f);
    }
}

TEST_F(CameraFreeTest, YawAndPitchWrapAtAFullTurnKeepingTheirSign)
{
    struct Case {
        float fStart;
        float fAdd;
        float fExpected;
    };
    const Case aCases[] = {
        {0.0f, 1.5f, 1.5f},
        {6.0f, 0.5f, 6.5f - 6.2831855f},
        {-6.0f, -0.5f, -6.5f + 6.2831855f},
        {-1.0f, 0.5f, -0.5f},
        {0.5f, -1.0f, -0.5f},
        {0.0f, -6.2831855f, -0.0f},
        {3.0f, 20.0f, std::fmod(23.0f, 6.2831855f)},
    };
    TCameraFreeActor* pCamera = MakeCameraAt({0.0f, 0.0f, 0.0f});
    for (const Case& test : aCases) {
        SCOPED_TRACE(testing::Message() << test.fStart << " + " << test.fAdd);
        pCamera->SetYaw(test.fStart);
        pCamera->AddYaw(test.fAdd);
        EXPECT_NEAR(test.fExpected, pCamera->GetYaw(), 1e-5f);
        pCamera->SetPitch(test.fStart);
        pCamera->AddPitch(test.fAdd);
        EXPECT_NEAR(test.fExpected, pCamera->GetPitch(), 1e-5f);
    }

    // Turned by the pad for four seconds: -8 radians wraps to -8 + 2 pi, still negative.
    pCamera->SetYaw(0.0f);
    pCamera->SetPitch(0.0f);
    Pad3().SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, FULL_RIGHT);
    for (int i = 0; i < 4; ++i)
        RunFrame(pCamera, 1.0f);
    EXPECT_NEAR(-8.0f + 6.2831855f, pCamera->GetYaw(), 1e-5f);
    // The heading turns about the world's vertical: at = (sin yaw, 0, cos yaw).
    const float fYaw = pCamera->GetYaw();
    ExpectVectorNear({std::sin(fYaw), 0.0f, std::cos(fYaw)}, Local(pCamera).at, 1e-5f);
}

TEST_F(CameraFreeTest, ForwardWhilePitchedDownMovesAlongTheViewAndUpStaysVertical)
{
    TCameraFreeActor* pCamera = MakeCameraAt({0.0f, 10.0f, 0.0f});
    pCamera->SetYaw(0.5f);
    pCamera->SetPitch(0.7853982f); // 45 degrees down
    Pad3().SetAxis(SDL_CONTROLLER_AXIS_LEFTY, FULL_UP);
    RunFrame(pCamera);
    const RwMatrix& local = Local(pCamera);
    const float fDown = 15.0f * std::sin(0.7853982f);
    ExpectVectorNear({fDown * std::sin(0.5f), 10.0f - fDown, fDown * std::cos(0.5f)}, local.pos, 1e-4f);
    const float fLevel = std::cos(0.7853982f);
    ExpectVectorNear({fLevel * std::sin(0.5f), -std::sin(0.7853982f), fLevel * std::cos(0.5f)}, local.at, 1e-6f);

    // Rising keeps the view: straight up along the world's vertical.
    Pad3().SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Pad3().SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, TRIGGER_FULL);
    const TMatrix before = TMatrix().Assign(local);
    RunFrame(pCamera);
    TMatrix expected = before;
    expected.GetPos().y += 5.0f;
    TestSupport::ExpectMatrixNear(expected, Local(pCamera), 1e-5f);
}

TEST_F(CameraFreeTest, ATransformSetFromOutsideKeepsItsPositionButNotItsTurn)
{
    TCameraFreeActor* pCamera = MakeCameraAt({0.0f, 0.0f, 0.0f});
    pCamera->SetYaw(1.0f);
    RunFrame(pCamera);
    // A snap to another camera's view between frames.
    TMatrix snapped;
    const RwV3d axis{1.0f, 0.0f, 0.0f};
    RwMatrixRotate(&snapped, &axis, 30.0f, rwCOMBINEREPLACE);
    snapped.GetPos() = {4.0f, 5.0f, 6.0f};
    pCamera->SetLocalTransform(&snapped);
    RunFrame(pCamera);
    TestSupport::ExpectMatrixNear(snapped, Local(pCamera), 0.0f);

    Pad3().SetAxis(SDL_CONTROLLER_AXIS_LEFTX, FULL_RIGHT);
    RunFrame(pCamera);
    TMatrix expected;
    const RwV3d up{0.0f, 1.0f, 0.0f};
    RwMatrixRotate(&expected, &up, 57.295776f, rwCOMBINEREPLACE);
    expected.GetPos() = TVector3(4.0f, 5.0f, 6.0f) - TVector3(expected.right) * 15.0f;
    TestSupport::ExpectMatrixNear(expected, Local(pCamera), 1e-5f);
}

TEST_F(CameraFreeTest, AControllerAlsoInTheActivityTreeCountsItsInputOncePerFrame)
{
    TMatrix placed;
    TCameraFreeActor* pCamera = MakeCamera(placed, true);
    TInputControllerCameraFree* pController = pCamera->GetInputController();
    ASSERT_TRUE(pCamera->IsSubActivity(pController));
    Pad3().SetAxis(SDL_CONTROLLER_AXIS_LEFTY, FULL_UP);
    Pad3().SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, FULL_RIGHT);
    // The camera's update runs its step, which runs the controller, and then its sub-activities.
    // Turned first, it moves 15 along its new view.
    RunFrame(pCamera);
    ExpectVectorNear({15.0f * std::sin(-1.0f), 0.0f, 15.0f * std::cos(-1.0f)}, Local(pCamera).pos, 1e-5f);
    EXPECT_NEAR(-1.0f, pCamera->GetYaw(), 1e-6f);

    // Updates from elsewhere in the tree, before the camera's own step, add nothing either.
    TApplication::GetSingleton()->GetInputMgr()->Update(FREE_CAMERA_FRAME);
    pCamera->BeginFrame(FREE_CAMERA_FRAME);
    pController->Update(FREE_CAMERA_FRAME);
    pController->Update(FREE_CAMERA_FRAME);
    pCamera->Update(FREE_CAMERA_FRAME);
    pCamera->EndFrame(FREE_CAMERA_FRAME);
    EXPECT_NEAR(-2.0f, pCamera->GetYaw(), 1e-6f);
}

// Each link is named as the package loads (the declarations' table); without it the camera stands
// still and the controller does nothing, in silence.
TEST_F(CameraFreeTest, ACameraWithoutControllerStandsStill)
{
    auto* pNode = Create<TSceneNode>();
    pNode->Initialize(false);
    auto* pCamera = Create<TCameraFreeActor>();
    pCamera->SetSceneElement(pNode);
    {
        TestSupport::ExpectAssertions assertions;
        pCamera->Initialize(false);
        EXPECT_EQ("", assertions.Expressions());
    }
    Pad3().SetAxis(SDL_CONTROLLER_AXIS_LEFTY, FULL_UP);
    {
        TestSupport::ExpectAssertions assertions;
        RunFrame(pCamera);
        EXPECT_EQ("", assertions.Expressions());
    }
    ExpectVectorNear({0.0f, 0.0f, 0.0f}, Local(pCamera).pos, 0.0f);

    auto* pController = Create<TInputControllerCameraFree>();
    TestSupport::ExpectAssertions assertions;
    pController->Initialize(false);
    pController->Update(FREE_CAMERA_FRAME);
    EXPECT_EQ("", assertions.Expressions());
}

TEST_F(CameraFreeTest, APackageWiresTheCameraActorsAndTheirController)
{
    TestSupport::DataDrive drive;
    // A context of its own, so that the load leaves the application alone.
    drive.WriteFile("Data/Cameras.xmp", R"(<tavPackage ContextMask="0x00000002">
	<TSceneNode ID="$00000010"><LocalTransform>pos 1m 2m 3m</LocalTransform></TSceneNode>
	<TSceneNode ID="$00000011"><LocalTransform>pos 0m 0m -9m</LocalTransform></TSceneNode>
	<TCameraFreeActor ID="$00000020">
		<SceneElement>REF:$00000010</SceneElement>
		<InputController>REF:$00000021</InputController>
	</TCameraFreeActor>
	<TInputControllerCameraFree ID="$00000021">
		<ParentActivity>REF:$00000020</ParentActivity>
		<CameraFreeActor>REF:$00000020</CameraFreeActor>
	</TInputControllerCameraFree>
	<TCameraActor ID="$00000022"><SceneElement>REF:$00000011</SceneElement></TCameraActor>
</tavPackage>
)");
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Cameras.xmp", ELoadMode::LOAD_AUTO);
    auto* pCamera = Cast<TCameraFreeActor>(TInstance::FindInstance(0x20));
    auto* pController = Cast<TInputControllerCameraFree>(TInstance::FindInstance(0x21));
    auto* pFixed = Cast<TCameraActor>(TInstance::FindInstance(0x22));
    ASSERT_NE(nullptr, pCamera);
    ASSERT_NE(nullptr, pController);
    ASSERT_NE(nullptr, pFixed);
    EXPECT_EQ(pController, pCamera->GetInputController());
    EXPECT_EQ(pCamera, pController->GetCameraFreeActor());
    EXPECT_TRUE(pCamera->IsSubActivity(pController));

    Pad3().SetAxis(SDL_CONTROLLER_AXIS_LEFTY, FULL_UP);
    RunFrame(pCamera);
    ExpectVectorNear({1.0f, 2.0f, 18.0f}, Local(pCamera).pos, 1e-5f);
    // Its first frame measures no velocity; the second moves it 30 per second.
    RunFrame(pCamera);
    ExpectVectorNear({0.0f, 0.0f, 30.0f}, pCamera->GetLocalVelocity(), 1e-4f);
    // A frame at rest measures the rest, not the last move.
    Pad3().SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    RunFrame(pCamera);
    ExpectVectorNear({0.0f, 0.0f, 0.0f}, pCamera->GetLocalVelocity(), 0.0f);
    // The fixed camera actor is a plain actor: it stays where the package put it.
    pFixed->BeginFrame(FREE_CAMERA_FRAME);
    pFixed->Update(FREE_CAMERA_FRAME);
    pFixed->EndFrame(FREE_CAMERA_FRAME);
    ExpectVectorNear({0.0f, 0.0f, -9.0f}, pFixed->GetLocalTransform()->pos, 0.0f);
}

} // namespace
