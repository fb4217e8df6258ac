#pragma once
// For tests whose packages need an application (categories join it) but test something else: an
// application with every reference it cannot run without, so that the package loads unreported.
namespace TestSupport {

// The elements of the application "$00000001" and of its sound manager, top state (with one
// state list standing for its game, attract and end states), scene root and game data, "$0000F001" to
// "$0000F005".
inline constexpr const char* APPLICATION_ELEMENTS =
    "<TApplication ID='$00000001'><SoundMgr>REF:$0000F001</SoundMgr><AppStateMain>REF:$0000F002</AppStateMain>"
    "<SceneRoot>REF:$0000F004</SceneRoot><GameData>REF:$0000F005</GameData></TApplication>\n"
    "<TSoundMgrXBox ID='$0000F001'></TSoundMgrXBox>\n"
    "<TAppStateMain ID='$0000F002'><StateGame>REF:$0000F003</StateGame><StateAttractMode>REF:$0000F003</StateAttractMode>"
    "<StateEndMode>REF:$0000F003</StateEndMode></TAppStateMain>\n"
    "<TAppStateList ID='$0000F003'></TAppStateList>\n"
    "<TSceneRoot ID='$0000F004'></TSceneRoot>\n"
    "<TGameData ID='$0000F005'></TGameData>\n";

} // namespace TestSupport
