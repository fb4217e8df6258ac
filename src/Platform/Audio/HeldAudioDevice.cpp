/*
 * Lets a caller drive the shared output device by hand: construction starts a float mix on it,
 * each pull mixes the next frames, and destruction ends the mix.
 */
#include "Platform/Audio/HeldAudioDevice.h"

#include "Platform/Audio/OutputDevice.h"

#include <mutex>

namespace Platform {

HeldAudioDevice::HeldAudioDevice(int nRate)
{
    OutputDevice& device = TheOutputDevice();
    std::lock_guard guard(device.lock);
    device.bHeld = true;
    BeginMix(device, nRate, true, 0);
}

HeldAudioDevice::~HeldAudioDevice()
{
    OutputDevice& device = TheOutputDevice();
    std::lock_guard guard(device.lock);
    EndMix(device);
    device.bHeld = false;
    device.nRate = 0;
}

std::vector<float> HeldAudioDevice::Pull(size_t nFrames)
{
    std::vector<float> stereo(2 * nFrames);
    // FillDeviceBuffer takes the device's lock itself, so holding it here would deadlock.
    FillDeviceBuffer(TheOutputDevice(), reinterpret_cast<uint8_t*>(stereo.data()), static_cast<int>(stereo.size() * sizeof(float)));
    return stereo;
}

} // namespace Platform
