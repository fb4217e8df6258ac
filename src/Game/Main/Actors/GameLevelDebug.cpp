// The game level's developer controls on pad 1 and its debug render pass.
#include "Game/Main/Actors/GameLevel.h"

#include "Game/Graphics/DebugDisplay.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/SectionManager.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "Kits/RenderWare/RwMatrix.h"
#include "TAV/Input/DeviceXboxController.h"
#include "TAV/Input/InputIds.h"

// Ties each control to its button on pad 1, then primes the readings so that a button already down
// does not count as a fresh press. With Start held during the call, the first HandleDebugInput
// leaves the debug mode as it was.
void TGameLevel::BindDebugInput()
{
    m_StartButton.Bind(INPUT_DEVICE_PAD1, PAD_CONTROL_START);
    m_YButton.Bind(INPUT_DEVICE_PAD1, PAD_CONTROL_Y);
    m_WhiteButton.Bind(INPUT_DEVICE_PAD1, PAD_CONTROL_WHITE);
    m_BlackButton.Bind(INPUT_DEVICE_PAD1, PAD_CONTROL_BLACK);
    m_BButton.Bind(INPUT_DEVICE_PAD1, PAD_CONTROL_B);
    m_BackButton.Bind(INPUT_DEVICE_PAD1, PAD_CONTROL_BACK);
    m_DPadUp.Bind(INPUT_DEVICE_PAD1, PAD_CONTROL_DPAD_UP);
    m_DPadDown.Bind(INPUT_DEVICE_PAD1, PAD_CONTROL_DPAD_DOWN);
    m_DPadLeft.Bind(INPUT_DEVICE_PAD1, PAD_CONTROL_DPAD_LEFT);
    m_DPadRight.Bind(INPUT_DEVICE_PAD1, PAD_CONTROL_DPAD_RIGHT);
    TApplication* pApplication = TApplication::GetSingleton();
    TInputManager* pInputMgr = pApplication != nullptr ? pApplication->GetInputMgr() : nullptr;
    // Without an input manager the bindings stand and only the priming is skipped.
    if (pInputMgr == nullptr)
        return;
    // Twice, so that a button held now is both the current and the previous reading.
    for (int i = 0; i < 2; ++i)
        for (TInputButton* pButton : {&m_StartButton, &m_YButton, &m_WhiteButton, &m_BlackButton, &m_BButton,
                                      &m_BackButton, &m_DPadUp, &m_DPadDown, &m_DPadLeft, &m_DPadRight})
            pButton->Update(pInputMgr, 0.0f);
}

// Each button is updated before its press is asked for, once per call. The buttons act whether or
// not the debug mode is on; here that mode gates RenderDebug alone, so a watch toggled with Y
// shows only once Start has switched the mode on.
void TGameLevel::HandleDebugInput(float fFrameTime)
{
    TApplication* pApplication = TApplication::GetSingleton();
    TInputManager* pInputMgr = pApplication != nullptr ? pApplication->GetInputMgr() : nullptr;
    if (!TAV_ASSERT(pInputMgr != NULL))
        return;

    m_StartButton.Update(pInputMgr, fFrameTime);
    if (m_StartButton.WasPressed())
        m_bDebugMode = !m_bDebugMode;
    m_YButton.Update(pInputMgr, fFrameTime);
    if (m_YButton.WasPressed())
        m_bRenderWatch = !m_bRenderWatch;
    m_WhiteButton.Update(pInputMgr, fFrameTime);
    if (m_WhiteButton.WasPressed())
        FireSectionScriptEvent(false);
    m_BlackButton.Update(pInputMgr, fFrameTime);
    if (m_BlackButton.WasPressed())
        FireSectionScriptEvent(true);
    m_BButton.Update(pInputMgr, fFrameTime);
    if (m_BButton.WasPressed())
        SnapDebugCamera();
    m_BackButton.Update(pInputMgr, fFrameTime);
    if (m_BackButton.WasPressed())
        SwitchCamera();

    // All four are read before the choice below, so a direction that loses it still has its
    // reading moved on. If up and left go down in the same frame, up is sent and left's press is
    // dropped, not delayed.
    m_DPadLeft.Update(pInputMgr, fFrameTime);
    m_DPadRight.Update(pInputMgr, fFrameTime);
    m_DPadUp.Update(pInputMgr, fFrameTime);
    m_DPadDown.Update(pInputMgr, fFrameTime);
    // One key a frame: up before down before left before right.
    if (m_DPadUp.WasPressed())
        SendDebugMenuKey(DEBUG_KEY_UP);
    else if (m_DPadDown.WasPressed())
        SendDebugMenuKey(DEBUG_KEY_DOWN_ARROW);
    else if (m_DPadLeft.WasPressed())
        SendDebugMenuKey(DEBUG_KEY_LEFT);
    else if (m_DPadRight.WasPressed())
        SendDebugMenuKey(DEBUG_KEY_RIGHT);
}

// Fires one of the script's own events by hand, with the plane's marker as its argument. The
// marker matters: TGamePlaneActor::OnEndOfSectionScript ignores an event that carries another one.
void TGameLevel::FireSectionScriptEvent(bool bNext)
{
    TSectionManager* pSectionManager = m_pSectionManager.Get();
    TGamePlaneActor* pGamePlane = m_pGamePlaneActor.Get();
    if (pSectionManager == nullptr || pGamePlane == nullptr)
        return;
    // A missing manager or plane ends the call quietly above, while a manager without a script
    // trips the assertion.
    TSectionScript* pScript = pSectionManager->GetSectionScript();
    if (!TAV_ASSERT(pScript != NULL))
        return;
    TFlowMarker* pMarker = pGamePlane->GetFlowMarker();
    if (bNext)
        pScript->m_NextSectionScriptEvent.Fire(pMarker);
    else
        pScript->m_EndOfSectionScriptEvent.Fire(pMarker);
}

// Copies the players' view once: the debug camera does not follow afterwards, and the scene camera
// is not switched.
void TGameLevel::SnapDebugCamera()
{
    TSceneCamera* pGameCamera = m_pGameCamera.Get();
    TGamePlaneActor* pGamePlane = m_pGamePlaneActor.Get();
    TSceneCamera* pDebugCamera = m_pDebugCamera.Get();
    if (pGameCamera == nullptr || pGamePlane == nullptr || pDebugCamera == nullptr)
        return;
    const RwMatrix* pPlaneWorld = pGamePlane->GetWorldTransform();
    if (pPlaneWorld == nullptr)
        return;
    // The game camera rides the plane: its own frame's matrix, carried by the plane's, is the
    // view the players see (its world matrix would count the plane twice).
    RwMatrix mSnap;
    // The camera's matrix comes first and the plane's second. With neither rotated, a camera at
    // local z -10 on a plane at z 100 lands at z 90. The reverse order would turn the plane's
    // position by the camera's rotation.
    RwMatrixMultiply(&mSnap, pGameCamera->GetLocalTransform(), pPlaneWorld);
    // The product is a world placement stored as a local one, so the views match only while no
    // parent moves the debug camera.
    pDebugCamera->SetLocalTransform(&mSnap);
}

// The flag flips before the camera is checked. If the chosen camera is missing, the scene camera
// stays and the next press tries the other one.
void TGameLevel::SwitchCamera()
{
    m_bDebugCamSwitch = !m_bDebugCamSwitch;
    if (m_bDebugCamSwitch) {
        if (TAV_ASSERT(m_pDebugCamera!= NULL))
            SetSceneCamera(m_pDebugCamera.Get());
    } else if (TAV_ASSERT(m_pGameCamera!= NULL)) {
        SetSceneCamera(m_pGameCamera.Get());
    }
}

// Presents a pad press to the debug menu as a key-down message; no key-up follows.
void TGameLevel::SendDebugMenuKey(uint32_t nKey)
{
    const TDebugKeyMessage message{0, DEBUG_KEY_DOWN, nKey};
    DebugMenuHandleKey(&message);
}

void TGameLevel::RenderDebug()
{
    if (!m_bDebugMode)
        return;
    TSceneCamera* pCamera = GetSceneCamera();
    // Both early returns come before an update has been opened, so EndUpdate below runs only after
    // a successful BeginUpdate. The display and the base class's debug pass must draw between the
    // two.
    if (pCamera == nullptr || !pCamera->BeginUpdate())
        return;
    TApplication* pApplication = TApplication::GetSingleton();
    DebugDisplayRender(pApplication != nullptr ? &pApplication->GetFrameTimer() : nullptr, m_bRenderWatch);
    TLevel::RenderDebug();
    pCamera->EndUpdate();
}
