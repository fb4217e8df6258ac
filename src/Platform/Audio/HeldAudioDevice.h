#pragma once
// In place of a driver's sound device, one whose clock its holder keeps: while it exists, audio
// outputs open on it, and its mix moves on only as far as the holder pulls it, as a driver's
// thread asks for buffers. What is heard can so be checked without depending on how fast the
// machine runs.
#include <cstddef>
#include <vector>

namespace Platform {

class HeldAudioDevice {
public:
    // A device of nRate float stereo frames a second, which every output that opens plays at.
    // Made while no output is open.
    explicit HeldAudioDevice(int nRate);
    // The outputs close first.
    ~HeldAudioDevice();
    HeldAudioDevice(const HeldAudioDevice&) = delete;
    HeldAudioDevice& operator=(const HeldAudioDevice&) = delete;

    // The mix's next nFrames interleaved stereo frames, as the device plays them: silence while no
    // output has started.
    std::vector<float> Pull(size_t nFrames);
};

} // namespace Platform
