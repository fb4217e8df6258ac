// The game level's developer controls on pad 1: overlay and watch toggles, the section script's
// end and next events, the debug camera's snap and the camera switch, and the d-pad that drives
// the debug menu, and the keyboard's arrow keys that reach the menu while the level shows it.
#include "Game/Main/Actors/GameLevel.h"

#include "Game/Engine/General/AppStateList.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Engine/Scene/SceneView.h"
#include "Game/Graphics/DebugDisplay.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/SectionManager.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "Kits/RenderWare/RwMatrix.h"
#include "Platform/Display/KeyPresses.h"
#include "Support/SceneCamera.h"
#include "Support/VirtualPad.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Debugging/DebugBrowserPage.h"
#include "TAV/Debugging/DebugMenu.h"
#include "TAV/Input/InputManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

// Records the markers that the section script's events carry to its handler "OnScriptEvent".
class TScriptEventListener : public TInstance {
    TAV_DECLARE_CLASS(TScriptEventListener);

public:
    TScriptEventListener();
    void OnScriptEvent(TFlowMarker* pFlowMarker) { m_aHeard.push_back(pFlowMarker); }

    TEventHandler m_OnScriptEvent;
    std::vector<TFlowMarker*> m_aHeard;
};

namespace {

const TMethodEntry s_aScriptListenerMethods[] = {
    MethodEntry("OnScriptEvent", "MEndOfSectionScriptHandler", &TScriptEventListener::OnScriptEvent),
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TScriptEventListener, TInstance, FACTORY_PRIORITY_DATA, 1, s_aScriptListenerMethods,
                                nullptr);

TScriptEventListener::TScriptEventListener() : m_OnScriptEvent(this, s_aScriptListenerMethods[0].m_pMethod) {}

namespace {

using TestSupport::VirtualPad;

constexpr float LEVEL_DEBUG_FRAME = 0.1f;

// START toggles the debug overlay, Y the watches.
struct LevelDebugToggle {
    SDL_GameControllerButton eButton;
    bool (TGameLevel::*fnFlag)() const;
};
constexpr LevelDebugToggle LEVEL_DEBUG_TOGGLES[] = {{SDL_CONTROLLER_BUTTON_START, &TGameLevel::GetDebugMode},
                                                    {SDL_CONTROLLER_BUTTON_Y, &TGameLevel::GetRenderWatch}};

class GameLevelDebug : public OpenGraphicsWithFactories {
protected:
    void SetUp() override
    {
        OpenGraphicsWithFactories::SetUp();
        m_pApplication = Create<TApplication>();
        m_pApplication->Initialize(false);

        auto* pRoot = Create<TSceneRoot>();
        pRoot->Initialize(false);
        auto* pView = Create<TSceneView>();
        pView->Initialize(false);
        m_pGamePlane = Create<TGamePlaneActor>();
        TSceneNode* pPlaneNode = MakeNode(pRoot, pRoot);
        m_pGamePlane->SetSceneElement(pPlaneNode);
        // As in the game, the game camera rides the plane.
        m_pGameCamera = TestSupport::MakeSceneCamera(pRoot, pPlaneNode, pView);
        m_pDebugCamera = TestSupport::MakeSceneCamera(pRoot, pRoot, pView);
        m_pMarker = Create<TFlowMarker>();
        m_pGamePlane->SetFlowMarker(m_pMarker);
        m_pScript = Create<TSectionScript>();
        auto* pSectionManager = Create<TSectionManager>();
        pSectionManager->SetSectionScript(m_pScript);

        m_pLevel = Create<TGameLevel>();
        m_pLevel->SetSceneRoot(pRoot);
        m_pLevel->SetSceneCamera(m_pGameCamera);
        m_pLevel->SetGameCamera(m_pGameCamera);
        m_pLevel->SetDebugCamera(m_pDebugCamera);
        m_pLevel->SetGamePlaneActor(m_pGamePlane);
        m_pLevel->SetSectionManager(pSectionManager);
        m_pLevel->BindDebugInput();
        // The first pad plugged in is pad 1. The headless window never has the focus, without which
        // SDL drops pad presses.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        m_pPad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(m_pPad->Plugged());
    }

    static TSceneNode* MakeNode(TSceneRoot* pRoot, TSceneNode* pParent)
    {
        auto* pNode = Create<TSceneNode>();
        pNode->SetRoot(pRoot);
        pNode->SetParent(pParent);
        pNode->Initialize(false);
        return pNode;
    }

    void TearDown() override
    {
        OpenGraphicsWithFactories::TearDown();
        m_pPad.reset();
    }

    // One update of the controls with these buttons held (all others released).
    void Update(std::initializer_list<SDL_GameControllerButton> held)
    {
        VirtualPad& pad = *m_pPad;
        for (int nButton = 0; nButton < SDL_CONTROLLER_BUTTON_MAX; ++nButton) {
            const auto eButton = static_cast<SDL_GameControllerButton>(nButton);
            bool bHeld = false;
            for (SDL_GameControllerButton eHeld : held)
                bHeld = bHeld || eHeld == eButton;
            pad.SetButton(eButton, bHeld);
        }
        m_pApplication->GetInputMgr()->Update(LEVEL_DEBUG_FRAME);
        m_pLevel->HandleDebugInput(LEVEL_DEBUG_FRAME);
    }

    // The debug menu with the pages "First" and "Second", the first selected.
    static TDebugMenu* MenuOfTwoPages()
    {
        auto* pThing = Create<TAppStateList>();
        DebugMenuAddInstance(pThing, "First");
        DebugMenuAddInstance(pThing, "Second");
        return DebugGetMenu();
    }

    std::unique_ptr<VirtualPad> m_pPad;
    TApplication* m_pApplication = nullptr;
    TGameLevel* m_pLevel = nullptr;
    TGamePlaneActor* m_pGamePlane = nullptr;
    TSceneCamera* m_pGameCamera = nullptr;
    TSceneCamera* m_pDebugCamera = nullptr;
    TFlowMarker* m_pMarker = nullptr;
    TSectionScript* m_pScript = nullptr;
};

// START and Y toggle on a fresh press only: holding acts once, a second press undoes it.
TEST_F(GameLevelDebug, StartAndYToggleTheOverlayAndTheWatchesOncePerPress)
{
    for (const LevelDebugToggle& test : LEVEL_DEBUG_TOGGLES) {
        SCOPED_TRACE(test.eButton);
        Update({});
        Update({test.eButton});
        EXPECT_TRUE((m_pLevel->*test.fnFlag)());
        Update({test.eButton});
        EXPECT_TRUE((m_pLevel->*test.fnFlag)()) << "held, not pressed again";
        Update({});
        Update({test.eButton});
        EXPECT_FALSE((m_pLevel->*test.fnFlag)());
    }
}

// A button held as the level binds its controls, as the press that skipped the attract movie is
// while the game loads, reads as held before: it toggles nothing however long it is held, and
// only a press that begins in the game does.
TEST_F(GameLevelDebug, AButtonHeldAsTheLevelComesActsOnlyWhenPressedAgain)
{
    for (const LevelDebugToggle& test : LEVEL_DEBUG_TOGGLES) {
        const SDL_GameControllerButton eButton = test.eButton;
        SCOPED_TRACE(eButton);
        m_pPad->SetButton(eButton, true);
        m_pApplication->GetInputMgr()->Update(LEVEL_DEBUG_FRAME);
        auto* pLevel = Create<TGameLevel>();
        pLevel->BindDebugInput();
        for (int i = 0; i < 5; ++i) {
            m_pApplication->GetInputMgr()->Update(LEVEL_DEBUG_FRAME);
            pLevel->HandleDebugInput(LEVEL_DEBUG_FRAME);
        }
        EXPECT_FALSE(pLevel->GetDebugMode());
        EXPECT_FALSE(pLevel->GetRenderWatch());
        for (bool bHeld : {false, true}) {
            m_pPad->SetButton(eButton, bHeld);
            m_pApplication->GetInputMgr()->Update(LEVEL_DEBUG_FRAME);
            pLevel->HandleDebugInput(LEVEL_DEBUG_FRAME);
        }
        EXPECT_TRUE((pLevel->*test.fnFlag)()) << "a fresh press acts";
        EXPECT_NE(pLevel->GetDebugMode(), pLevel->GetRenderWatch()) << "and toggles its own flag only";
        m_pPad->SetButton(eButton, false);
    }
}

// BACK flips the camera selection and renders through the camera it now names: the first press
// selects the game camera, the second the debug camera. A selection set through the properties
// does not move the camera until the next press flips it.
TEST_F(GameLevelDebug, BackSwitchesBetweenTheGameAndTheDebugCamera)
{
    m_pLevel->SetSceneCamera(m_pDebugCamera);
    Update({SDL_CONTROLLER_BUTTON_BACK});
    EXPECT_FALSE(m_pLevel->GetDebugCamSwitch());
    EXPECT_EQ(m_pGameCamera, m_pLevel->GetSceneCamera());
    Update({});
    Update({SDL_CONTROLLER_BUTTON_BACK});
    EXPECT_EQ(m_pDebugCamera, m_pLevel->GetSceneCamera());

    m_pLevel->SetDebugCamSwitch(false);
    EXPECT_EQ(m_pDebugCamera, m_pLevel->GetSceneCamera());
    Update({});
    Update({SDL_CONTROLLER_BUTTON_BACK});
    EXPECT_TRUE(m_pLevel->GetDebugCamSwitch());
    EXPECT_EQ(m_pDebugCamera, m_pLevel->GetSceneCamera());
}

// B moves the debug camera to where the game camera, riding the plane, looks from, and switches
// no camera.
TEST_F(GameLevelDebug, BSnapsTheDebugCameraAndSwitchesNothing)
{
    TMatrix mPlane;
    mPlane.GetPos() = {0.0f, 0.0f, 10.0f};
    m_pGamePlane->SetLocalTransform(&mPlane);
    TMatrix mCamera;
    mCamera.GetPos() = {1.0f, 2.0f, 0.0f};
    m_pGameCamera->SetLocalTransform(&mCamera);
    Update({SDL_CONTROLLER_BUTTON_B});

    const RwV3d& vSnapped = m_pDebugCamera->GetWorldTransform()->pos;
    EXPECT_FLOAT_EQ(1.0f, vSnapped.x);
    EXPECT_FLOAT_EQ(2.0f, vSnapped.y);
    EXPECT_FLOAT_EQ(10.0f, vSnapped.z);
    EXPECT_EQ(m_pGameCamera, m_pLevel->GetSceneCamera());
    EXPECT_TRUE(m_pLevel->GetDebugCamSwitch());
}

// WHITE fires the section script's end event and BLACK its next event, each with the game
// plane's flow marker.
TEST_F(GameLevelDebug, WhiteAndBlackFireTheScriptsEndAndNextEvents)
{
    auto* pEnd = Create<TScriptEventListener>();
    auto* pNext = Create<TScriptEventListener>();
    pEnd->m_OnScriptEvent.Subscribe(&m_pScript->m_EndOfSectionScriptEvent);
    pNext->m_OnScriptEvent.Subscribe(&m_pScript->m_NextSectionScriptEvent);

    Update({SDL_CONTROLLER_BUTTON_LEFTSHOULDER});
    EXPECT_EQ(std::vector<TFlowMarker*>{m_pMarker}, pEnd->m_aHeard);
    EXPECT_TRUE(pNext->m_aHeard.empty());
    Update({SDL_CONTROLLER_BUTTON_RIGHTSHOULDER});
    EXPECT_EQ(std::vector<TFlowMarker*>{m_pMarker}, pNext->m_aHeard);
    EXPECT_EQ(1u, pEnd->m_aHeard.size());
}

// One key a frame reaches the debug menu, the first pressed of up, down, left and right; the
// overlay's switch plays no part.
TEST_F(GameLevelDebug, TheDPadSendsOneKeyAFrameToTheDebugMenu)
{
    TDebugMenu* pMenu = MenuOfTwoPages();
    ASSERT_NE(nullptr, pMenu);
    ASSERT_FALSE(m_pLevel->GetDebugMode());

    Update({SDL_CONTROLLER_BUTTON_DPAD_DOWN});
    EXPECT_EQ(1u, pMenu->GetSelection());
    Update({SDL_CONTROLLER_BUTTON_DPAD_DOWN});
    EXPECT_EQ(1u, pMenu->GetSelection()) << "held";
    struct Case {
        const char* pName;
        std::initializer_list<SDL_GameControllerButton> pressed;
        uint32_t nSelection;
    };
    const Case aCases[] = {
        {"up before down", {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN}, 0},
        {"down before right", {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, 1},
        {"up before left", {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_LEFT}, 0},
        {"down before left", {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_DOWN}, 1},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        Update({});
        Update(test.pressed);
        EXPECT_EQ(test.nSelection, pMenu->GetSelection());
    }
}

// The keyboard's arrows, which also fly the keyboard pad's fighter, walk the debug menu only
// while the level draws it: START shows it and a second START hides it again.
TEST_F(GameLevelDebug, ArrowKeysWalkTheMenuOnlyWhileTheLevelShowsIt)
{
    TDebugMenu* pMenu = MenuOfTwoPages();
    ASSERT_NE(nullptr, pMenu);
    const bool abShown[] = {false, true, false};
    for (bool bShown : abShown) {
        SCOPED_TRACE(bShown ? "shown" : "hidden");
        if (m_pLevel->GetDebugMode() != bShown) {
            Update({SDL_CONTROLLER_BUTTON_START});
            Update({});
        }
        ASSERT_EQ(bShown, m_pLevel->GetDebugMode());
        // The level's debug pass and the end of the frame; the window's key presses come after.
        m_pLevel->RenderDebug();
        m_pApplication->EndRender();
        Platform::DispatchKeyPress(SDLK_DOWN);
        EXPECT_EQ(bShown ? 1u : 0u, pMenu->GetSelection());
        Platform::DispatchKeyPress(SDLK_UP);
        EXPECT_EQ(0u, pMenu->GetSelection());
    }
}

} // namespace
