#pragma once
// TGameLevel: the running level of a game. The game state loads it with the game package; while
// it initialises it registers itself as the game state's level and the application's current
// level, loads the level package that the first current player's last level names (whose level
// data binds itself to this level) and the level file that the level data names, starts the demo
// music and asks for a reset. The game state then starts it, which starts the game plane.
//
// It holds the game's singletons (game state, section manager, collision soup, game plane, bullet
// pool, cameras, head-up display, demo music, level data, game-over rectangle) by non-owning
// references and hands them out: everything in a game reaches them through GetCurrent. It is the
// engine's world too: the engine's actors reach its collision soup and game plane as an IWorld.
//
// Each frame: the level's clock and activities, the debug controls on pad 1, the sound listener
// from the game camera, the segment test of every collision object below the level against the
// level's geometry, the collision soup (which delivers those level hits), the head-up display,
// and the game-over fade: while no fighter of the game plane is enabled the game-over rectangle
// fades in over QuitLength seconds, after which QuitGame is set and the game state ends.
//
// It draws the level's scene, then the head-up display, then the game-over rectangle; its debug
// pass draws the debug overlay and the activities' debug shapes while DebugMode is on.
#include "Game/Engine/ActorSystem/Level.h"
#include "Game/Engine/ActorSystem/World.h"
#include "TAV/Input/InputButton.h"

#include <vector>

class TActivity;
class TAppStateGame;
class TCollisionSoup;
class TGameData;
class TGameLevelData;
class TGamePlaneActor;
class THUD;
class TParticlePool;
class TScreenRectangle;
class TSectionManager;
class TSoundSource;
class TStaticLevelData;

class TGameLevel : public TLevel, public IWorld {
    TAV_DECLARE_CLASS(TGameLevel);
    // The level's part, then "AppStateGame", "SectionManager", "CollisionSoup", "QuitLength",
    // "GamePlaneActor", "BulletPool", "DebugCamera", "GameCamera", "HUD", "DemoMusic",
    // "GameLevelData" and "GameOverRectangle". The run-time flags are not stored.
    TAV_DECLARE_FIELDS();

public:
    TGameLevel();
    // The game-over rectangle dies with the level although the level only refers to it.
    ~TGameLevel() override;

    // The application's current level as a game level; NULL before a game level initialised,
    // when the current level is another kind of level, or after it died.
    static TGameLevel* GetCurrent();
    // The current game level's game plane and collision soup; NULL without a current game level
    // (at shut-down, on a reload, outside a game).
    static TGamePlaneActor* GetCurrentGamePlane();
    static TCollisionSoup* GetCurrentCollisionSoup();

    // The world as the engine sees it: the collision soup, and the game plane as the play plane.
    TCollisionSoup* GetWorldCollisionSoup() const override { return GetCollisionSoup(); }
    TActor* GetPlayPlane() const override;

    // The level's initialisation, then LoadLevel, unless it is the running level already.
    void Initialize(bool bPropertiesRead) override;
    // Registers the level, loads its level package and level file, starts the demo music, binds
    // the debug buttons and asks the application for a reset. A level package that binds no level
    // data to the level leaves nothing to play: named at the level's line, the game ends.
    void LoadLevel();
    // Starts the game plane, which begins the section script.
    void Start() override;

    void Update(float fFrameTime) override;
    void Render() override;
    void RenderDebug() override;
    // The level clock, then every activity below; flags, game-over time and descendants stay.
    void Reset() override;
    void OnDescendantAdded(TActivityContainer* pContainer, TActivity* pActivity) override;
    void OnDescendantRemoved(TActivityContainer* pContainer, TActivity* pActivity) override;

    // The developer controls on pad 1; read after the level's activities in each update. A
    // button held as they are bound (the press that skipped the attract movie) reads as held
    // before: only a press that begins in the game acts.
    void BindDebugInput();
    virtual void HandleDebugInput(float fFrameTime);

    // Listener 0 of the sound manager takes the game camera's world matrix.
    void UpdateSoundListener();
    // Casts each collision object below the level from its previous to its current position
    // against the level's geometry and stores a hit in the object for the soup to deliver.
    void TestLevelCollisions();
    // The game-over fade; sets QuitGame once the fade has run QuitLength seconds.
    void UpdateGameOver(float fFrameTime);

    // An explosion where the matrix stands, carried by the game plane; the enemy flag chooses
    // the enemy's or the fighter's effect.
    void SpawnExplosion(const RwMatrix& mWorld, bool bEnemy);

    // Every activity added below the level and not removed since, in the order added; one added
    // twice stands twice.
    const std::vector<TActivity*>& GetDescendantList() const { return m_DescendantList; }

    // The references, unchecked: NULL when unset or gone. Packages set them; the setters that
    // the property interface does not offer are for whoever builds a level in code.
    TAppStateGame* GetAppStateGame() const { return m_pAppStateGame.GetLivePtr(); }
    void SetAppStateGame(TAppStateGame* pState);
    TSectionManager* GetSectionManager() const { return m_pSectionManager.GetLivePtr(); }
    void SetSectionManager(TSectionManager* pSectionManager);
    TCollisionSoup* GetCollisionSoup() const { return m_pCollisionSoup.GetLivePtr(); }
    void SetCollisionSoup(TCollisionSoup* pSoup);
    TGamePlaneActor* GetGamePlaneActor() const { return m_pGamePlaneActor.GetLivePtr(); }
    void SetGamePlaneActor(TGamePlaneActor* pGamePlane);
    TParticlePool* GetBulletPool() const { return m_pBulletPool.GetLivePtr(); }
    void SetBulletPool(TParticlePool* pPool);
    TSceneCamera* GetDebugCamera() const { return m_pDebugCamera.GetLivePtr(); }
    void SetDebugCamera(TSceneCamera* pCamera) { m_pDebugCamera.Assign(pCamera); }
    TSceneCamera* GetGameCamera() const { return m_pGameCamera.GetLivePtr(); }
    void SetGameCamera(TSceneCamera* pCamera) { m_pGameCamera.Assign(pCamera); }
    THUD* GetHUD() const { return m_pHUD.GetLivePtr(); }
    void SetHUD(THUD* pHUD);
    TSoundSource* GetDemoMusic() const { return m_pDemoMusic.GetLivePtr(); }
    void SetDemoMusic(TSoundSource* pMusic);
    TGameLevelData* GetGameLevelData() const { return m_pGameLevelData.GetLivePtr(); }
    void SetGameLevelData(TGameLevelData* pData);
    TScreenRectangle* GetGameOverRectangle() const { return m_pGameOverRectangle.GetLivePtr(); }
    void SetGameOverRectangle(TScreenRectangle* pRectangle);

    float GetQuitLength() const { return m_fQuitLength; }
    void SetQuitLength(float fSeconds) { m_fQuitLength = fSeconds; }
    float GetGameOverTime() const { return m_fGameOverTime; }

    // Run-time flags: neither packages nor snapshots carry them.
    bool GetQuitGame() const { return m_bQuitGame; }
    void SetQuitGame(bool bQuit) { m_bQuitGame = bQuit; }
    bool GetIsQuitting() const { return m_bIsQuitting; }
    void SetIsQuitting(bool bQuitting) { m_bIsQuitting = bQuitting; }
    bool GetDebugMode() const { return m_bDebugMode; }
    void SetDebugMode(bool bDebugMode) { m_bDebugMode = bDebugMode; }
    bool GetDebugCamSwitch() const { return m_bDebugCamSwitch; }
    void SetDebugCamSwitch(bool bDebugCamera) { m_bDebugCamSwitch = bDebugCamera; }
    bool GetRenderWatch() const { return m_bRenderWatch; }
    void SetRenderWatch(bool bRenderWatch) { m_bRenderWatch = bRenderWatch; }

private:
    // Why the level has no data to play: told by the game data when it chose no level, else at
    // this level's package line.
    void ReportNoLevelData(const TGameData* pGameData, const TStaticLevelData* pLevelToPlay);
    // True while at least one fighter of the game plane is enabled.
    bool IsAnyFighterEnabled();
    // Fires the current section script's end (or next) event with the game plane's flow marker.
    void FireSectionScriptEvent(bool bNext);
    // The debug camera takes the game camera's place in the game plane's frame.
    void SnapDebugCamera();
    // Flips DebugCamSwitch and renders through the camera it now selects.
    void SwitchCamera();
    void SendDebugMenuKey(uint32_t nKey);

    TRawPtr<TAppStateGame> m_pAppStateGame;
    TRawPtr<TSectionManager> m_pSectionManager;
    TRawPtr<TCollisionSoup> m_pCollisionSoup;
    float m_fQuitLength = 20.0f;
    TRawPtr<TGamePlaneActor> m_pGamePlaneActor;
    TRawPtr<TParticlePool> m_pBulletPool;
    TRawPtr<TSceneCamera> m_pDebugCamera;
    TRawPtr<TSceneCamera> m_pGameCamera;
    TRawPtr<THUD> m_pHUD;
    TRawPtr<TSoundSource> m_pDemoMusic;
    TRawPtr<TGameLevelData> m_pGameLevelData;
    TRawPtr<TScreenRectangle> m_pGameOverRectangle;

    bool m_bQuitGame = false;
    bool m_bIsQuitting = false;
    bool m_bDebugMode = false;
    bool m_bDebugCamSwitch = true;
    bool m_bRenderWatch = false;
    bool m_bReadFromPackage = false;
    float m_fGameOverTime = 0.0f;
    std::vector<TActivity*> m_DescendantList;

    TInputButton m_StartButton;
    TInputButton m_YButton;
    TInputButton m_WhiteButton;
    TInputButton m_BlackButton;
    TInputButton m_BButton;
    TInputButton m_BackButton;
    TInputButton m_DPadUp;
    TInputButton m_DPadDown;
    TInputButton m_DPadLeft;
    TInputButton m_DPadRight;
};
