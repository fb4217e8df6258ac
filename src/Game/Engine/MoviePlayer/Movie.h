#pragma once
// TMovie: one video file played with its sound over the whole screen. A movie is made on demand
// by its movie category, which it remembers; its user plays it, renders it once per frame, which
// shows the next picture when its time has come, and stops it. A movie that has run out of
// pictures and played its sound stops itself, so IsPlaying turns false. Each platform supplies
// the playing itself.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"

#include <cstdint>

class TMovieCategory;

class TMovie : public TInstance {
    TAV_DECLARE_CLASS(TMovie);
    TAV_DECLARE_FIELDS();

public:
    TMovieCategory* GetMovieCategory() const { return m_pMovieCategory.GetLivePtr(); }
    void SetMovieCategory(TMovieCategory* pCategory) { m_pMovieCategory.Assign(pCategory); }
    bool GetIsPlaying() const { return m_bIsPlaying; }
    void SetIsPlaying(bool bIsPlaying) { m_bIsPlaying = bIsPlaying; }

    // Called once per frame while playing: shows the next picture when it is due, at fOpacity
    // (0 to 1). The two last arguments are not read on any platform.
    virtual void Render(void* pTarget, float fOpacity, uint32_t nUnused, float fUnused) = 0;
    // Plays the category's file from its beginning; only while not playing.
    virtual void Play() = 0;
    // Ends a playback, leaving its last picture on the screen; nothing while not playing.
    virtual void Stop() = 0;


protected:
    TRawPtr<TMovieCategory> m_pMovieCategory;
    bool m_bIsPlaying = false;

private:
};
