#pragma once
// The kit's voices and their mix. Game calls come from the main thread and hold the lock
// briefly; Mix runs on the output's thread. Handles hold the channel number in their low 12 bits
// and the channel's use count above, so a handle goes stale once its channel takes another voice.
#include "Kits/Audio/Channel.h"
#include "Kits/Audio/Panning.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <span>

namespace AudioKit {

struct Sample;
class Stream;

class Mixer {
public:
    static constexpr int MAX_CHANNELS = 4096;
    static constexpr int MAX_LISTENERS = 4;

    // Mixes the channels (at most MAX_CHANNELS) at nRate frames per second.
    Mixer(std::span<Channel> channels, int nRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The samples and streams that may play; removing one stops its voices and answers whether
    // it was there.
    void AddSample(Sample* pSample);
    bool RemoveSample(Sample* pSample);
    void AddStream(Stream* pStream);
    bool RemoveStream(Stream* pStream);
    Sample* FirstSample() const { return m_pSamples; }
    Stream* FirstStream() const { return m_pStreams; }
    bool HasStream(const Stream* pStream) const;
    // Only for a sample or stream sample that was added.
    void SetDistances(Sample* pSample, float fMinDistance, float fMaxDistance);

    // A handle, or -1. nChannel -1 takes a free channel or, when none is free, the channel of
    // the lowest priority (the oldest voice among equals); a channel number takes that channel.
    // The voice starts at the sample's rate, volume 255, pan 128, priority 0, at the origin.
    int PlaySample(int nChannel, Sample* pSample, bool bPaused);
    // A stream has one voice: playing it again stops its earlier voice and starts from the top.
    int PlayStream(int nChannel, Stream* pStream, bool bPaused);

    // Calls with a stale or invalid handle do nothing (and answer 0 or false).
    int GetFrequency(int hChannel) const;
    void SetFrequency(int hChannel, int nFrequency); // below 0 counts as 0
    void SetPriority(int hChannel, int nPriority);
    void SetPaused(int hChannel, bool bPaused);
    void Stop(int hChannel);
    bool IsPlaying(int hChannel) const;
    void SetVolume(int hChannel, int nVolume); // clamped into 0..255
    void SetPan(int hChannel, int nPan);       // clamped into 0..255, 128 the centre
    // A NULL position keeps the channel's position.
    void SetChannelPosition(int hChannel, const AudioVector* pPosition);

    // A count outside 1..MAX_LISTENERS counts as 1; an index not below the count is ignored and
    // the earlier selection stays.
    void SelectListener(int nIndex, int nCount);
    // Sets the selected listener; a NULL position keeps its position.
    void SetListener(const AudioVector* pPosition, const AudioVector& forward, const AudioVector& top);

    // Copies of what the mixer holds, for checks: a voice's channel (false for a stale handle),
    // and the listeners with the selection.
    bool CopyChannel(int hChannel, Channel& rChannel) const;
    ListenerSelection CopyListeners() const;

    // Refills the streams and adds every playing voice into the interleaved stereo buffer.
    void Mix(std::span<float> stereo);

private:
    Channel* Find(int hChannel);
    const Channel* Find(int hChannel) const;
    Channel* Choose(int nChannel);
    int Start(Channel& channel, const Sample& sample, bool bPaused);
    void MixChannel(Channel& channel, std::span<float> stereo);
    void StopVoicesOf(const Sample* pSample);
    bool IsKnown(const Sample* pSample) const;

    const std::span<Channel> m_Channels;
    const int m_nRate;
    uint64_t m_nStarts = 0;
    std::array<Listener, MAX_LISTENERS> m_Listeners{};
    int m_nListenerCount = 1;
    int m_nSelectedListener = 0;
    Sample* m_pSamples = nullptr;
    Stream* m_pStreams = nullptr;

    // Lock order: m_StreamLock, then m_Lock. m_StreamLock guards the stream list and every
    // stream's decoder and ring; m_Lock guards the channels, listeners, the sample list and the
    // samples' settings. Only the main thread changes the lists, so it reads them unlocked.
    mutable std::mutex m_StreamLock;
    mutable std::mutex m_Lock;
};

} // namespace AudioKit
