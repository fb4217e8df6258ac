#pragma once
// Movies for the tests, encoded with the demo's movie writer: solid colours that a test can find
// again in the decoded pictures, and the luma, U and V that a colour should decode to.
#include "MovieWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TestMovies {

struct Colour {
    uint8_t r, g, b;
};

// One solid scene per colour, each nPicturesPerColour pictures long.
MovieWriter::Movie SolidColours(const std::vector<Colour>& colours, uint32_t nPicturesPerColour,
                                uint32_t nFramesPerSecond, uint32_t nSampleRate);

// Writes the movie to the host path; the test fails when it cannot.
void Write(const MovieWriter::Movie& movie, const std::string& sHostPath);
std::vector<uint8_t> ReadBytes(const std::string& sHostPath);

struct Yuv {
    uint8_t y, u, v;
};

// Studio-range BT.601, as the decoder hands out pictures.
Yuv YuvOf(Colour colour);
uint8_t LumaOf(Colour colour);

} // namespace TestMovies
