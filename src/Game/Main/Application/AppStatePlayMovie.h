#pragma once
// TAppStatePlayMovie: the application state that plays one movie over the whole screen. Started,
// it spawns a movie from its movie category and plays it; each frame it lets the movie show its
// next picture. It is done when the movie has ended (its pictures shown and its sound played),
// or, with CanClickThrough, when A or START is pressed on the first pad; a button already held
// when the state starts does not count. With Loop the movie starts again from its beginning
// instead of ending the state. Once done, its movie is stopped and marked as garbage. The state
// does its work in its render; it neither clears nor presents frames while the movie shows its own.
#include "Game/Engine/General/AppState.h"
#include "Game/Engine/MoviePlayer/Movie.h"
#include "Game/Engine/MoviePlayer/MovieCategory.h"
#include "TAV/Input/InputButton.h"

TAV_STATE_ID(PLAYMOVIESTATE_Running, "Running.PlayMovieState");

class TAppStatePlayMovie : public TAppState {
    TAV_DECLARE_CLASS(TAppStatePlayMovie);
    TAV_DECLARE_FIELDS();

public:
    TMovieCategory* GetMovieCategory() const { return m_pMovieCategory.GetLivePtr(); }
    void SetMovieCategory(TMovieCategory* pCategory) { m_pMovieCategory.Assign(pCategory); }
    bool GetCanClickThrough() const { return m_bCanClickThrough; }
    void SetCanClickThrough(bool bCanClickThrough) { m_bCanClickThrough = bCanClickThrough; }
    bool GetLoop() const { return m_bLoop; }
    void SetLoop(bool bLoop) { m_bLoop = bLoop; }
    // The movie of the current run; NULL before the start and once done.
    TMovie* GetMovie() const { return m_pMovie.GetLivePtr(); }
    // A or START on pad 1, bound at the first start.
    const TInputButton& GetSkipButton() const { return m_SkipButton; }

    void Initialize(bool bPropertiesRead) override;
    bool HandleStateEvent(TStateMachine* pMachine, TStateMachineInfo* pInfo, const TMessage* pMessage) override;
    void Render() override;
    // Updates the skip button.
    void OnBeginFrame(float fFrameTime) override;
    void OnEndFrame(float) override {}

private:

    // Spawns and plays the movie and binds the skip button.
    void StartMovie();
    void UpdateSkipButton(float fFrameTime);
    // Stops the movie, gives it to the garbage and reports the state done.
    void EndMovie();

    TRawPtr<TMovieCategory> m_pMovieCategory;
    bool m_bCanClickThrough = true;
    bool m_bLoop = false;
    TRawPtr<TMovie> m_pMovie;
    TInputButton m_SkipButton;
    bool m_bReadFromPackage = false;
};
