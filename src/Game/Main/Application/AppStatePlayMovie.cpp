#include "Game/Main/Application/AppStatePlayMovie.h"

#include "Game/Main/Application/Application.h"
#include "TAV/ActivityFramework/Message.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Input/DeviceXboxController.h"
#include "TAV/Input/InputIds.h"

TAV_IMPLEMENT_CLASS(TAppStatePlayMovie, TAppState, FACTORY_PRIORITY_APPLICATION, 1);
TAV_REGISTER_NAMED_ID(ID_PLAYMOVIESTATE_Running, "Running.PlayMovieState");

TAV_PROPERTIES(TAppStatePlayMovie) {
    TAV_REQUIRED_PROPERTY(POINTER, "MovieCategory", GetMovieCategory, SetMovieCategory);
    TAV_PROPERTY(BOOLEAN, "CanClickThrough", GetCanClickThrough, SetCanClickThrough);
    TAV_PROPERTY(BOOLEAN, "Loop", GetLoop, SetLoop);
}

TAV_IMPLEMENT_FIELDS(TAppStatePlayMovie, TAppState);

template <class TArchive>
void TAppStatePlayMovie::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "MovieCategory", m_pMovieCategory);
    ExchangeNamedValue(pArchive, "CanClickThrough", m_bCanClickThrough);
    ExchangeNamedValue(pArchive, "Loop", m_bLoop);
}

void TAppStatePlayMovie::Initialize(bool bPropertiesRead)
{
    TAppState::Initialize(bPropertiesRead);
    m_bReadFromPackage = bPropertiesRead;
}

bool TAppStatePlayMovie::HandleStateEvent(TStateMachine*, TStateMachineInfo* pInfo, const TMessage* pMessage)
{
    switch (pInfo->nCurrentState) {
    case GLOBAL_STATE:
        if (pMessage->nId != MSG_Entry)
            return false;
        pInfo->RequestState(ID_PLAYMOVIESTATE_Running);
        return true;
    case ID_PLAYMOVIESTATE_Running:
        if (pMessage->nId != MSG_Entry)
            return false;
        StartMovie();
        return true;
    default:
        return false;
    }
}

void TAppStatePlayMovie::StartMovie()
{
    // Without its category nothing plays, and the state ends at its first render.
    TMovieCategory* pCategory = m_pMovieCategory.GetUnlessNamedAtLoad(m_bReadFromPackage);
    if (pCategory == nullptr)
        return;
    TSpawnArgs* pArgs = pCategory->CreateSpawnArgs();
    m_pMovie.Assign(Cast<TMovie>(pCategory->Spawn(*pArgs)));
    if (TMovie* pMovie = m_pMovie.Get())
        pMovie->Play();
    // A state started again keeps the bindings of its first start.
    if (m_SkipButton.GetBindingCount() == 0) {
        m_SkipButton.Bind(INPUT_DEVICE_PAD1, PAD_CONTROL_A);
        m_SkipButton.Bind(INPUT_DEVICE_PAD1, PAD_CONTROL_START);
    }
    // Twice: a button held as the state starts reads as held before, not as a fresh press.
    UpdateSkipButton(0.0f);
    UpdateSkipButton(0.0f);
    delete pArgs;
}

void TAppStatePlayMovie::OnBeginFrame(float fFrameTime) { UpdateSkipButton(fFrameTime); }

void TAppStatePlayMovie::UpdateSkipButton(float fFrameTime)
{
    TApplication* pApplication = TApplication::GetSingleton();
    TInputManager* pInputMgr = pApplication != nullptr ? pApplication->GetInputMgr() : nullptr;
    // Without the application's input there is nothing to read: the button stays as it was.
    if (TAV_ASSERT(pInputMgr != NULL))
        m_SkipButton.Update(pInputMgr, fFrameTime);
}

void TAppStatePlayMovie::Render()
{
    TMovie* pMovie = m_pMovie.GetLivePtr();
    if (pMovie == nullptr) {
        // No category or a failed spawn (each reported): nothing plays, and the state ends.
        SetIsDone(true);
        return;
    }
    if (m_bCanClickThrough && m_SkipButton.WasPressed()) {
        EndMovie();
        return;
    }
    if (pMovie->GetIsPlaying()) {
        pMovie->Render(NULL, 1.0f, 0, 1.0f);
        return;
    }
    if (m_bLoop) {
        pMovie->Stop();
        pMovie->Play();
        return;
    }
    EndMovie();
}

void TAppStatePlayMovie::EndMovie()
{
    TMovie* pMovie = m_pMovie.GetLivePtr();
    if (pMovie != nullptr) {
        pMovie->Stop();
        m_pMovie.Reset();
        MarkAsGarbage(pMovie);
    }
    SetIsDone(true);
}
