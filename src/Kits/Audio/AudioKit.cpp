/*
 * Joins the caller's memory pool, a sound output and a mixer into one process-wide kit. The
 * mixer's existence is the running state: loading, playing and voice calls test it first and
 * answer with a neutral value without it. Samples and streams are made in the pool and then listed
 * with the mixer; they are unlisted before they are destroyed, because the output's thread may be
 * mixing them. The pool must be set before Initialise, and set again after Close, which forgets
 * it.
 */
#include "Kits/Audio/AudioKit.h"

#include "Kits/Audio/Channel.h"
#include "Kits/Audio/MemoryPool.h"
#include "Kits/Audio/Mixer.h"
#include "Kits/Audio/Sample.h"
#include "Kits/Audio/Stream.h"

#include "Platform/Audio/AudioOutput.h"
#include "Platform/Files/Drive.h"
#include "Platform/System/DebugOutput.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace AudioKit {

namespace {

constexpr int DEFAULT_CHANNELS = 64;

struct Kit {
    MemoryPool pool;
    std::string sDspImage;
    std::optional<Mixer> mixer; // set while the kit runs
    Platform::AudioOutput output; // declared last: closed first, while the mixer still exists
};

Kit g_Kit;

// The console's DSP image holds effects that this mixer does not run: the image is only
// looked for, so that a missing one is noted.
void LookForDspImage()
{
    if (!g_Kit.sDspImage.empty() && !Platform::DriveFileExists(g_Kit.sDspImage.c_str()))
        Platform::DebugOutput(("Audio kit: no DSP image '" + g_Kit.sDspImage + "'; the mixer runs no effects\n").c_str());
}

} // namespace

bool SetMemoryPool(void* pPool, size_t nLength)
{
    // The running mixer's channels, samples and streams lie in the pool; assigning it anew would
    // hand their memory out a second time.
    if (g_Kit.mixer)
        return false;
    g_Kit.pool.Assign(pPool, nLength);
    return g_Kit.pool.HasMemory();
}

void SetDspImage(const char* pPath) { g_Kit.sDspImage = pPath != nullptr ? pPath : ""; }

void SetSpeakerMode(int /*nMode*/) {}

bool Initialise(int nMixRate, int nChannels, uint32_t /*nFlags*/)
{
    if (g_Kit.mixer)
        return false;
    if (!g_Kit.pool.HasMemory() || nMixRate <= 0) {
        Platform::DebugOutput("Audio kit: no memory pool or no mix rate; sound is off\n");
        return false;
    }
    // A count of 0 or less gives 64 channels; 5000 is cut to Mixer::MAX_CHANNELS.
    auto nCount = static_cast<size_t>(nChannels > 0 ? std::min(nChannels, Mixer::MAX_CHANNELS) : DEFAULT_CHANNELS);
    auto* pChannels = static_cast<Channel*>(g_Kit.pool.Allocate(nCount * sizeof(Channel)));
    if (pChannels == nullptr) {
        Platform::DebugOutput("Audio kit: the memory pool cannot hold the channels; sound is off\n");
        return false;
    }
    // Allocate returns raw bytes. This gives each channel its default members, among them a null
    // sample, which is what marks it as free.
    std::uninitialized_value_construct_n(pChannels, nCount);
    // The output opens before the mixer is built because the mixer needs the rate that the device
    // settled on. The callback dereferences the mixer, so Start has to wait until emplace has run.
    if (!g_Kit.output.Open(nMixRate, [](std::span<float> stereo) { g_Kit.mixer->Mix(stereo); })) {
        // With the channels given back, the pool is as it was and Initialise can be tried again.
        g_Kit.pool.Free(pChannels);
        return false;
    }
    // Effects matter only to sound that plays.
    LookForDspImage();
    g_Kit.mixer.emplace(std::span(pChannels, nCount), g_Kit.output.Rate());
    g_Kit.output.Start();
    return true;
}

void Update()
{
    // Mixing and stream decoding run on the sound device's thread: the frame leaves nothing to do.
}

void Close()
{
    // This has to come first: the output's callback dereferences the mixer and reads the samples
    // and streams destroyed below.
    g_Kit.output.Close();
    if (g_Kit.mixer) {
        // Each pass takes the head off the list, so the loop ends when the list is empty. Removing
        // a stream also frees the channels that play it.
        while (Stream* pStream = g_Kit.mixer->FirstStream()) {
            g_Kit.mixer->RemoveStream(pStream);
            Stream::Destroy(g_Kit.pool, pStream);
        }
        while (Sample* pSample = g_Kit.mixer->FirstSample()) {
            g_Kit.mixer->RemoveSample(pSample);
            DestroySample(g_Kit.pool, pSample);
        }
        // The mixer only views the channel array, which is not freed by itself: it goes with the
        // pool, forgotten after the mixer is gone.
        g_Kit.mixer.reset();
    }
    // The caller frees the pool next.
    g_Kit.pool.Assign(nullptr, 0);
}

bool IsRunning() { return g_Kit.mixer.has_value(); }

bool HasMemoryPool() { return g_Kit.pool.HasMemory(); }

Sample* LoadSample(const char* pPath, uint32_t nMode)
{
    if (!g_Kit.mixer)
        return nullptr;
    // Decoding runs before the sample is listed, so the mixer's lock is not held meanwhile.
    Sample* pSample = DecodeSample(g_Kit.pool, pPath, nMode);
    if (pSample != nullptr)
        g_Kit.mixer->AddSample(pSample);
    return pSample;
}

Stream* OpenStream(const char* pPath, uint32_t nMode)
{
    if (!g_Kit.mixer)
        return nullptr;
    Stream* pStream = Stream::Open(g_Kit.pool, pPath, nMode);
    if (pStream != nullptr)
        g_Kit.mixer->AddStream(pStream);
    return pStream;
}

// The sample belongs to the stream, so the pointer is good only until CloseStream.
Sample* GetStreamSample(Stream* pStream)
{
    if (!g_Kit.mixer || !g_Kit.mixer->HasStream(pStream))
        return nullptr;
    return &pStream->GetSample();
}

void SetSampleDistances(Sample* pSample, float fMinDistance, float fMaxDistance)
{
    if (g_Kit.mixer)
        g_Kit.mixer->SetDistances(pSample, fMinDistance, fMaxDistance);
}

void FreeSample(Sample* pSample)
{
    // RemoveSample succeeds only for a listed sample, so NULL, a second free or a stream's own
    // sample destroys nothing.
    if (g_Kit.mixer && g_Kit.mixer->RemoveSample(pSample))
        DestroySample(g_Kit.pool, pSample);
}

void CloseStream(Stream* pStream)
{
    if (g_Kit.mixer && g_Kit.mixer->RemoveStream(pStream))
        Stream::Destroy(g_Kit.pool, pStream);
}

int PlaySample(int nChannel, Sample* pSample, bool bPaused)
{
    return g_Kit.mixer ? g_Kit.mixer->PlaySample(nChannel, pSample, bPaused) : -1;
}

int PlayStream(int nChannel, Stream* pStream, bool bPaused)
{
    return g_Kit.mixer ? g_Kit.mixer->PlayStream(nChannel, pStream, bPaused) : -1;
}

int GetFrequency(int hChannel) { return g_Kit.mixer ? g_Kit.mixer->GetFrequency(hChannel) : 0; }

void SetFrequency(int hChannel, int nFrequency)
{
    if (g_Kit.mixer)
        g_Kit.mixer->SetFrequency(hChannel, nFrequency);
}

void SetPriority(int hChannel, int nPriority)
{
    if (g_Kit.mixer)
        g_Kit.mixer->SetPriority(hChannel, nPriority);
}

void SetPaused(int hChannel, bool bPaused)
{
    if (g_Kit.mixer)
        g_Kit.mixer->SetPaused(hChannel, bPaused);
}

void Stop(int hChannel)
{
    if (g_Kit.mixer)
        g_Kit.mixer->Stop(hChannel);
}

bool IsPlaying(int hChannel) { return g_Kit.mixer && g_Kit.mixer->IsPlaying(hChannel); }

void SetVolume(int hChannel, int nVolume)
{
    if (g_Kit.mixer)
        g_Kit.mixer->SetVolume(hChannel, nVolume);
}

void SetPan(int hChannel, int nPan)
{
    if (g_Kit.mixer)
        g_Kit.mixer->SetPan(hChannel, nPan);
}

void SelectListener(int nIndex, int nCount)
{
    if (g_Kit.mixer)
        g_Kit.mixer->SelectListener(nIndex, nCount);
}

void SetListenerAttributes(const AudioVector* pPosition, const AudioVector* /*pVelocity*/, float fForwardX,
                           float fForwardY, float fForwardZ, float fTopX, float fTopY, float fTopZ)
{
    if (g_Kit.mixer)
        g_Kit.mixer->SetListener(pPosition, {fForwardX, fForwardY, fForwardZ}, {fTopX, fTopY, fTopZ});
}

void SetChannelAttributes(int hChannel, const AudioVector* pPosition, const AudioVector* /*pVelocity*/)
{
    if (g_Kit.mixer)
        g_Kit.mixer->SetChannelPosition(hChannel, pPosition);
}

// The copy is taken under the mixer's lock, so its fields belong together even while mixing goes
// on. On false, rChannel is left as it was.
bool GetChannel(int hChannel, Channel& rChannel) { return g_Kit.mixer && g_Kit.mixer->CopyChannel(hChannel, rChannel); }

ListenerSelection GetListeners() { return g_Kit.mixer ? g_Kit.mixer->CopyListeners() : ListenerSelection{}; }

} // namespace AudioKit
