/*
 * Turns six axes of one pad into movement and rotation of a free camera. Initialize ends in Start,
 * which binds the axes once. Update refreshes them and passes each deflection on to the camera,
 * scaled by the frame time so that the speed does not depend on the frame rate.
 */
#include "Game/Main/Actors/InputControllerCameraFree.h"

#include "Game/Main/Actors/CameraFreeActor.h"
#include "Game/Main/Application/Application.h"
#include "TAV/Core/Assert.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Input/InputIds.h"
#include "TAV/Input/InputManager.h"

TAV_IMPLEMENT_CLASS(TInputControllerCameraFree, TActorController, FACTORY_PRIORITY_CONTROLLER, 1);
TAV_IMPLEMENT_FIELDS(TInputControllerCameraFree, TActorController);

TAV_PROPERTIES(TInputControllerCameraFree) {
    TAV_REQUIRED_PROPERTY(POINTER, "CameraFreeActor", GetCameraFreeActor, SetCameraFreeActor);
}

namespace {

constexpr float MOVE_SPEED = 30.0f;
constexpr float CLIMB_SPEED = 10.0f;
constexpr float TURN_SPEED = 2.0f;

} // namespace

template <class TArchive>
void TInputControllerCameraFree::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "CameraFreeActor", m_pCameraFreeActor);
}

TCameraFreeActor* TInputControllerCameraFree::GetCameraFreeActor() const { return m_pCameraFreeActor.GetLivePtr(); }

void TInputControllerCameraFree::SetCameraFreeActor(TCameraFreeActor* pCamera) { m_pCameraFreeActor.Assign(pCamera); }

void TInputControllerCameraFree::Initialize(bool bPropertiesRead)
{
    TActorController::Initialize(bPropertiesRead);
    Start();
}

void TInputControllerCameraFree::Start()
{
    // Started again, the channels keep their bindings.
    if (m_LX.GetBindingCount() != 0)
        return;
    // The test of m_LX above stands for all six axes, because they are bound together here.
    m_LTrigger.Bind(INPUT_DEVICE_PAD3, INPUT_CONTROL_LTRIGGER);
    m_RTrigger.Bind(INPUT_DEVICE_PAD3, INPUT_CONTROL_RTRIGGER);
    m_LX.Bind(INPUT_DEVICE_PAD3, INPUT_CONTROL_LX);
    m_LY.Bind(INPUT_DEVICE_PAD3, INPUT_CONTROL_LY);
    m_RX.Bind(INPUT_DEVICE_PAD3, INPUT_CONTROL_RX);
    m_RY.Bind(INPUT_DEVICE_PAD3, INPUT_CONTROL_RY);
}

void TInputControllerCameraFree::Update(float fFrameTime)
{
    TCameraFreeActor* pCamera = GetCameraFreeActor();
    // This comes before the axes are refreshed, so a call from elsewhere leaves their state
    // untouched too.
    if (pCamera == nullptr || !pCamera->IsRunningController(this))
        return;
    TApplication* pApplication = TApplication::GetSingleton();
    TInputManager* pInputMgr = pApplication != nullptr ? pApplication->GetInputMgr() : nullptr;
    if (!TAV_ASSERT(pInputMgr!= NULL))
        return;
    // All six are refreshed before the first is read, so the whole step uses the input of one
    // frame.
    for (TInputAxis* pAxis : {&m_LX, &m_LY, &m_LTrigger, &m_RTrigger, &m_RX, &m_RY})
        pAxis->Update(pInputMgr, fFrameTime);

    // A stick at 0.5 in a frame of 0.02 seconds gives 0.5 * 0.02 * 30 = 0.3 units.
    if (m_LY.GetValue() != 0.0f)
        pCamera->AddMovementZ(m_LY.GetValue() * fFrameTime * MOVE_SPEED);
    if (m_LX.GetValue() != 0.0f)
        pCamera->AddMovementX(-m_LX.GetValue() * fFrameTime * MOVE_SPEED);
    float fClimb = 0.0f;
    if (m_LTrigger.GetValue() != 0.0f)
        fClimb = -fFrameTime * CLIMB_SPEED;
    // An assignment, not a sum: with both triggers held the camera rises by the full step instead
    // of standing still.
    if (m_RTrigger.GetValue() != 0.0f)
        fClimb = fFrameTime * CLIMB_SPEED;
    if (fClimb != 0.0f)
        pCamera->AddMovementY(fClimb);
    if (m_RY.GetValue() != 0.0f)
        pCamera->AddPitch(-m_RY.GetValue() * fFrameTime * TURN_SPEED);
    if (m_RX.GetValue() != 0.0f)
        pCamera->AddYaw(-m_RX.GetValue() * fFrameTime * TURN_SPEED);
}
