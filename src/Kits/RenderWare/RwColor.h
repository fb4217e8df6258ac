#pragma once
// The kit's colours: four floats, each channel in 0..1, or four bytes.
#include <cstdint>

struct RwRGBAReal {
    float red;
    float green;
    float blue;
    float alpha;
};

struct RwRGBA {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;
};
