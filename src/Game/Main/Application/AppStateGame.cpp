/*
 * Loads the game package on entry and then passes each step of the frame on to the game level that
 * registered itself during the load. The state machine goes from the global state through
 * GameInit, where the loading happens, to GamePlaying, where updates reach the level. The level is
 * held by a pointer that answers NULL once it is dead, so every step asks for it afresh through
 * GameLevel. Failures to load are told to the application, which stops the run.
 */
#include "Game/Main/Application/AppStateGame.h"

#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/ApplicationIds.h"
#include "TAV/ActivityFramework/Message.h"
#include "TAV/Core/DataError.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/PathResolver.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Xml/PackagePlaces.h"
#include "TAV/Xml/XmlArchive.h"

#include <string>

TAV_IMPLEMENT_CLASS(TAppStateGame, TAppState, FACTORY_PRIORITY_APPLICATION, 1);

// For inspection only: the level registers itself, packages and snapshots do not carry it.
TAV_PROPERTIES(TAppStateGame) {
    TAV_PROPERTY(POINTER, "GameLevel", GetGameLevel, SetGameLevel);
}

void TAppStateGame::SetGameLevel(TGameLevel* pGameLevel) { m_pGameLevel.Assign(pGameLevel); }

TGameLevel* TAppStateGame::GameLevel() { return m_pGameLevel.GetLivePtr(); }

// Each state answers a single kind of message and returns false for the rest, which marks them as
// not handled.
bool TAppStateGame::HandleStateEvent(TStateMachine*, TStateMachineInfo* pInfo, const TMessage* pMessage)
{
    switch (pInfo->nCurrentState) {
    case GLOBAL_STATE:
        if (pMessage->nId != MSG_Entry)
            return false;
        pInfo->RequestState(ID_GAMESTATE_GameInit);
        return true;
    case ID_GAMESTATE_GameInit:
        if (pMessage->nId != MSG_Entry)
            return false;
        // The whole load runs inside this entry. GamePlaying is requested even when it failed:
        // without a level, the first update there sets the state done.
        LoadGame();
        pInfo->RequestState(ID_GAMESTATE_GamePlaying);
        return true;
    case ID_GAMESTATE_GamePlaying: {
        if (pMessage->nId != MSG_Update)
            return false;
        // The parameter of an update message points to the frame time, a float.
        float fFrameTime = *static_cast<const float*>(pMessage->pParam);
        TGameLevel* pGameLevel = GameLevel();
        if (pGameLevel == nullptr) {
            SetIsDone(true);
            return true;
        }
        pGameLevel->Update(fFrameTime);
        if (pGameLevel->GetQuitGame())
            SetIsDone(true);
        return true;
    }
    default:
        return false;
    }
}

void TAppStateGame::LoadGame()
{
    bool bRead = false;
    {
        // The archive lives only in this block, so it is gone before the level is looked up and
        // started.
        TXmlArchive archive;
        bRead = archive.LoadWholeFile(GetDataPath(GAME_PACKAGE_PATH), ELoadMode::LOAD_AUTO);
    }
    // A game or level package that cannot be read ends the game with the line its load printed.
    TApplication* pApplication = TApplication::GetSingleton();
    if (pApplication != nullptr && !bRead)
        pApplication->StopForUnreadablePackage();
    // Asks the application's flag and not just bRead, so that a stop requested elsewhere during
    // the load also keeps the level from starting.
    if (pApplication != nullptr && pApplication->HasUnreadablePackage())
        return;
    TGameLevel* pGameLevel = GameLevel();
    if (pGameLevel == nullptr) {
        ReportNoGameLevel();
        if (pApplication != nullptr)
            pApplication->StopForUnreadablePackage();
        return;
    }
    pGameLevel->Start();
}

void TAppStateGame::ReportNoGameLevel()
{
    const std::string sMessage = std::string(LabelInstance(this)) + ": no TGameLevel of " +
                                 std::string(PackageFileName(GAME_PACKAGE_PATH)) +
                                 " names this state in its AppStateGame: there is no game to play";
    // A state that came from a package is reported at its file and line; one without a known place
    // falls back to an assertion with the same text.
    if (const TPackagePlace* pPlace = FindPackagePlace(this))
        DataErrorFailed(pPlace->m_pFile->c_str(), static_cast<int>(pPlace->m_nLine), sMessage.c_str());
    else
        TAV_ASSERT_MSG(false, sMessage.c_str());
}

void TAppStateGame::Render()
{
    // The application's begin and end run even without a level, so such a frame is still cleared
    // and presented.
    TGameLevel* pGameLevel = GameLevel();
    TApplication* pApplication = TApplication::GetSingleton();
    if (pApplication != nullptr)
        pApplication->BeginRender();
    if (pGameLevel != nullptr)
        pGameLevel->RenderAll();
    if (pApplication != nullptr)
        pApplication->EndRender();
}

void TAppStateGame::OnBeginFrame(float fFrameTime)
{
    if (TGameLevel* pGameLevel = GameLevel())
        pGameLevel->BeginFrame(fFrameTime);
}

void TAppStateGame::OnEndFrame(float fFrameTime)
{
    if (TGameLevel* pGameLevel = GameLevel())
        pGameLevel->EndFrame(fFrameTime);
}

void TAppStateGame::OnReset()
{
    if (TGameLevel* pGameLevel = GameLevel())
        pGameLevel->Reset();
}
