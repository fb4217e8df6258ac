#pragma once
// A decoded picture's pixels as numbers, for tests that compare them with a table of colours.
#include "Platform/Textures/ImageFile.h"

#include <cstdint>
#include <vector>

namespace TestSupport {

// Each pixel as 0xRRGGBBAA, rows top first.
inline std::vector<uint32_t> PictureColours(const Platform::DecodedImage& image)
{
    std::vector<uint32_t> colours;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        colours.push_back(uint32_t{image.rgba[i]} << 24 | image.rgba[i + 1] << 16 | image.rgba[i + 2] << 8 |
                          image.rgba[i + 3]);
    return colours;
}

} // namespace TestSupport
