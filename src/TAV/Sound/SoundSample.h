#pragma once
// TSoundSample: one sound file of the data, handed to the audio kit when the sample is
// initialised: loaded whole, or opened as a stream that is decoded while it plays (the music).
// It also says how the sound plays: looping or once, positional (3-D) or plain stereo (2-D), and
// the 3-D distance range. A file that cannot be loaded leaves the sample silent; the kit names
// the file once on the debugger output.
#include "Kits/Audio/AudioKit.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Sound/SoundMgr.h"

#include <cstdint>

// How a sample's file reaches the kit; packages name the values.
enum ESoundPlaybackType : int32_t {
    SOUND_PLAYBACKMODE_NORMAL = 0,   // loaded whole into the kit as a sample
    SOUND_PLAYBACKMODE_STREAMED = 1, // opened as a stream and decoded while it plays
};

class TSoundSample : public TInstance {
    TAV_DECLARE_CLASS(TSoundSample);
    TAV_DECLARE_FIELDS();

public:
    // Releases the kit's sound data and leaves the manager's samples.
    ~TSoundSample() override;

    // Joins the manager's samples and loads the file (Load).
    void Initialize(bool bPropertiesRead) override;
    // Packages and snapshots carry the seven properties; reading only stores them, so a file, loop,
    // placement or playback type read after the load changes nothing until the next load.

    const char* GetFileName() const { return m_sFileName; }
    bool GetLooping() const { return m_bLooping; }
    bool Is3D() const { return m_bIs3D; }
    ESoundPlaybackType GetPlaybackType() const { return m_ePlaybackType; }
    float GetMinDistance() const { return m_fMinDistance; }
    float GetMaxDistance() const { return m_fMaxDistance; }
    // Each stores the distance and, once the sound is loaded, sends the range to the kit.
    void SetMinDistance(float fDistance);
    void SetMaxDistance(float fDistance);
    TSoundMgr* GetSoundMgr() const { return m_pSoundMgr.GetLivePtr(); }

    // The kit's sound data: NULL until loaded, and when the file could not be loaded. A streamed
    // sample has both, its sample being the stream's.
    AudioKit::Sample* GetSample() const { return m_pSample; }
    AudioKit::Stream* GetStream() const { return m_pStream; }

    // The kit mode of a sample: loop on or off, plus 3-D or 2-D placement.
    static uint32_t KitMode(bool bLooping, bool bIs3D);

private:

    // Runs once, at initialisation: registers the sample and hands its file to the kit.
    void Load();
    void SendDistances();

    TFixedString<256> m_sFileName;
    bool m_bLooping = false;
    bool m_bIs3D = false;
    ESoundPlaybackType m_ePlaybackType = SOUND_PLAYBACKMODE_NORMAL;
    float m_fMinDistance = 1.0f;
    float m_fMaxDistance = 1000000000.0f;
    TRawPtr<TSoundMgr> m_pSoundMgr;

    AudioKit::Sample* m_pSample = nullptr;
    AudioKit::Stream* m_pStream = nullptr;
};
