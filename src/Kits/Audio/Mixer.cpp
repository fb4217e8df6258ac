/*
 * Mixes voices into a stereo float buffer and keeps the lists of samples and streams that can be
 * played. Callers start a voice and get a handle, through which later calls find its channel under
 * m_Lock, while Mix walks the same channels on the sound device's thread. A second lock,
 * m_StreamLock, covers changes to the stream list and the refilling of streams; where both are
 * held, it is taken first. A voice ends when its channel's pSample is cleared: by Stop, by removal
 * of its sample or stream, by a new play of its stream, or when its data runs out.
 */
#include "Kits/Audio/Mixer.h"

#include "Kits/Audio/Sample.h"
#include "Kits/Audio/Stream.h"

#include <algorithm>
#include <cmath>

namespace AudioKit {

namespace {

constexpr int CHANNEL_BITS = 12;
constexpr uint32_t CHANNEL_MASK = (1u << CHANNEL_BITS) - 1;
// Use counts stay below 2^19, so that a handle is never negative.
constexpr uint32_t MAX_USE_COUNT = (1u << (31 - CHANNEL_BITS)) - 1;

// Fetches one frame as floats, where 16384 becomes 0.5 and -32768 becomes -1. A stream answers for
// itself and can say WAIT; a loaded sample is either READY or at its END.
EFrameState ReadFrame(const Sample& sample, uint64_t nIndex, float& fLeft, float& fRight)
{
    if (sample.pStream != nullptr)
        return sample.pStream->ReadFrame(nIndex, fLeft, fRight);
    if (nIndex >= sample.nFrames) {
        if (!sample.bLoop || sample.nFrames == 0)
            return EFrameState::END;
        // In a looping sample of 100 frames, index 100 reads frame 0, so the last frame blends
        // into the first.
        nIndex %= sample.nFrames;
    }
    const int16_t* pFrame = sample.pFrames + nIndex * static_cast<uint64_t>(sample.nChannels);
    // With one channel both reads hit the same value, so mono sounds on both sides.
    fLeft = pFrame[0] / 32768.0f;
    fRight = pFrame[sample.nChannels - 1] / 32768.0f;
    return EFrameState::READY;
}

// Takes an item out of one of the kit's singly linked lists; false when it is not there.
template <typename Item>
bool Unlink(Item*& pHead, Item* pItem, Item* Item::*pNext)
{
    // ppLink stands on the link that leads to the item, first the head and then each next field,
    // so removing the head needs no case of its own. Until a match only addresses are compared,
    // and an unlisted item is not read.
    for (Item** ppLink = &pHead; *ppLink != nullptr; ppLink = &((*ppLink)->*pNext)) {
        if (*ppLink == pItem) {
            *ppLink = pItem->*pNext;
            return true;
        }
    }
    return false;
}

} // namespace

// The channels are viewed, not owned, and must outlive the mixer. The cap keeps each index within
// a handle's low bits, and a rate of at least 1 keeps the division in MixChannel defined.
Mixer::Mixer(std::span<Channel> channels, int nRate)
    : m_Channels(channels.first(std::min<size_t>(channels.size(), MAX_CHANNELS))), m_nRate(std::max(nRate, 1))
{
}

void Mixer::AddSample(Sample* pSample)
{
    std::scoped_lock lock(m_Lock);
    pSample->pNext = m_pSamples;
    m_pSamples = pSample;
}

bool Mixer::RemoveSample(Sample* pSample)
{
    // One lock spans the unlinking and the stopping of voices. Once this returns, no channel
    // refers to the sample and no mix is reading it, so the caller can destroy it.
    std::scoped_lock lock(m_Lock);
    if (!Unlink(m_pSamples, pSample, &Sample::pNext))
        return false;
    StopVoicesOf(pSample);
    return true;
}

void Mixer::AddStream(Stream* pStream)
{
    std::scoped_lock streams(m_StreamLock);
    pStream->m_pNext = m_pStreams;
    m_pStreams = pStream;
}

bool Mixer::RemoveStream(Stream* pStream)
{
    // The stream lock comes before m_Lock here as in Mix and PlayStream; the opposite order could
    // deadlock with the mixing thread.
    std::scoped_lock streams(m_StreamLock);
    if (!Unlink(m_pStreams, pStream, &Stream::m_pNext))
        return false;
    std::scoped_lock lock(m_Lock);
    StopVoicesOf(&pStream->GetSample());
    return true;
}

bool Mixer::HasStream(const Stream* pStream) const
{
    for (const Stream* p = m_pStreams; p != nullptr; p = p->m_pNext)
        if (p == pStream)
            return true;
    return false;
}

bool Mixer::IsKnown(const Sample* pSample) const
{
    if (pSample == nullptr)
        return false;
    for (const Sample* p = m_pSamples; p != nullptr; p = p->pNext)
        if (p == pSample)
            return true;
    for (Stream* p = m_pStreams; p != nullptr; p = p->m_pNext)
        if (&p->GetSample() == pSample)
            return true;
    return false;
}

void Mixer::SetDistances(Sample* pSample, float fMinDistance, float fMaxDistance)
{
    if (!IsKnown(pSample))
        return;
    std::scoped_lock lock(m_Lock);
    pSample->fMinDistance = fMinDistance;
    pSample->fMaxDistance = fMaxDistance;
}

void Mixer::StopVoicesOf(const Sample* pSample)
{
    for (Channel& channel : m_Channels)
        if (channel.pSample == pSample)
            channel.pSample = nullptr;
}

// A channel asked for by number is taken even while it plays. With -1 the first free channel wins,
// then the voice of lowest priority, and among equals the one started earliest.
Channel* Mixer::Choose(int nChannel)
{
    if (nChannel >= 0)
        return nChannel < static_cast<int>(m_Channels.size()) ? &m_Channels[static_cast<size_t>(nChannel)] : nullptr;
    if (nChannel != -1)
        return nullptr;
    Channel* pChosen = nullptr;
    for (Channel& channel : m_Channels) {
        if (channel.pSample == nullptr)
            return &channel;
        if (pChosen == nullptr || channel.nPriority < pChosen->nPriority ||
            (channel.nPriority == pChosen->nPriority && channel.nStartOrder < pChosen->nStartOrder))
            pChosen = &channel;
    }
    return pChosen;
}

int Mixer::Start(Channel& channel, const Sample& sample, bool bPaused)
{
    // The count runs from 1 to MAX_USE_COUNT and then starts at 1 again. A new count for each
    // voice makes handles to the channel's earlier voice stale.
    channel.nUseCount = channel.nUseCount % MAX_USE_COUNT + 1;
    channel.pSample = &sample;
    channel.dPosition = 0.0;
    channel.nStartOrder = ++m_nStarts;
    channel.nFrequency = sample.nRate;
    channel.nPriority = 0;
    channel.nVolume = 255;
    channel.nPan = 128;
    channel.bPaused = bPaused;
    channel.position = {};
    auto nIndex = static_cast<uint32_t>(&channel - m_Channels.data());
    // Use count 3 on channel 5 gives 3 * 4096 + 5 = 12293. As the count is at least 1, no handle
    // is below 4096.
    return static_cast<int>(channel.nUseCount << CHANNEL_BITS | nIndex);
}

int Mixer::PlaySample(int nChannel, Sample* pSample, bool bPaused)
{
    if (pSample == nullptr || pSample->pStream != nullptr || !IsKnown(pSample))
        return -1;
    std::scoped_lock lock(m_Lock);
    Channel* pChannel = Choose(nChannel);
    return pChannel != nullptr ? Start(*pChannel, *pSample, bPaused) : -1;
}

int Mixer::PlayStream(int nChannel, Stream* pStream, bool bPaused)
{
    if (pStream == nullptr || !HasStream(pStream))
        return -1;
    std::scoped_lock streams(m_StreamLock);
    {
        std::scoped_lock lock(m_Lock);
        // A stream has a single reading position, so it can feed only one voice. The old voice
        // stops even if no channel is found for the new one.
        StopVoicesOf(&pStream->GetSample());
    }
    // Rewinding happens under the stream lock alone, which already keeps Mix out, so calls that
    // need only m_Lock can go on.
    if (!pStream->IsAtStart())
        pStream->Rewind(); // the next mix refills it
    std::scoped_lock lock(m_Lock);
    Channel* pChannel = Choose(nChannel);
    return pChannel != nullptr ? Start(*pChannel, pStream->GetSample(), bPaused) : -1;
}

Channel* Mixer::Find(int hChannel)
{
    return const_cast<Channel*>(static_cast<const Mixer*>(this)->Find(hChannel));
}

const Channel* Mixer::Find(int hChannel) const
{
    if (hChannel < 0)
        return nullptr;
    auto nHandle = static_cast<uint32_t>(hChannel);
    uint32_t nIndex = nHandle & CHANNEL_MASK;
    if (nIndex >= m_Channels.size())
        return nullptr;
    const Channel& channel = m_Channels[nIndex];
    // Stopping a voice leaves its use count in the channel, so both tests are needed: the first
    // catches an ended voice, the second a channel that has since been taken by another.
    if (channel.pSample == nullptr || channel.nUseCount != nHandle >> CHANNEL_BITS)
        return nullptr;
    return &channel;
}

int Mixer::GetFrequency(int hChannel) const
{
    std::scoped_lock lock(m_Lock);
    const Channel* pChannel = Find(hChannel);
    return pChannel != nullptr ? pChannel->nFrequency : 0;
}

void Mixer::SetFrequency(int hChannel, int nFrequency)
{
    std::scoped_lock lock(m_Lock);
    if (Channel* pChannel = Find(hChannel))
        pChannel->nFrequency = std::max(nFrequency, 0);
}

void Mixer::SetPriority(int hChannel, int nPriority)
{
    std::scoped_lock lock(m_Lock);
    if (Channel* pChannel = Find(hChannel))
        pChannel->nPriority = nPriority;
}

void Mixer::SetPaused(int hChannel, bool bPaused)
{
    std::scoped_lock lock(m_Lock);
    if (Channel* pChannel = Find(hChannel))
        pChannel->bPaused = bPaused;
}

void Mixer::Stop(int hChannel)
{
    std::scoped_lock lock(m_Lock);
    if (Channel* pChannel = Find(hChannel))
        pChannel->pSample = nullptr;
}

bool Mixer::IsPlaying(int hChannel) const
{
    std::scoped_lock lock(m_Lock);
    return Find(hChannel) != nullptr;
}

void Mixer::SetVolume(int hChannel, int nVolume)
{
    std::scoped_lock lock(m_Lock);
    if (Channel* pChannel = Find(hChannel))
        pChannel->nVolume = std::clamp(nVolume, 0, 255);
}

void Mixer::SetPan(int hChannel, int nPan)
{
    std::scoped_lock lock(m_Lock);
    if (Channel* pChannel = Find(hChannel))
        pChannel->nPan = std::clamp(nPan, 0, 255);
}

void Mixer::SetChannelPosition(int hChannel, const AudioVector* pPosition)
{
    if (pPosition == nullptr)
        return;
    std::scoped_lock lock(m_Lock);
    if (Channel* pChannel = Find(hChannel))
        pChannel->position = *pPosition;
}

void Mixer::SelectListener(int nIndex, int nCount)
{
    std::scoped_lock lock(m_Lock);
    // A count outside 1 to MAX_LISTENERS is taken as 1. An index outside the count leaves the
    // earlier selection in place.
    m_nListenerCount = nCount >= 1 && nCount <= MAX_LISTENERS ? nCount : 1;
    if (nIndex >= 0 && nIndex < m_nListenerCount)
        m_nSelectedListener = nIndex;
}

void Mixer::SetListener(const AudioVector* pPosition, const AudioVector& forward, const AudioVector& top)
{
    std::scoped_lock lock(m_Lock);
    Listener& listener = m_Listeners[static_cast<size_t>(m_nSelectedListener)];
    if (pPosition != nullptr)
        listener.position = *pPosition;
    listener.forward = forward;
    listener.top = top;
}

bool Mixer::CopyChannel(int hChannel, Channel& rChannel) const
{
    std::scoped_lock lock(m_Lock);
    const Channel* pChannel = Find(hChannel);
    if (pChannel != nullptr)
        rChannel = *pChannel;
    return pChannel != nullptr;
}

ListenerSelection Mixer::CopyListeners() const
{
    std::scoped_lock lock(m_Lock);
    return {m_nSelectedListener, m_nListenerCount, m_Listeners};
}

void Mixer::Mix(std::span<float> stereo)
{
    // The streams are refilled before m_Lock is taken, so that calls such as SetVolume do not wait
    // for them. Holding the stream lock to the end keeps the streams in place while their voices
    // are mixed.
    std::scoped_lock streams(m_StreamLock);
    for (Stream* pStream = m_pStreams; pStream != nullptr; pStream = pStream->m_pNext)
        pStream->Refill();
    std::scoped_lock lock(m_Lock);
    // Voices are added to what the buffer already holds, so its starting contents become part of
    // the mix.
    for (Channel& channel : m_Channels)
        if (channel.pSample != nullptr && !channel.bPaused)
            MixChannel(channel, stereo);
}

void Mixer::MixChannel(Channel& channel, std::span<float> stereo)
{
    const Sample& sample = *channel.pSample;
    // A 3D sample takes its gains from the channel's position and the listeners in use, and any
    // other from nPan; the setting not used has no effect on the sound.
    StereoGains gains = sample.b3D ? SpatialGains(std::span(m_Listeners).first(static_cast<size_t>(m_nListenerCount)),
                                                  channel.position, sample.fMinDistance, sample.fMaxDistance)
                                   : PanGains(channel.nPan);
    const float fVolume = static_cast<float>(channel.nVolume) / 255.0f;
    gains.fLeft *= fVolume;
    gains.fRight *= fVolume;
    // Sample frames per output frame: 22050 Hz on a 44100 Hz device gives 0.5, so each second
    // output frame falls halfway between two sample frames. A frequency of 0 holds the voice in
    // place.
    const double dStep = static_cast<double>(channel.nFrequency) / m_nRate;

    const size_t nFrames = stereo.size() / 2;
    for (size_t n = 0; n < nFrames; ++n) {
        auto nIndex = static_cast<uint64_t>(channel.dPosition);
        auto fFraction = static_cast<float>(channel.dPosition - static_cast<double>(nIndex));
        float fLeft = 0.0f, fRight = 0.0f, fNextLeft = 0.0f, fNextRight = 0.0f;
        EFrameState eState = ReadFrame(sample, nIndex, fLeft, fRight);
        if (eState == EFrameState::END) {
            channel.pSample = nullptr;
            return;
        }
        // The data is not there yet. The position stays where it is, the rest of this buffer gets
        // nothing from the voice, and the next mix resumes at the same frame.
        if (eState == EFrameState::WAIT)
            break;
        EFrameState eNext = ReadFrame(sample, nIndex + 1, fNextLeft, fNextRight);
        if (eNext == EFrameState::WAIT)
            break;
        // The last frame has no successor, so it is blended with itself; the voice ends when the
        // position itself passes the end.
        if (eNext == EFrameState::END) {
            fNextLeft = fLeft;
            fNextRight = fRight;
        }
        fLeft += fFraction * (fNextLeft - fLeft);
        fRight += fFraction * (fNextRight - fRight);
        // A 3D voice is folded to mono first, so that only the spatial gains decide how it lies
        // between left and right.
        if (sample.b3D)
            fLeft = fRight = 0.5f * (fLeft + fRight);
        stereo[2 * n] += gains.fLeft * fLeft;
        stereo[2 * n + 1] += gains.fRight * fRight;

        channel.dPosition += dStep;
        // Wrapping keeps the fraction: position 100.5 in a loop of 100 frames becomes 0.5. The
        // remainder also covers steps longer than the whole sample. Stream positions run on
        // unwrapped, as ReadFrame and Consume are given the running frame number.
        if (sample.bLoop && sample.pStream == nullptr && channel.dPosition >= static_cast<double>(sample.nFrames))
            channel.dPosition = std::fmod(channel.dPosition, static_cast<double>(sample.nFrames));
    }
    if (sample.pStream != nullptr)
        sample.pStream->Consume(static_cast<uint64_t>(channel.dPosition));
}

} // namespace AudioKit
