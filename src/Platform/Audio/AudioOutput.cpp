#include "Platform/Audio/AudioOutput.h"

#include "Platform/Audio/PcmConvert.h"
#include "Platform/Audio/SoundHardware.h"
#include "Platform/System/DebugOutput.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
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

// The game's sound and each movie's sound open an output of their own: that the system has
// nothing to play sound on is told once.
std::atomic<bool> g_bNoSoundDeviceTold{false};

void SoundIsOff(const std::string& sReason)
{
    DebugOutput(("Audio output: " + sReason + "; sound is off\n").c_str());
}

} // namespace

AudioOutput::~AudioOutput() { Close(); }

bool AudioOutput::Open(int nPreferredRate, MixCallback fnMix)
{
    Close();
    if (nPreferredRate <= 0 || !fnMix)
        return false;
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

    m_fnMix = std::move(fnMix);
    SDL_AudioSpec want{};
    want.freq = nPreferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = FRAMES_PER_CALLBACK;
    want.callback = &AudioOutput::DeviceCallback;
    want.userdata = this;

    // Take the device's own float or 16-bit format and rate; anything else SDL converts from
    // exactly what was asked.
    SDL_AudioSpec have{};
    m_nDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                    SDL_AUDIO_ALLOW_FORMAT_CHANGE | SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_nDevice != 0 && !(IsPlayableFormat(have) && IsPlayableRate(have.freq, nPreferredRate))) {
        SDL_CloseAudioDevice(m_nDevice);
        m_nDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (m_nDevice == 0) {
        SoundIsOff(std::string("cannot open a sound device (") + SDL_GetError() + ")");
        m_fnMix = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }

    m_nRate = have.freq;
    m_bFloat = have.format == AUDIO_F32SYS;
    if (!m_bFloat)
        m_Scratch.assign(static_cast<size_t>(std::max<int>(have.samples, 1)) * 2, 0.0f);
    return true;
}

void AudioOutput::Start()
{
    if (m_nDevice != 0)
        SDL_PauseAudioDevice(m_nDevice, 0);
}

void AudioOutput::Close()
{
    if (m_nDevice == 0)
        return;
    SDL_CloseAudioDevice(m_nDevice); // waits for a running callback
    m_nDevice = 0;
    m_nRate = 0;
    m_fnMix = nullptr;
    m_Scratch.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::DeviceCallback(void* pUser, uint8_t* pStream, int nLength)
{
    static_cast<AudioOutput*>(pUser)->Fill(pStream, nLength);
}

void AudioOutput::Fill(uint8_t* pStream, int nLength)
{
    if (nLength <= 0)
        return;
    if (m_bFloat) {
        std::span<float> out(reinterpret_cast<float*>(pStream), static_cast<size_t>(nLength) / sizeof(float) & ~size_t{1});
        std::fill(out.begin(), out.end(), 0.0f);
        m_fnMix(out);
        ClipToUnit(out);
        return;
    }
    // A 16-bit device: mix in float through the scratch buffer, a buffer's worth at a time.
    std::span<int16_t> out(reinterpret_cast<int16_t*>(pStream), static_cast<size_t>(nLength) / sizeof(int16_t) & ~size_t{1});
    while (!out.empty()) {
        std::span<float> mix(m_Scratch.data(), std::min(m_Scratch.size(), out.size()));
        std::fill(mix.begin(), mix.end(), 0.0f);
        m_fnMix(mix);
        ConvertToS16(mix, out);
        out = out.subspan(mix.size());
    }
}

} // namespace Platform
