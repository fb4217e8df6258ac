#pragma once
// TAppStateMain: the top application state, which the application's "AppStateMain" names. It runs
// three sub-states of the application package in turn, attract mode, game and end mode, one
// update apart, and is done one update after the end mode, which ends the main loop.
#include "Game/Engine/General/AppState.h"
#include "TAV/Core/RawPtr.h"

class TAppStateMain : public TAppState {
    TAV_DECLARE_CLASS(TAppStateMain);
    TAV_DECLARE_FIELDS();

public:
    void Initialize(bool bPropertiesRead) override;
    bool HandleStateEvent(TStateMachine* pMachine, TStateMachineInfo* pInfo, const TMessage* pMessage) override;
    // The game, attract mode and end mode states; a package that names one that would run this
    // state inside itself is refused at its line.
    std::vector<const TAppState*> GetStatesRun() const override;

    // The getters answer the live subject: NULL when unset or dead.
    TAppState* GetStateGame() const { return m_pStateGame.GetLivePtr(); }
    void SetStateGame(TAppState* pState) { m_pStateGame.Assign(pState); }
    TAppState* GetStateAttractMode() const { return m_pStateAttractMode.GetLivePtr(); }
    void SetStateAttractMode(TAppState* pState) { m_pStateAttractMode.Assign(pState); }
    TAppState* GetStateEndMode() const { return m_pStateEndMode.GetLivePtr(); }
    void SetStateEndMode(TAppState* pState) { m_pStateEndMode.Assign(pState); }

private:
    TRawPtr<TAppState> m_pStateGame;
    TRawPtr<TAppState> m_pStateAttractMode;
    TRawPtr<TAppState> m_pStateEndMode;
    // A package that left the attract or end mode unset named it at load.
    bool m_bReadFromPackage = false;
};
