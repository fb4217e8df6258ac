#include "Platform/Audio/OutputDevice.h"

#include "Platform/Audio/PcmConvert.h"
#include "Platform/System/DebugOutput.h"

#include <algorithm>
#include <span>
#include <string>

namespace Platform {

namespace {

// Every started output adds its sound, and the sum, under the headroom, goes through the limiter:
// however much adds up, nothing reaches full scale, and a sample that is not a finite number
// comes out as silence.
void MixSources(OutputDevice& device, std::span<float> stereo)
{
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    for (OutputSource& source : device.sources)
        if (source.bStarted)
            source.fnMix(stereo);
    for (float& f : stereo)
        f *= AudioOutput::HEADROOM;
    device.limiter->Process(stereo);
}

} // namespace

OutputDevice& TheOutputDevice()
{
    static OutputDevice* s_pDevice = new OutputDevice;
    return *s_pDevice;
}

void BeginMix(OutputDevice& device, int nRate, bool bFloat, int nBufferFrames)
{
    device.nRate = nRate;
    device.bFloat = bFloat;
    device.scratch.assign(bFloat ? 0 : static_cast<size_t>(std::max(nBufferFrames, 1)) * 2, 0.0f);
    device.limiter.emplace(nRate);
}

void FillDeviceBuffer(OutputDevice& device, uint8_t* pBuffer, int nLength)
{
    if (nLength <= 0)
        return;
    std::lock_guard guard(device.lock);
    if (device.bFloat) {
        std::span<float> out(reinterpret_cast<float*>(pBuffer), static_cast<size_t>(nLength) / sizeof(float) & ~size_t{1});
        MixSources(device, out);
        ClipToUnit(out); // a last guard: the limiter already keeps every sample below its ceiling
        return;
    }
    // A 16-bit device: mix in float through the scratch buffer, a buffer's worth at a time.
    std::span<int16_t> out(reinterpret_cast<int16_t*>(pBuffer), static_cast<size_t>(nLength) / sizeof(int16_t) & ~size_t{1});
    while (!out.empty()) {
        std::span<float> mix(device.scratch.data(), std::min(device.scratch.size(), out.size()));
        MixSources(device, mix);
        ConvertToS16(mix, out);
        out = out.subspan(mix.size());
    }
}

void EndMix(OutputDevice& device)
{
    const size_t nSilenced = device.limiter ? device.limiter->SilencedSamples() : 0;
    if (nSilenced == 1)
        DebugOutput("Audio output: 1 sample that was not a finite number was silenced\n");
    else if (nSilenced > 1)
        DebugOutput(("Audio output: " + std::to_string(nSilenced) + " samples that were not finite numbers were silenced\n").c_str());
    device.scratch.clear();
    device.limiter.reset();
}

} // namespace Platform
