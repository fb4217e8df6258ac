#include "Platform/Audio/AudioOutput.h"

#include "Platform/Audio/PcmConvert.h"
#include "Platform/Audio/PeakLimiter.h"
#include "Platform/Audio/SoundHardware.h"
#include "Platform/System/DebugOutput.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

namespace {

constexpr int FRAMES_PER_CALLBACK = 1024; // about 21 ms at 48 kHz

// An output that has joined the device.
struct Source {
    const AudioOutput* pOwner = nullptr;
    AudioOutput::MixCallback fnMix;
    bool bStarted = false;
};

// The one device and the outputs that play on it. The device's thread holds the lock while it
// mixes, so an output that has left under the lock is never called again. SDL's own device lock
// is held around that thread's work too: never ask SDL for anything while holding this one.
struct OutputDevice {
    std::mutex lock;
    std::vector<Source> sources;
    SDL_AudioDeviceID nId = 0;
    int nRate = 0;
    bool bFloat = true;
    std::vector<float> scratch; // the float mix of a 16-bit device
    std::optional<PeakLimiter> limiter; // set while the device is open
};

// Never destroyed: outputs that live in other files' statics may leave it at the program's end.
OutputDevice& TheDevice()
{
    static OutputDevice* s_pDevice = new OutputDevice;
    return *s_pDevice;
}

bool IsPlayableFormat(const SDL_AudioSpec& spec)
{
    return spec.channels == 2 && (spec.format == AUDIO_F32SYS || spec.format == AUDIO_S16SYS);
}

bool IsPlayableRate(int nRate, int nPreferredRate)
{
    return nRate == nPreferredRate || nRate == 48000 || nRate == 44100;
}

// Every output that finds no device asks again: that the system has nothing to play sound on is
// told once.
std::atomic<bool> g_bNoSoundDeviceTold{false};

void SoundIsOff(const std::string& sReason)
{
    DebugOutput(("Audio output: " + sReason + "; sound is off\n").c_str());
}

// Every started output adds its sound, and the sum, under the headroom, goes through the limiter:
// however much adds up, nothing reaches full scale (the clip after it only catches what is not a
// number).
void MixSources(OutputDevice& device, std::span<float> stereo)
{
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    for (Source& source : device.sources)
        if (source.bStarted)
            source.fnMix(stereo);
    for (float& f : stereo)
        f *= AudioOutput::HEADROOM;
    device.limiter->Process(stereo);
}

void DeviceCallback(void* pUser, uint8_t* pStream, int nLength)
{
    auto& device = *static_cast<OutputDevice*>(pUser);
    if (nLength <= 0)
        return;
    std::lock_guard guard(device.lock);
    if (device.bFloat) {
        std::span<float> out(reinterpret_cast<float*>(pStream), static_cast<size_t>(nLength) / sizeof(float) & ~size_t{1});
        MixSources(device, out);
        ClipToUnit(out);
        return;
    }
    // A 16-bit device: mix in float through the scratch buffer, a buffer's worth at a time.
    std::span<int16_t> out(reinterpret_cast<int16_t*>(pStream), static_cast<size_t>(nLength) / sizeof(int16_t) & ~size_t{1});
    while (!out.empty()) {
        std::span<float> mix(device.scratch.data(), std::min(device.scratch.size(), out.size()));
        MixSources(device, mix);
        ConvertToS16(mix, out);
        out = out.subspan(mix.size());
    }
}

// Opens the device paused; false, with the reason told, when there is none.
bool OpenDevice(OutputDevice& device, int nPreferredRate)
{
    // Left to choose, the library tries each of its drivers, and with nothing to play on each one
    // prints its own failure. A driver chosen in SDL_AUDIODRIVER is always tried.
    if (SDL_getenv("SDL_AUDIODRIVER") == nullptr && !HasSoundOutput(SystemSoundPlaces())) {
        if (!g_bNoSoundDeviceTold.exchange(true))
            SoundIsOff("no sound device");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SoundIsOff(std::string("no sound device (") + SDL_GetError() + ")");
        return false;
    }

    SDL_AudioSpec want{};
    want.freq = nPreferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = FRAMES_PER_CALLBACK;
    want.callback = &DeviceCallback;
    want.userdata = &device;

    // Take the device's own float or 16-bit format and rate; anything else SDL converts from
    // exactly what was asked.
    SDL_AudioSpec have{};
    device.nId = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                     SDL_AUDIO_ALLOW_FORMAT_CHANGE | SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device.nId != 0 && !(IsPlayableFormat(have) && IsPlayableRate(have.freq, nPreferredRate))) {
        SDL_CloseAudioDevice(device.nId);
        device.nId = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device.nId == 0) {
        SoundIsOff(std::string("cannot open a sound device (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device.nRate = have.freq;
    device.bFloat = have.format == AUDIO_F32SYS;
    device.scratch.assign(device.bFloat ? 0 : static_cast<size_t>(std::max<int>(have.samples, 1)) * 2, 0.0f);
    device.limiter.emplace(device.nRate);
    return true;
}

void CloseDevice(OutputDevice& device)
{
    SDL_CloseAudioDevice(device.nId); // waits for a running callback
    device.nId = 0;
    device.nRate = 0;
    device.scratch.clear();
    device.limiter.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

AudioOutput::~AudioOutput() { Close(); }

bool AudioOutput::Open(int nPreferredRate, MixCallback fnMix)
{
    Close();
    if (nPreferredRate <= 0 || !fnMix)
        return false;
    OutputDevice& device = TheDevice();
    if (device.nId == 0 && !OpenDevice(device, nPreferredRate))
        return false;
    {
        std::lock_guard guard(device.lock);
        device.sources.push_back({this, std::move(fnMix), false});
    }
    m_bOpen = true;
    m_nRate = device.nRate;
    return true;
}

void AudioOutput::Start()
{
    if (!m_bOpen)
        return;
    OutputDevice& device = TheDevice();
    {
        std::lock_guard guard(device.lock);
        for (Source& source : device.sources)
            if (source.pOwner == this)
                source.bStarted = true;
    }
    SDL_PauseAudioDevice(device.nId, 0);
}

void AudioOutput::Close()
{
    if (!m_bOpen)
        return;
    OutputDevice& device = TheDevice();
    bool bLast = false;
    {
        std::lock_guard guard(device.lock);
        bLast = device.sources.size() == 1;
    }
    // The last output's sound plays until the device closes, so that no silence trails it.
    if (bLast)
        CloseDevice(device);
    {
        std::lock_guard guard(device.lock);
        std::erase_if(device.sources, [this](const Source& source) { return source.pOwner == this; });
    }
    m_bOpen = false;
    m_nRate = 0;
}

} // namespace Platform
