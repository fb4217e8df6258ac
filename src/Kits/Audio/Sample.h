#pragma once
// A sound the kit can play: 16-bit interleaved frames, how they play (loop, 3-D) and the 3-D
// distance range. A loaded sample owns its frames in the kit's pool; a stream's sample describes
// the stream and has no frames of its own.
#include "Kits/Audio/AudioTypes.h"

#include <cstdint>

namespace AudioKit {

class MemoryPool;
class Stream;

struct Sample {
    const int16_t* pFrames = nullptr;
    uint64_t nFrames = 0;
    int nChannels = 1;
    int nRate = 0;
    bool bLoop = false;
    bool b3D = false;
    float fMinDistance = 1.0f;
    float fMaxDistance = 1000000000.0f;
    Stream* pStream = nullptr; // the stream this sample describes, if any
    Sample* pNext = nullptr;   // the kit's list of loaded samples

    // Sets the loop and placement from a mode (EAudioMode values).
    void SetMode(uint32_t nMode);
};

// Decodes a whole Ogg Vorbis file into the pool. NULL, with the reason on the debugger output,
// when the file cannot be read or does not fit.
Sample* DecodeSample(MemoryPool& pool, const char* pPath, uint32_t nMode);
void DestroySample(MemoryPool& pool, Sample* pSample);

} // namespace AudioKit
