#pragma once
// Compares a drawn picture with its reference image, kept beside the test as golden/NAME.png:
// the red, green and blue of every pixel within +-2, but for a small share of pixels (edges that
// the rasteriser may place a little differently). Alpha is not compared: as a screenshot, the
// reference is opaque. A failed comparison writes the actual picture and a difference image
// (differing pixels red) into the build tree and names them. With DRAVELIN_UPDATE_GOLDEN=1 in the
// environment the reference is written from the picture instead.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace TestSupport {

// pReference: the reference's path below tests/ ("Game/Graphics/golden/overlay.png"); pixels:
// RGBA8, rows top first.
testing::AssertionResult MatchesGoldenImage(const char* pReference, const std::vector<uint8_t>& pixels,
                                            uint32_t nWidth, uint32_t nHeight);

} // namespace TestSupport
