// A photo larger than the device takes, 6000 x 3000, fitted to the device's 4096 x 2048: decoded
// whole and scaled down by area averaging, against decoded at libjpeg's reduced scale that covers
// the fit (here 6/8, 4500 x 2250) and scaled the rest of the way.
#include "JpegWriter.h"
#include "Platform/Textures/ImageFile.h"
#include "Platform/Textures/PixelFormats.h"
#include "Platform/Textures/TextureFit.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr uint32_t WIDTH = 6000;
constexpr uint32_t HEIGHT = 3000;

// Smooth colours with a fine texture, as a photo has: each block has detail to code.
const std::vector<uint8_t>& Photo()
{
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> samples;
        samples.reserve(size_t{WIDTH} * HEIGHT * 3);
        for (uint32_t y = 0; y < HEIGHT; ++y)
            for (uint32_t x = 0; x < WIDTH; ++x)
                samples.insert(samples.end(), {static_cast<uint8_t>(x / 32), static_cast<uint8_t>(y / 16),
                                               static_cast<uint8_t>((x * 7 + y * 13) % 64 + 96)});
        return JpegWriter::EncodeJpeg(samples, WIDTH, HEIGHT, JCS_RGB, JCS_YCbCr, false, false, 90);
    }();
    return file;
}

// Decodes the photo no larger than nLargestSide a side needs, then scales it to the device's fit.
void DecodeAndFit(benchmark::State& state, uint32_t nLargestSide)
{
    const std::vector<uint8_t>& file = Photo();
    const Platform::ImageFileHeader header = Platform::ReadImageFileHeader(file);
    const Platform::TextureSize fitted = Platform::FittedTextureSize(WIDTH, HEIGHT);
    for (auto _ : state) {
        Platform::DecodedImage picture;
        std::string sError;
        if (!Platform::DecodeImageFile(file, header, picture, sError, nLargestSide))
            state.SkipWithError(sError.c_str());
        picture.rgba =
            Platform::ScaleDownRgba(picture.rgba, picture.nWidth, picture.nHeight, fitted.nWidth, fitted.nHeight);
        benchmark::DoNotOptimize(picture.rgba.data());
    }
}
BENCHMARK_CAPTURE(DecodeAndFit, Whole, Platform::MAX_IMAGE_SIZE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeAndFit, ReducedScale, Platform::MAX_TEXTURE_SIZE)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
