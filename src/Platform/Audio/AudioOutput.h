#pragma once
// A source of sound on the process's one sound device. The game's voices and a movie's sound
// each play through an output of their own, and the device mixes every started output into one
// interleaved stereo stream on its own thread, so that a driver that allows a single device plays
// them all. The first output to open opens the device and the last to close closes it. When no
// device can be opened the caller carries on silently. While a HeldAudioDevice exists, outputs
// open on it instead of on a driver's device.
#include <functional>
#include <span>

namespace Platform {

class AudioOutput {
public:
    // Adds this output's sound into a buffer of interleaved stereo frames (left, right) that
    // already holds what the other outputs added (zeros for the first); runs on the device's
    // thread. The whole mix is then lowered by the headroom and goes through a peak limiter
    // (PeakLimiter.h), which keeps it below full scale a few milliseconds later than it came and
    // silences a sample that is not a finite number; how many it silenced is told in one line
    // when the device closes.
    using MixCallback = std::function<void(std::span<float> stereo)>;

    // The master mix's factor (-3 dB): room for a few loud sounds at once before the limiter has
    // to take their peaks down.
    static constexpr float HEADROOM = 0.708f;

    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Joins the device, which opens paused, asking for nPreferredRate Hz, when no other output
    // holds it; an output that joins later plays at the rate the device has. The device plays
    // 32-bit float or 16-bit stereo at 48 kHz or 44.1 kHz when it has its own preference. False,
    // with a line on the debugger output, when no device can be opened. Without SDL_AUDIODRIVER,
    // a system with nothing to play sound on (SoundHardware.h) is not offered to the library at
    // all, and its line is told once per program. Open and Close come from one thread.
    bool Open(int nPreferredRate, MixCallback fnMix);
    // The callback starts being called.
    void Start();
    // Leaves the device; once this returns the callback is not running and is not called again.
    // The last output to leave closes the device.
    void Close();

    bool IsOpen() const { return m_bOpen; }
    // Frames per second of the device while this output is open.
    int Rate() const { return m_nRate; }

private:
    bool m_bOpen = false;
    int m_nRate = 0;
};

} // namespace Platform
