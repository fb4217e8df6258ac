#include "Platform/Movies/SoundStream.h"

#include "Platform/Audio/AudioOutput.h"
#include "Platform/System/PerformanceCounter.h"

#include <algorithm>
#include <mutex>
#include <span>
#include <vector>

namespace Platform {

namespace {

// How far the clock may run ahead of a stream's output before the stream skips to it: well past
// the device's own buffering, so that a stream in real time never skips.
constexpr double MAX_LAG_SECONDS = 0.25;

struct QueuedPacket {
    const uint8_t* pData = nullptr;
    uint32_t nFrames = 0;
    uint32_t* pStatus = nullptr;
};

} // namespace

struct SoundStream {
    SoundDevice* pDevice = nullptr;
    WaveFormat format;
    AudioOutput output;
    // Guards what the output's thread touches: the queue, the read position, the pause.
    std::mutex lock;
    std::vector<QueuedPacket> queue; // a ring of the stream's packet capacity
    size_t nHead = 0;
    size_t nCount = 0;
    std::vector<uint32_t*> played;   // status words to write at the next periodic work
    uint32_t nFrame = 0;             // frame of the head packet that plays next
    double fPhase = 0;               // between that frame and the next, for the output's rate
    double fStep = 1;                // stream frames per output frame
    bool bPaused = false;
    int64_t nClockTime = 0;          // the clock at the last periodic work that counted frames
    int64_t nLead = 0;               // frames the clock has passed that have not played yet

    void Mix(std::span<float> stereo);
    float Sample(const QueuedPacket& packet, uint32_t nFrame, int nChannel) const;
    // Moves one stream frame on; a packet played to its end is done.
    void Advance();
    // The clock has passed nFrames more frames while playing: plays them without an output, or
    // skips to the clock when the output has fallen too far behind it.
    void FollowClock(int64_t nFrames);
};

struct SoundDevice {
    std::vector<SoundStream*> streams;
};

namespace {

SoundDevice g_SoundDevice;

} // namespace

float SoundStream::Sample(const QueuedPacket& packet, uint32_t nAt, int nChannel) const
{
    const uint8_t* pFrame = packet.pData + static_cast<size_t>(nAt) * format.nBlockAlign;
    const uint8_t* pValue = pFrame + (format.nChannels == 2 ? nChannel * 2 : 0);
    return static_cast<float>(static_cast<int16_t>(pValue[0] | pValue[1] << 8)) / 32768.0f;
}

void SoundStream::Advance()
{
    --nLead;
    if (++nFrame < queue[nHead].nFrames)
        return;
    played.push_back(queue[nHead].pStatus);
    nHead = (nHead + 1) % queue.size();
    --nCount;
    nFrame = 0;
}

void SoundStream::Mix(std::span<float> stereo)
{
    std::lock_guard guard(lock);
    if (bPaused)
        return;
    for (size_t i = 0; i + 1 < stereo.size() && nCount > 0; i += 2) {
        const QueuedPacket& head = queue[nHead];
        // Linear between this frame and the next, which may be the next packet's first.
        const QueuedPacket* pNext = &head;
        uint32_t nNext = nFrame + 1;
        if (nNext >= head.nFrames) {
            pNext = nCount > 1 ? &queue[(nHead + 1) % queue.size()] : &head;
            nNext = nCount > 1 ? 0 : nFrame;
        }
        for (int nChannel = 0; nChannel < 2; ++nChannel) {
            float fHere = Sample(head, nFrame, nChannel);
            float fThere = Sample(*pNext, nNext, nChannel);
            stereo[i + static_cast<size_t>(nChannel)] += fHere + (fThere - fHere) * static_cast<float>(fPhase);
        }
        fPhase += fStep;
        while (fPhase >= 1.0 && nCount > 0) {
            fPhase -= 1.0;
            Advance();
        }
    }
}

void SoundStream::FollowClock(int64_t nFrames)
{
    nLead += nFrames;
    const int64_t nMaxLag = output.IsOpen() ? static_cast<int64_t>(format.nSamplesPerSec * MAX_LAG_SECONDS) : 0;
    if (nLead > nMaxLag) {
        while (nLead > 0 && nCount > 0)
            Advance();
    }
    // Time that passed with nothing queued is not owed, nor is an output's head start kept.
    if (nCount == 0)
        nLead = 0;
}

SoundDevice* SoundDeviceGet() { return &g_SoundDevice; }

int64_t SoundDeviceGetTime(const SoundDevice*)
{
    uint64_t nCounter = QueryPerformanceCounter();
    uint64_t nFrequency = std::max<uint64_t>(QueryPerformanceFrequency(), 1);
    return static_cast<int64_t>(nCounter / nFrequency * 10000000 + nCounter % nFrequency * 10000000 / nFrequency);
}

void SoundDeviceDoWork(SoundDevice* pDevice)
{
    int64_t nNow = SoundDeviceGetTime(pDevice);
    for (SoundStream* pStream : pDevice->streams) {
        std::lock_guard guard(pStream->lock);
        int64_t nFrames = std::max<int64_t>(nNow - pStream->nClockTime, 0) * pStream->format.nSamplesPerSec / 10000000;
        if (nFrames > 0 || pStream->bPaused)
            pStream->nClockTime = nNow;
        if (!pStream->bPaused)
            pStream->FollowClock(nFrames);
        for (uint32_t* pStatus : pStream->played) {
            if (pStatus != nullptr)
                *pStatus = PACKET_SUCCESS;
        }
        pStream->played.clear();
    }
}

SoundStream* SoundStreamCreate(SoundDevice* pDevice, const WaveFormat& format, uint32_t nMaxPackets)
{
    bool bPlayable = format.nFormatTag == 1 && format.nBitsPerSample == 16 &&
                     (format.nChannels == 1 || format.nChannels == 2) &&
                     format.nBlockAlign == format.nChannels * 2 && format.nSamplesPerSec >= 8000 &&
                     format.nSamplesPerSec <= 192000;
    if (pDevice == nullptr || !bPlayable || nMaxPackets == 0)
        return nullptr;
    auto* pStream = new SoundStream;
    pStream->pDevice = pDevice;
    pStream->format = format;
    pStream->queue.resize(nMaxPackets);
    pStream->played.reserve(nMaxPackets);
    pStream->nClockTime = SoundDeviceGetTime(pDevice);
    if (pStream->output.Open(static_cast<int>(format.nSamplesPerSec),
                             [pStream](std::span<float> stereo) { pStream->Mix(stereo); })) {
        pStream->fStep = static_cast<double>(format.nSamplesPerSec) / pStream->output.Rate();
        pStream->output.Start();
    }
    pDevice->streams.push_back(pStream);
    return pStream;
}

void SoundStreamPause(SoundStream* pStream, bool bPause)
{
    std::lock_guard guard(pStream->lock);
    pStream->bPaused = bPause;
}

bool SoundStreamProcess(SoundStream* pStream, const MediaPacket& packet)
{
    uint32_t nFrames = packet.nMaxSize / pStream->format.nBlockAlign;
    std::lock_guard guard(pStream->lock);
    if (pStream->nCount == pStream->queue.size())
        return false;
    if (packet.pStatus != nullptr)
        *packet.pStatus = nFrames > 0 ? PACKET_PENDING : PACKET_SUCCESS;
    if (nFrames == 0 || packet.pBuffer == nullptr)
        return true;
    pStream->queue[(pStream->nHead + pStream->nCount) % pStream->queue.size()] = {packet.pBuffer, nFrames,
                                                                                  packet.pStatus};
    ++pStream->nCount;
    return true;
}

void SoundStreamRelease(SoundStream* pStream)
{
    if (pStream == nullptr)
        return;
    pStream->output.Close(); // the output's thread is done with the stream
    std::erase(pStream->pDevice->streams, pStream);
    for (uint32_t* pStatus : pStream->played) {
        if (pStatus != nullptr)
            *pStatus = PACKET_SUCCESS;
    }
    for (; pStream->nCount > 0; --pStream->nCount, pStream->nHead = (pStream->nHead + 1) % pStream->queue.size()) {
        if (uint32_t* pStatus = pStream->queue[pStream->nHead].pStatus)
            *pStatus = PACKET_FLUSHED;
    }
    delete pStream;
}

} // namespace Platform
