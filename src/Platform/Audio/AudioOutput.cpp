#include "Platform/Audio/AudioOutput.h"

#include "Platform/Audio/OutputDevice.h"
#include "Platform/Audio/SoundHardware.h"
#include "Platform/System/DebugOutput.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <string>

namespace Platform {

namespace {

constexpr int FRAMES_PER_CALLBACK = 1024; // about 21 ms at 48 kHz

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

void DeviceCallback(void* pUser, uint8_t* pStream, int nLength)
{
    FillDeviceBuffer(*static_cast<OutputDevice*>(pUser), pStream, nLength);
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
    SDL_AudioDeviceID nId = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                                SDL_AUDIO_ALLOW_FORMAT_CHANGE | SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (nId != 0 && !(IsPlayableFormat(have) && IsPlayableRate(have.freq, nPreferredRate))) {
        SDL_CloseAudioDevice(nId);
        nId = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (nId == 0) {
        SoundIsOff(std::string("cannot open a sound device (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Paused, the device's thread does not mix yet.
    BeginMix(device, have.freq, have.format == AUDIO_F32SYS, have.samples);
    device.nId = nId;
    return true;
}

void CloseDevice(OutputDevice& device)
{
    if (device.bHeld) {
        // The holder's device stays; its mix starts afresh, as on a device opened again.
        std::lock_guard guard(device.lock);
        EndMix(device);
        BeginMix(device, device.nRate, device.bFloat, FRAMES_PER_CALLBACK);
        return;
    }
    if (device.nId == 0) // the held device the outputs opened on has ended
        return;
    SDL_CloseAudioDevice(device.nId); // waits for a running callback
    device.nId = 0;
    EndMix(device);
    device.nRate = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

AudioOutput::~AudioOutput() { Close(); }

bool AudioOutput::Open(int nPreferredRate, MixCallback fnMix)
{
    Close();
    if (nPreferredRate <= 0 || !fnMix)
        return false;
    OutputDevice& device = TheOutputDevice();
    if (!device.IsOpen() && !OpenDevice(device, nPreferredRate))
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
    OutputDevice& device = TheOutputDevice();
    {
        std::lock_guard guard(device.lock);
        for (OutputSource& source : device.sources)
            if (source.pOwner == this)
                source.bStarted = true;
    }
    if (device.nId != 0)
        SDL_PauseAudioDevice(device.nId, 0);
}

void AudioOutput::Close()
{
    if (!m_bOpen)
        return;
    OutputDevice& device = TheOutputDevice();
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
        std::erase_if(device.sources, [this](const OutputSource& source) { return source.pOwner == this; });
    }
    m_bOpen = false;
    m_nRate = 0;
}

} // namespace Platform
