#pragma once
// TInputControllerCameraFree: flies the free camera ("CameraFreeActor") with the third pad, on
// fixed bindings that no player profile changes. The left stick moves the camera forward, back
// and sideways at up to 30 units per second, the triggers move it down and up at 10 units per
// second however deep they are pressed (the right trigger wins when both are held), and the
// right stick turns it at up to 2 radians per second. Controls at rest cause no calls.
//
// The camera runs the controller from its own step; an update that reaches the controller any
// other way (the data also hung it in the activity tree) does nothing, so the input counts once
// per frame.
#include "Game/Engine/ActorSystem/ActorController.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Input/InputAxis.h"

class TCameraFreeActor;

class TInputControllerCameraFree : public TActorController {
    TAV_DECLARE_CLASS(TInputControllerCameraFree);
    // The activity's part, then "CameraFreeActor".
    TAV_DECLARE_FIELDS();

public:
    // The activity's initialisation, then Start.
    void Initialize(bool bPropertiesRead) override;
    // Asserts the camera and binds the six channels to pad 3.
    void Start();
    // Reads the pad and moves and turns the camera by what was pressed for fFrameTime seconds.
    void Update(float fFrameTime) override;

    // NULL when unset or dead; without a camera the controller does nothing.
    TCameraFreeActor* GetCameraFreeActor() const;
    void SetCameraFreeActor(TCameraFreeActor* pCamera);

private:
    TRawPtr<TCameraFreeActor> m_pCameraFreeActor;
    TInputAxis m_LTrigger;
    TInputAxis m_RTrigger;
    TInputAxis m_LX;
    TInputAxis m_LY;
    TInputAxis m_RX;
    TInputAxis m_RY;
};
