/*
 * Makes small single-colour movies for tests, writes them to host files and reads files back as
 * bytes. YuvOf and LumaOf give the limited-range values that a colour should have once converted.
 */
#include "TestMovies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace TestMovies {

MovieWriter::Movie SolidColours(const std::vector<Colour>& colours, uint32_t nPicturesPerColour,
                                uint32_t nFramesPerSecond, uint32_t nSampleRate)
{
    MovieWriter::Movie movie;
    movie.nWidth = 64;
    movie.nHeight = 48;
    movie.nFramesPerSecond = nFramesPerSecond;
    movie.nSampleRate = nSampleRate;
    for (Colour colour : colours) {
        MovieWriter::Scene scene;
        // The cast keeps the fraction: 3 pictures at 10 a second last 0.3 seconds, not 0.
        scene.fSeconds = static_cast<double>(nPicturesPerColour) / nFramesPerSecond;
        scene.aBackground[0] = scene.aBar[0] = colour.r;
        scene.aBackground[1] = scene.aBar[1] = colour.g;
        scene.aBackground[2] = scene.aBar[2] = colour.b;
        scene.fToneHz = 440;
        movie.scenes.push_back(scene);
    }
    return movie;
}

void Write(const MovieWriter::Movie& movie, const std::string& sHostPath)
{
    std::filesystem::create_directories(std::filesystem::path(sHostPath).parent_path());
    std::string sError;
    ASSERT_TRUE(MovieWriter::WriteMovie(movie, sHostPath, sError)) << sError;
}

// A file that cannot be opened gives an empty vector, not an error, so callers check for that.
std::vector<uint8_t> ReadBytes(const std::string& sHostPath)
{
    std::ifstream in(sHostPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Yuv YuvOf(Colour colour)
{
    double fLuma = 0.299 * colour.r + 0.587 * colour.g + 0.114 * colour.b;
    auto Byte = [](double fValue) { return static_cast<uint8_t>(std::lround(fValue)); };
    // Luma spans 16 to 235 and chroma is centred on 128, with BT.601 weights. Pure red (255, 0, 0)
    // has fLuma 76.245 and gives 81, 90, 240; any grey gives 128 for both chroma values.
    return {Byte(16 + fLuma * 219 / 255), Byte(128 + (colour.b - fLuma) / 1.772 * 224 / 255),
            Byte(128 + (colour.r - fLuma) / 1.402 * 224 / 255)};
}

uint8_t LumaOf(Colour colour) { return YuvOf(colour).y; }

} // namespace TestMovies
