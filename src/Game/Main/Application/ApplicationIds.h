#pragma once
// The program-wide name ids of the application shell. The state ids name the states of the main
// and the in-game state's machines; their debug names are the constants' names.
#include "TAV/ActivityFramework/StateMachineInfo.h"
#include "TAV/Core/StaticId.h"

// The instance name of the application in the application package.
inline constexpr uint32_t ID_DravelinApplication = StaticNameId("Dravelin.Application");

TAV_STATE_ID(MAINSTATE_AttractMode, "AttractMode.MainState");
TAV_STATE_ID(MAINSTATE_StartGame, "StartGame.MainState");
TAV_STATE_ID(MAINSTATE_GameQuitting, "GameQuitting.MainState");
TAV_STATE_ID(GAMESTATE_GameInit, "GameInit.GameState");
TAV_STATE_ID(GAMESTATE_GamePlaying, "GamePlaying.GameState");

// The instance name of the game plane's flow marker, which the flow triggers compare with.
TAV_STATIC_ID(GamePlaneFlowMarker);

// Classes that the shell only points to: the level, the game level and the game data. Their own
// classes register the names.
TAV_STATIC_ID(TLevel);
TAV_STATIC_ID(TGameLevel);
TAV_STATIC_ID(TGameData);
