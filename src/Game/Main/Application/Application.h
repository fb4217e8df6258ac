#pragma once
// TApplication: the one application object of the game. The application package creates it
// under the name "Dravelin.Application" and binds it to the sound manager, the scene root, the
// top application state and the game data. Its initialisation makes it the application
// singleton and creates the input manager; its main loop, Run, drives the frames until the top
// application state is done, then writes the debug dumps "D:\Factories.txt" and
// "D:\Instances.xml".
#include "Game/Engine/General/FrameTimer.h"
#include "Game/Engine/General/GameHost.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Main/Actors/GameData.h"
#include "Game/Main/Application/AppStateMain.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/NodeList.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Sound/SoundMgr.h"

#include <cstdint>
#include <memory>

class TInputAxis;
class TInputManager;
class TParticleSystem;
class TProfiler;

class TApplication : public TInstance, public IGameHost {
    TAV_DECLARE_CLASS(TApplication);
    TAV_DECLARE_FIELDS();

public:
    TApplication();
    ~TApplication() override;

    // The application singleton; NULL before an application was initialised and after it died.
    static TApplication* GetSingleton() { return s_pSingleton; }

    // Asserts when another application was initialised before; initialised again, it keeps what it
    // set up.
    void Initialize(bool bPropertiesRead) override;

    // The main loop. Returns when the top application state is done, when the session ends it
    // (a closed window, an interrupt, a frame cap) or when the game cannot go on, after the debug
    // dumps.
    void Run();
    // A package that the game needs could not be read (its load said why): the frame in which it
    // is called is the last, the program fails and does not start again. A load that an
    // interrupt cut short is no fault of the package: the session ends the game then.
    // So it is when a package leaves the game no level to play.
    void StopForUnreadablePackage();
    bool HasUnreadablePackage() const { return m_bUnreadablePackage; }
    // Whether the game data chooses a level and the main state runs a game state, down its chain
    // of states; the line that says there is none stands at the game data's or the main state's
    // line, unless its own load named a state it lacks.
    bool HasGameToPlay() const;
    // The fill mode of WireFrame, and the frame cleared to its background.
    void BeginRender();
    void EndRender();
    // The main loop's debug test: when the value of pad 1's X button crosses 0.1 upwards, the
    // particle system named "TestPS" restarts. Answers the system it restarted, if any.
    TParticleSystem* RestartTestParticleSystem(float fAxisValue);

    // Every initialised spawn category, in the order of initialisation.
    TNodeList& GetCategories() override { return m_Categories; }
    // The current game level; NULL when the current level is none or another kind.
    IWorld* GetCurrentWorld() const override;
    // The pointer getters answer the live subject: NULL when unset or dead.
    TSoundMgr* GetSoundMgr() const { return m_pSoundMgr.GetLivePtr(); }
    void SetSoundMgr(TSoundMgr* pSoundMgr) { m_pSoundMgr.Assign(pSoundMgr); }
    TSceneRoot* GetSceneRoot() const { return m_pSceneRoot.GetLivePtr(); }
    void SetSceneRoot(TSceneRoot* pSceneRoot) { m_pSceneRoot.Assign(pSceneRoot); }
    TAppStateMain* GetAppStateMain() const { return m_pAppStateMain.GetLivePtr(); }
    void SetAppStateMain(TAppStateMain* pAppStateMain) { m_pAppStateMain.Assign(pAppStateMain); }
    // The running level, set by the game level when it has loaded.
    TInstance* GetCurLevel() const { return m_pCurLevel.GetLivePtr(); }
    void SetCurLevel(TInstance* pLevel) { m_pCurLevel.Assign(pLevel); }
    TGameData* GetGameData() const { return m_pGameData.GetLivePtr(); }
    void SetGameData(TGameData* pGameData) { m_pGameData.Assign(pGameData); }
    // Set, the next frame begins with a reset of the application states and two timer ticks.
    bool GetRequestReset() const { return m_bRequestReset; }
    void SetRequestReset(bool bRequestReset) { m_bRequestReset = bRequestReset; }
    bool GetWireFrame() const { return m_bWireFrame; }
    void SetWireFrame(bool bWireFrame) { m_bWireFrame = bWireFrame; }

    TInputManager* GetInputMgr() const { return m_pInputMgr; }
    TFrameTimer& GetFrameTimer() { return m_FrameTimer; }
    // The live instances counted at the end of the latest frame.
    uint32_t GetNumInstances() const { return m_nNumInstances; }

private:
    void CreateInputMgr();
    void DestroyInputMgr();
    // One frame of the main loop; false when it was the last.
    bool RunFrame(TInputAxis& debugAxis);
    void CountInstances();
    // The debug dumps of the main loop's end, each written whole or not at all: one that cannot
    // be is named with its cause, and the dump before it stays.
    void WriteFactoryDump();
    void WriteInstanceDump();

    static TApplication* s_pSingleton;

    TNodeList m_Categories;
    TRawPtr<TSoundMgr> m_pSoundMgr;
    TRawPtr<TSceneRoot> m_pSceneRoot;
    TRawPtr<TAppStateMain> m_pAppStateMain;
    TRawPtr<TInstance> m_pCurLevel;
    TRawPtr<TGameData> m_pGameData;
    bool m_bRequestReset = true;
    bool m_bUnreadablePackage = false;
    std::unique_ptr<TProfiler> m_pProfiler;
    TFrameTimer m_FrameTimer;
    TInputManager* m_pInputMgr = nullptr; // owned
    bool m_bWireFrame = false;
    uint32_t m_nNumInstances = 0;
    float m_fPreviousDebugAxis = 0;
};
