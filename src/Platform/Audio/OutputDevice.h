#pragma once
// The process's one sound device as the audio outputs share it: the outputs that have joined it,
// and the master mix that its thread (or a HeldAudioDevice's holder) asks for a buffer at a time.
#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/PeakLimiter.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace Platform {

// An output that has joined the device.
struct OutputSource {
    const AudioOutput* pOwner = nullptr;
    AudioOutput::MixCallback fnMix;
    bool bStarted = false;
};

// Whoever mixes holds the lock, so an output that has left under the lock is never called again.
// SDL's own device lock is held around its thread's work too: never ask SDL for anything while
// holding this one.
struct OutputDevice {
    std::mutex lock;
    std::vector<OutputSource> sources;
    uint32_t nId = 0;    // the driver's device while one is open
    bool bHeld = false;  // a HeldAudioDevice stands in for the driver
    int nRate = 0;
    bool bFloat = true;
    std::vector<float> scratch;         // the float mix of a 16-bit device
    std::optional<PeakLimiter> limiter; // set while the device is open

    bool IsOpen() const { return nId != 0 || bHeld; }
};

// Never destroyed: outputs that live in other files' statics may leave it at the program's end.
OutputDevice& TheOutputDevice();

// A mix starts afresh for a device that plays nRate frames a second, of float or of 16-bit
// samples, nBufferFrames at a time.
void BeginMix(OutputDevice& device, int nRate, bool bFloat, int nBufferFrames);
// Fills the device's next buffer of nLength bytes: every started output adds its sound.
void FillDeviceBuffer(OutputDevice& device, uint8_t* pBuffer, int nLength);
// The mix is over, once nothing fills buffers any more; what it silenced is told.
void EndMix(OutputDevice& device);

} // namespace Platform
