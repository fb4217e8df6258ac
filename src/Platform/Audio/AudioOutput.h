#pragma once
// The sound device: an SDL2 audio device playing interleaved stereo that a mix callback fills
// on the device's own thread. When no device can be opened the caller carries on silently.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace Platform {

class AudioOutput {
public:
    // Receives a zeroed buffer of interleaved stereo frames (left, right) to add the mix into;
    // runs on the device's thread. Values beyond -1..1 are clipped on the way out.
    using MixCallback = std::function<void(std::span<float> stereo)>;

    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the device paused, asking for nPreferredRate Hz. The device plays 32-bit float or
    // 16-bit stereo at 48 kHz or 44.1 kHz when it has its own preference. False, with a line on
    // the debugger output, when no device can be opened. Without SDL_AUDIODRIVER, a system with
    // nothing to play sound on (SoundHardware.h) is not offered to the library at all, and its
    // line is told once per program.
    bool Open(int nPreferredRate, MixCallback fnMix);
    // The callback starts being called.
    void Start();
    // Stops the device; once this returns the callback is not running and is not called again.
    void Close();

    bool IsOpen() const { return m_nDevice != 0; }
    // Frames per second of the open device.
    int Rate() const { return m_nRate; }

private:
    static void DeviceCallback(void* pUser, uint8_t* pStream, int nLength);
    void Fill(uint8_t* pStream, int nLength);

    uint32_t m_nDevice = 0;
    int m_nRate = 0;
    bool m_bFloat = true;
    MixCallback m_fnMix;
    std::vector<float> m_Scratch; // the float mix of a 16-bit device
};

} // namespace Platform
