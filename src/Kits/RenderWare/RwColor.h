#pragma once
// The kit's colour of four floats, each channel in 0..1.

struct RwRGBAReal {
    float red;
    float green;
    float blue;
    float alpha;
};
