#pragma once
// TMovieXbox: the movie of this platform. The movie decoder reads the file; each decoded picture
// (packed 4:2:2) is copied into one of two display textures in turn, which the video overlay
// shows stretched over the whole screen; the decoded sound goes out through a sound stream. The
// sound device's clock decides when the next picture is due: the moment the first picture is
// shown is the movie's time origin, the sound starts then, and each later picture is shown by
// the first render at which its time has come. One render shows at most one picture, so a game
// slower than the movie shows its pictures late while the sound runs on. The movie ends when both
// are done: sound that outlasts the pictures (a still with a soundtrack) plays to its end with the
// last picture held, as players do.
#include "Game/Engine/MoviePlayer/Movie.h"
#include "Platform/Movies/MediaPacket.h"
#include "Platform/Movies/MovieDecoder.h"
#include "Platform/Movies/VideoOverlay.h"

#include <cstdint>

namespace Platform {
class Device;
struct SoundDevice;
struct SoundStream;
} // namespace Platform

class TMovieXbox : public TMovie {
    TAV_DECLARE_CLASS(TMovieXbox);

public:
    static constexpr uint32_t AUDIO_PACKET_COUNT = 64;
    static constexpr uint32_t AUDIO_PACKET_SIZE = 0x2000;
    static constexpr uint32_t SAMPLE_DATA_SIZE = AUDIO_PACKET_COUNT * AUDIO_PACKET_SIZE;

    ~TMovieXbox() override;

    // Needs the display device and the sound device that the category handed over. Only a spawn
    // hands them over: a movie read from a package or snapshot has them checked when it plays.
    void Initialize(bool bPropertiesRead) override;

    // Only a NULL target: this platform shows movies on the overlay alone.
    void Render(void* pTarget, float fOpacity, uint32_t nUnused, float fUnused) override;
    // A file that cannot be opened as a movie is reported, and the movie does not play.
    void Play() override;
    void Stop() override;

private:
    friend class TMovieCategory; // hands over the devices

    // False when the file cannot be opened.
    bool OpenDecoder(const char* pPath);
    void CloseDecoder();
    void GetVideoInfo(Platform::MovieVideoInfo& info);
    bool IsFrameDue();
    void CopyFrameToTexture(Platform::VideoTexture* pTexture, float fOpacity);
    // Hands the stream the sound that comes next, as far ahead as free sound packets take it, and
    // decodes the next picture; false once the file has ended and its sound has played, or on an
    // error.
    bool DecodeFrame();
    bool FindFreeAudioPacket(uint32_t& nSlot) const;
    // True while the stream holds a packet it has not played.
    bool IsSoundPending() const;
    void ReleaseDisplayTextures();
    // Reports a device that was not handed over.
    void CheckDevices();

    Platform::Device* m_pd3dDevice = nullptr;
    Platform::SoundDevice* m_pDSound = nullptr;
    Platform::VideoTexture* m_pTextures[2] = {nullptr, nullptr};
    uint32_t m_nCurrentTexture = 0;
    Platform::MovieDecoder* m_pWMVDecoder = nullptr;
    Platform::MovieVideoInfo m_VideoInfo;
    Platform::WaveFormat m_AudioFormat;
    int64_t m_rtStartTime = 0;
    bool m_bFirstFrame = true;
    Platform::VideoTexture* m_pDecodeTexture = nullptr;
    int64_t m_rtNextFrameTime = 0;
    uint8_t* m_pbFrameBuffer = nullptr;
    Platform::SoundStream* m_pStream = nullptr;
    uint32_t m_dwPacketStatus[AUDIO_PACKET_COUNT] = {};
    uint8_t* m_pbSampleData = nullptr;
    Platform::VideoRect m_SourceRect = {0, 0, 0, 0};
    bool m_bDeviceCheckPending = false;
};
