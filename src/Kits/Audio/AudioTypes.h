#pragma once
// Values the kit's callers pass: sample modes and 3-D vectors.
#include <cstdint>

namespace AudioKit {

// Sample and stream modes; a mode combines one loop value with one placement value.
enum EAudioMode : uint32_t {
    AUDIO_MODE_LOOP_OFF = 0x1,
    AUDIO_MODE_LOOP_ON = 0x2,
    AUDIO_MODE_3D = 0x1000,
    AUDIO_MODE_2D = 0x80000,
};

// A position, velocity or direction in the engine's right-handed coordinates.
struct AudioVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

} // namespace AudioKit
