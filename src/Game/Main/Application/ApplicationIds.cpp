#include "Game/Main/Application/ApplicationIds.h"

TAV_REGISTER_NAMED_ID(ID_DravelinApplication, "Dravelin.Application");
TAV_REGISTER_NAMED_ID(ID_MAINSTATE_AttractMode, "AttractMode.MainState");
TAV_REGISTER_NAMED_ID(ID_MAINSTATE_StartGame, "StartGame.MainState");
TAV_REGISTER_NAMED_ID(ID_MAINSTATE_GameQuitting, "GameQuitting.MainState");
TAV_REGISTER_NAMED_ID(ID_GAMESTATE_GameInit, "GameInit.GameState");
TAV_REGISTER_NAMED_ID(ID_GAMESTATE_GamePlaying, "GamePlaying.GameState");
// Registered so that the id map can name them; nothing looks them up.
TAV_REGISTER_NAMED_ID(StaticNameId("SectionManager.Game"), "SectionManager.Game");
TAV_REGISTER_NAMED_ID(StaticNameId("Root"), "Root");
TAV_REGISTER_STATIC_ID(GamePlaneFlowMarker);
