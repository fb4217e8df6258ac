/*
 * Gathers movement and angles as pending state and turns them into one transform per step. The
 * setters only store values and raise m_bChanged; UpdateSelf runs the controller, rebuilds if the
 * flag is up and then lets TActor take its step. The pitch range is applied in the rebuild, so
 * GetPitch may answer a value outside it before then.
 */
#include "Game/Main/Actors/CameraFreeActor.h"

#include "Game/Graphics/DebugDisplay.h"
#include "Game/Main/Actors/InputControllerCameraFree.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/Matrix.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <cmath>

TAV_IMPLEMENT_CLASS(TCameraFreeActor, TActor, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TCameraFreeActor, TActor);

TAV_PROPERTIES(TCameraFreeActor) {
    TAV_REQUIRED_PROPERTY(POINTER, "InputController", GetInputController, SetInputController);
}

namespace {

// 2 pi as a float: the yaw and pitch wrap at it.
constexpr float FREE_CAMERA_FULL_TURN = 6.2831855f;
constexpr float FREE_CAMERA_RADIANS_TO_DEGREES = 57.295776f;
const RwV3d FREE_CAMERA_WORLD_UP{0.0f, 1.0f, 0.0f};
const RwV3d X_AXIS{1.0f, 0.0f, 0.0f};

} // namespace

template <class TArchive>
void TCameraFreeActor::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "InputController", m_pInputController);
}

TInputControllerCameraFree* TCameraFreeActor::GetInputController() const { return m_pInputController.GetLivePtr(); }

void TCameraFreeActor::SetInputController(TInputControllerCameraFree* pController)
{
    m_pInputController.Assign(pController);
}

void TCameraFreeActor::Initialize(bool bPropertiesRead)
{
    TActor::Initialize(bPropertiesRead);
    m_Movement = TVector3(0.0f, 0.0f, 0.0f);
    m_fYaw = 0.0f;
    m_fPitch = 0.0f;
    m_fPitchMin = -PITCH_LIMIT;
    m_fPitchMax = PITCH_LIMIT;
    DebugMenuAddInstance(this, nullptr);
}

void TCameraFreeActor::UpdateSelf(float fFrameTime)
{
    // Without its controller (the package's load named it) the camera stays where it is.
    if (TInputControllerCameraFree* pController = GetInputController()) {
        m_pRunningController = pController;
        pController->Update(fFrameTime);
        m_pRunningController = nullptr;
    }
    // Tested after the controller has run, so that its input moves the camera in the same frame.
    if (m_bChanged)
        RebuildTransform();
    // Also in a frame without moves, so that a camera at rest reports no velocity.
    TActor::UpdateSelf(fFrameTime);
}

void TCameraFreeActor::RebuildTransform()
{
    // The held value is written back, so turns past the limit do not pile up: 1.2 + 0.1 is cut to
    // about 1.22, and a later turn of -0.1 shows at once.
    if (m_fPitch < m_fPitchMin)
        m_fPitch = m_fPitchMin;
    if (m_fPitch > m_fPitchMax)
        m_fPitch = m_fPitchMax;

    if (const RwMatrix* pLocal = GetLocalTransform()) {
        TMatrix transform;
        transform.Assign(*pLocal);
        // Saved first, because rwCOMBINEREPLACE below overwrites the whole matrix, position
        // included.
        const TVector3 vPosition = transform.GetPos();
        // A point is first pitched about the camera's sideways axis, then turned about the
        // world's vertical.
        RwMatrixRotate(&transform, &FREE_CAMERA_WORLD_UP, m_fYaw * FREE_CAMERA_RADIANS_TO_DEGREES, rwCOMBINEREPLACE);
        RwMatrixRotate(&transform, &X_AXIS, m_fPitch * FREE_CAMERA_RADIANS_TO_DEGREES, rwCOMBINEPRECONCAT);
        // Uses the right and at vectors of the new orientation, so a move follows a turn made in
        // the same frame.
        transform.GetPos() = vPosition + transform.GetRight() * m_Movement.x +
                             TVector3(FREE_CAMERA_WORLD_UP) * m_Movement.y + transform.GetAt() * m_Movement.z;
        // RenderWare needs this call after a matrix's elements were written directly.
        RwMatrixUpdate(&transform);
        SetLocalTransform(&transform);
    }
    // Cleared even without a local transform, so that moves do not add up until one appears.
    m_Movement = TVector3(0.0f, 0.0f, 0.0f);
    m_bChanged = false;
}

void TCameraFreeActor::AddMovementX(float fDistance)
{
    m_Movement.x += fDistance;
    m_bChanged = true;
}

void TCameraFreeActor::AddMovementY(float fDistance)
{
    m_Movement.y += fDistance;
    m_bChanged = true;
}

void TCameraFreeActor::AddMovementZ(float fDistance)
{
    m_Movement.z += fDistance;
    m_bChanged = true;
}

void TCameraFreeActor::SetMovement(float fX, float fY, float fZ)
{
    m_Movement = TVector3(fX, fY, fZ);
    m_bChanged = true;
}

void TCameraFreeActor::AddYaw(float fAngle) { SetYaw(m_fYaw + fAngle); }

// The remainder keeps the sign: 7.0 becomes about 0.717 and -7.0 about -0.717.
void TCameraFreeActor::SetYaw(float fAngle)
{
    m_fYaw = std::fmod(fAngle, FREE_CAMERA_FULL_TURN);
    m_bChanged = true;
}

void TCameraFreeActor::AddPitch(float fAngle) { SetPitch(m_fPitch + fAngle); }

void TCameraFreeActor::SetPitch(float fAngle)
{
    m_fPitch = std::fmod(fAngle, FREE_CAMERA_FULL_TURN);
    m_bChanged = true;
}

// Raising the flag applies the new range at the next step, even if nothing moves.
void TCameraFreeActor::SetPitchLimits(float fMin, float fMax)
{
    m_fPitchMin = fMin;
    m_fPitchMax = fMax;
    m_bChanged = true;
}
