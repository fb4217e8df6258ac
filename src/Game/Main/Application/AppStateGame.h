#pragma once
// TAppStateGame: the state of the game proper. Entered, it loads the game package, whose game
// level registers itself here while it initialises, and starts the level; then it drives the
// level every frame: begin and end of frame, update, reset and rendering between the
// application's begin and end of rendering. The update in which the level asks to quit ends the
// state. The level is neither stopped nor released here: it lives on as an instance of the game
// package.
//
// Without a game level (a game package that has none, or whose level does not name this state)
// there is no game to play: the load names it at this state's line and the game ends, the
// program failing; each step until then skips the missing level.
#include "Game/Engine/General/AppState.h"
#include "TAV/Core/RawPtr.h"

class TGameLevel;

class TAppStateGame : public TAppState {
    TAV_DECLARE_CLASS(TAppStateGame);

public:
    bool HandleStateEvent(TStateMachine* pMachine, TStateMachineInfo* pInfo, const TMessage* pMessage) override;
    void Render() override;
    void OnBeginFrame(float fFrameTime) override;
    void OnEndFrame(float fFrameTime) override;
    void OnReset() override;

    // The data path of the game package.
    static constexpr const char* GAME_PACKAGE_PATH = "data\\_packages\\_Game.xmp";

    // Loads the game package; its game level must have registered itself by the end, and is
    // started.
    void LoadGame();

    // Set by the level itself.
    TGameLevel* GetGameLevel() const { return m_pGameLevel.GetLivePtr(); }
    void SetGameLevel(TGameLevel* pGameLevel);
    // The live game level, or NULL: the game ends then.
    TGameLevel* GameLevel();

private:
    void ReportNoGameLevel();

    TRawPtr<TGameLevel> m_pGameLevel;
};
