#pragma once
// One voice slot of the mixer. A channel is free while it holds no sample.
#include "Kits/Audio/AudioTypes.h"

#include <cstdint>

namespace AudioKit {

struct Sample;

struct Channel {
    const Sample* pSample = nullptr;
    double dPosition = 0.0;  // in frames of the sample, counted from its start
    uint32_t nUseCount = 0;  // bumped each time the channel takes a new voice
    uint64_t nStartOrder = 0; // when the voice started; the oldest gives way first
    int nFrequency = 0;
    int nPriority = 0;
    int nVolume = 255;
    int nPan = 128;
    bool bPaused = false;
    AudioVector position;
};

} // namespace AudioKit
