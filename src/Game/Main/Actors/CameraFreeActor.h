#pragma once
// TCameraFreeActor: the free-flying camera that designers fly through a level with the third
// pad. Its controller ("InputController") adds movement and turns each frame; the camera then
// rebuilds its scene element's local transform: turned by the yaw about the world's vertical,
// tilted by the pitch about its own sideways axis (held within +-70 degrees), and moved along its
// own right and at vectors and along the world's vertical. Moving forward while pitched changes
// height; moving up never tilts.
//
// Until the first move or turn the element keeps the transform the package gave it. Each rebuild
// takes the orientation from yaw and pitch alone, so a transform set from outside (the debug
// controls' snap to the game camera) keeps only its position. Several moves in one frame make one
// rebuild.
//
// The camera runs its controller at the start of its own step, once per frame. A controller that
// the data also hangs in the activity tree ignores the tree's update, so its input counts once.
#include "Game/Engine/ActorSystem/Actor.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Vector3.h"

class TInputControllerCameraFree;

class TCameraFreeActor : public TActor {
    TAV_DECLARE_CLASS(TCameraFreeActor);
    // The actor's part, then "InputController".
    TAV_DECLARE_FIELDS();

public:
    // +-70 degrees in radians: the pitch range from initialisation on.
    static constexpr float PITCH_LIMIT = 1.2217305f;

    // The actor's initialisation, which needs the scene element; asserts the controller, starts
    // from yaw and pitch 0 with nothing to move, and adds the camera to the debug menu.
    void Initialize(bool bPropertiesRead) override;
    // Runs the controller, rebuilds the transform when something changed, then the actor's step.
    void UpdateSelf(float fFrameTime) override;

    // Amounts in world units, already scaled by the frame time: x along the camera's right
    // vector, y along the world's up axis, z along the camera's at vector.
    void AddMovementX(float fDistance);
    void AddMovementY(float fDistance);
    void AddMovementZ(float fDistance);
    void SetMovement(float fX, float fY, float fZ);
    // Angles in radians, kept as the remainder by 2 pi: strictly between -2 pi and 2 pi, with the
    // sign of the sum.
    void AddYaw(float fAngle);
    void SetYaw(float fAngle);
    void AddPitch(float fAngle);
    void SetPitch(float fAngle);
    // The range the pitch is held in at each rebuild.
    void SetPitchLimits(float fMin, float fMax);
    float GetYaw() const { return m_fYaw; }
    float GetPitch() const { return m_fPitch; }

    // NULL when unset or dead.
    TInputControllerCameraFree* GetInputController() const;
    void SetInputController(TInputControllerCameraFree* pController);
    // True while the camera's step runs this controller: the only time its input counts.
    bool IsRunningController(const TInputControllerCameraFree* pController) const
    {
        return m_pRunningController != nullptr && m_pRunningController == pController;
    }

private:
    // The new local transform from yaw, pitch and the pending movement.
    void RebuildTransform();

    TRawPtr<TInputControllerCameraFree> m_pInputController;
    const TInputControllerCameraFree* m_pRunningController = nullptr;
    bool m_bChanged = false;
    TVector3 m_Movement{0.0f, 0.0f, 0.0f};
    float m_fYaw = 0.0f;
    float m_fPitch = 0.0f;
    float m_fPitchMin = -PITCH_LIMIT;
    float m_fPitchMax = PITCH_LIMIT;
};
