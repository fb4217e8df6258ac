#include "Game/Engine/MoviePlayer/MovieXbox.h"

#include "Game/Engine/MoviePlayer/MovieCategory.h"
#include "Platform/Device/Device.h"
#include "Platform/Files/Drive.h"
#include "Platform/Movies/SoundStream.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/PathResolver.h"

#include <cstring>

TAV_IMPLEMENT_CLASS(TMovieXbox, TMovie, FACTORY_PRIORITY_MOVIE, 1);

namespace {

// The overlay shows every movie over the whole screen.
constexpr Platform::VideoRect SCREEN_RECT = {0, 0, 720, 480};
constexpr int OPACITY_STEPS = 256;

// Result codes: the sign bit marks a failure. Named as the console's test, so that a failed
// check reads as it always did.
bool SUCCEEDED(uint32_t hr) { return (hr & 0x80000000u) == 0; }
constexpr uint32_t DS_OK = 0;

} // namespace

TMovieXbox::~TMovieXbox()
{
    CloseDecoder();
    TAV_ASSERT(!m_pWMVDecoder);
    TAV_ASSERT(!m_pStream);
    // A movie destroyed while it plays gives its display textures back too.
    if (m_bIsPlaying)
        Platform::OverlayEnable(false);
    ReleaseDisplayTextures();
    delete[] m_pbSampleData;
    m_pbSampleData = nullptr;
    m_pDSound = nullptr;
    m_pd3dDevice = nullptr;
}

void TMovieXbox::Initialize(bool bPropertiesRead)
{
    TMovie::Initialize(bPropertiesRead);
    // A dumped movie that a tool reloads never plays, and so is never reported.
    if (bPropertiesRead)
        m_bDeviceCheckPending = true;
    else
        CheckDevices();
    if (m_pbSampleData == nullptr)
        m_pbSampleData = new uint8_t[SAMPLE_DATA_SIZE];
    TAV_ASSERT(m_pbSampleData);
    std::memset(m_dwPacketStatus, 0, sizeof(m_dwPacketStatus));
}

void TMovieXbox::CheckDevices()
{
    m_bDeviceCheckPending = false;
    TAV_ASSERT(m_pd3dDevice);
    TAV_ASSERT(m_pDSound);
}

void TMovieXbox::Play()
{
    if (!TAV_ASSERT(m_bIsPlaying == false))
        return;
    if (m_bDeviceCheckPending)
        CheckDevices();
    TMovieCategory* pCategory = m_pMovieCategory.Get();
    // Without its category, sound device or sample memory (each reported already) a movie cannot play.
    if (pCategory == nullptr || m_pDSound == nullptr || m_pbSampleData == nullptr)
        return;
    // Nor without its file: one that is not there, or of another kind (which reads as none), was
    // named at its package's line.
    const TFixedString<256> sPath(GetDataPath(pCategory->GetFilename()));
    if (*pCategory->GetFilename() == '\0' || !Platform::DriveFileExists(sPath))
        return;
    if (!OpenDecoder(sPath))
        return;

    Platform::MovieVideoInfo info;
    GetVideoInfo(info);
    for (Platform::VideoTexture*& pTexture : m_pTextures)
        pTexture = Platform::VideoTextureCreate(info.nWidth, info.nHeight);
    m_nCurrentTexture = 0;
    m_SourceRect = {0, 0, static_cast<int32_t>(info.nWidth), static_cast<int32_t>(info.nHeight)};

    Platform::OverlayEnable(true);
    DebugPrint("Done!\n");
    m_bIsPlaying = true;
}

bool TMovieXbox::OpenDecoder(const char* pPath)
{
    uint32_t hr = Platform::MovieDecoderCreate(pPath, &m_pWMVDecoder);
    if (!TAV_ASSERT(SUCCEEDED(hr)))
        return false;
    Platform::MovieDecoderGetVideoInfo(m_pWMVDecoder, m_VideoInfo);
    Platform::MovieDecoderGetAudioFormat(m_pWMVDecoder, m_AudioFormat);

    m_pDecodeTexture = Platform::VideoTextureCreate(m_VideoInfo.nWidth, m_VideoInfo.nHeight);
    uint32_t nPitch = 0;
    m_pbFrameBuffer = Platform::VideoTextureLock(m_pDecodeTexture, nPitch);
    Platform::VideoTextureUnlock(m_pDecodeTexture);
    m_rtNextFrameTime = 0;

    m_pStream = Platform::SoundStreamCreate(m_pDSound, m_AudioFormat, AUDIO_PACKET_COUNT);
    if (m_pStream != nullptr)
        Platform::SoundStreamPause(m_pStream, true);
    m_bFirstFrame = true;
    m_rtStartTime = 0;
    DecodeFrame();
    return true;
}

void TMovieXbox::CloseDecoder()
{
    if (m_pWMVDecoder != nullptr) {
        Platform::MovieDecoderRelease(m_pWMVDecoder);
        m_pWMVDecoder = nullptr;
    }
    if (m_pDecodeTexture != nullptr) {
        Platform::VideoTextureRelease(m_pDecodeTexture);
        m_pDecodeTexture = nullptr;
        m_pbFrameBuffer = nullptr;
    }
    if (m_pStream != nullptr) {
        Platform::SoundStreamPause(m_pStream, false);
        Platform::SoundStreamRelease(m_pStream);
        m_pStream = nullptr;
    }
}

void TMovieXbox::GetVideoInfo(Platform::MovieVideoInfo& info)
{
    TAV_ASSERT(m_pWMVDecoder);
    info = m_VideoInfo;
}

bool TMovieXbox::IsFrameDue()
{
    TAV_ASSERT(m_pWMVDecoder);
    Platform::SoundDeviceDoWork(m_pDSound);
    int64_t rtNow = Platform::SoundDeviceGetTime(m_pDSound);
    return rtNow - m_rtStartTime >= m_rtNextFrameTime;
}

void TMovieXbox::Render(void* pTarget, float fOpacity, uint32_t, float)
{
    if (!TAV_ASSERT(m_bIsPlaying == true))
        return;
    if (!IsFrameDue())
        return;
    if (pTarget == NULL) {
        CopyFrameToTexture(m_pTextures[m_nCurrentTexture], fOpacity);
        Platform::OverlayUpdate(m_pTextures[m_nCurrentTexture], m_SourceRect, SCREEN_RECT);
        m_nCurrentTexture = 1 - m_nCurrentTexture;
    } else {
        // Rendering into a target is not provided on this platform.
        TAV_ASSERT(false);
    }
    if (!DecodeFrame())
        Stop();
}

void TMovieXbox::CopyFrameToTexture(Platform::VideoTexture* pTexture, float fOpacity)
{
    TAV_ASSERT(m_pWMVDecoder);
    // An opacity outside 0 to 1 is reported and taken at the nearer end.
    if (!TAV_ASSERT(fOpacity >= 0))
        fOpacity = 0;
    if (!TAV_ASSERT(fOpacity <= 1.0))
        fOpacity = 1;
    if (pTexture == nullptr || m_pbFrameBuffer == nullptr)
        return;
    auto nAlpha = static_cast<uint32_t>(fOpacity * OPACITY_STEPS);
    uint32_t nPitch = 0;
    uint8_t* pDestination = Platform::VideoTextureLock(pTexture, nPitch);
    if (nAlpha == OPACITY_STEPS) {
        std::memcpy(pDestination, m_pbFrameBuffer, static_cast<size_t>(m_VideoInfo.nHeight) * nPitch);
    } else {
        // Luma fades towards dark; the colour components stay.
        for (uint32_t nRow = 0; nRow < m_VideoInfo.nHeight; ++nRow) {
            const uint8_t* pIn = m_pbFrameBuffer + static_cast<size_t>(nRow) * nPitch;
            uint8_t* pOut = pDestination + static_cast<size_t>(nRow) * nPitch;
            for (uint32_t nGroup = 0; nGroup < m_VideoInfo.nWidth / 2; ++nGroup, pIn += 4, pOut += 4) {
                pOut[0] = static_cast<uint8_t>(pIn[0] * nAlpha / OPACITY_STEPS);
                pOut[1] = pIn[1];
                pOut[2] = static_cast<uint8_t>(pIn[2] * nAlpha / OPACITY_STEPS);
                pOut[3] = pIn[3];
            }
        }
    }
    Platform::VideoTextureUnlock(pTexture);
    if (m_bFirstFrame) {
        m_bFirstFrame = false;
        if (m_pStream != nullptr)
            Platform::SoundStreamPause(m_pStream, false);
        m_rtStartTime = Platform::SoundDeviceGetTime(m_pDSound);
    }
}

bool TMovieXbox::FindFreeAudioPacket(uint32_t& nSlot) const
{
    for (nSlot = 0; nSlot < AUDIO_PACKET_COUNT; ++nSlot) {
        if (m_dwPacketStatus[nSlot] != Platform::PACKET_PENDING)
            return true;
    }
    return false;
}

bool TMovieXbox::IsSoundPending() const
{
    for (uint32_t nStatus : m_dwPacketStatus) {
        if (nStatus == Platform::PACKET_PENDING)
            return true;
    }
    return false;
}

bool TMovieXbox::DecodeFrame()
{
    if (!TAV_ASSERT(m_pWMVDecoder))
        return false;
    bool bPictureDecoded = false;
    uint32_t hr = DS_OK;
    do {
        // Every sound packet may still be playing, when the sound runs far ahead of the next picture
        // or on after the last. Then a step offers no sound packet, and the sound waits for a packet
        // to come back at a later render, while the last picture shown stays due and is shown again.
        uint32_t nSlot = 0;
        bool bCanDecodeAudio = FindFreeAudioPacket(nSlot);
        if (!bCanDecodeAudio && bPictureDecoded)
            return true;
        uint8_t* pSlot = m_pbSampleData + nSlot * AUDIO_PACKET_SIZE;
        uint32_t audSize = 0;
        uint32_t vidSize = 0;
        uint32_t dwAudioStatus = 0;
        uint32_t dwVideoStatus = 0;
        int64_t rtAudio = 0;
        int64_t rtVideo = 0;
        Platform::MediaPacket audio{pSlot, AUDIO_PACKET_SIZE, &audSize, &dwAudioStatus, &rtAudio};
        Platform::MediaPacket video{m_pbFrameBuffer, m_VideoInfo.nWidth * m_VideoInfo.nHeight * m_VideoInfo.nBitsPerPixel / 8,
                                    &vidSize, &dwVideoStatus, &rtVideo};
        hr = Platform::MovieDecoderDecode(m_pWMVDecoder, bPictureDecoded ? nullptr : &video,
                                          bCanDecodeAudio ? &audio : nullptr);
        if (audSize > 0 && m_pStream != nullptr)
            Platform::SoundStreamProcess(m_pStream, {pSlot, audSize, nullptr, &m_dwPacketStatus[nSlot], nullptr});
        if (vidSize > 0) {
            m_rtNextFrameTime = rtVideo;
            bPictureDecoded = true;
        }
        TAV_ASSERT(audSize == 0 || vidSize == 0);
        TAV_ASSERT(hr == DS_OK || ( audSize == 0 && vidSize == 0 ));
    } while (hr == DS_OK);
    // At the end of the file the stream still plays what it was handed: the movie goes on, its
    // last picture held, until that has played too.
    return hr == Platform::MOVIE_NEED_PICTURE || hr == Platform::MOVIE_NEED_SOUND ||
           (hr == Platform::MOVIE_END && IsSoundPending());
}

void TMovieXbox::Stop()
{
    if (!m_bIsPlaying)
        return;
    // The last picture shown stays on the screen as an ordinary frame.
    Platform::VideoTextureCopyToBackBuffer(m_pTextures[1 - m_nCurrentTexture]);
    Platform::OverlayEnable(false);
    ReleaseDisplayTextures();
    m_nCurrentTexture = 0;
    if (m_pd3dDevice != nullptr)
        m_pd3dDevice->Present();
    CloseDecoder();
    m_bIsPlaying = false;
}

void TMovieXbox::ReleaseDisplayTextures()
{
    for (Platform::VideoTexture*& pTexture : m_pTextures) {
        Platform::VideoTextureRelease(pTexture);
        pTexture = nullptr;
    }
}
