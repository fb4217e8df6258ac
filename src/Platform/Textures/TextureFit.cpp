/*
 * Brings pictures and DDS images down to the largest size the device takes and says so on the
 * debugger output. A picture is averaged down by area, unless the decoder already delivered it at
 * the fitted size. A DDS image preferably gives up its oversized mip levels, which keeps its
 * format and texels; only when no level fits is its top level decoded, scaled and stored as
 * A8R8G8B8. FittedTextureSize sets the target for all scaling, so both kinds keep their
 * proportions alike.
 */
#include "Platform/Textures/TextureFit.h"

#include "Platform/System/DebugOutput.h"
#include "Platform/Textures/PixelFormats.h"

#include <algorithm>
#include <string>

namespace Platform {

namespace {

// How the pixels of one axis of nFrom pixels fall into nTo pixels: in units of 1/nTo of a
// source pixel, target pixel k spans [k * nFrom, (k + 1) * nFrom) and source pixel i spans
// [i * nTo, (i + 1) * nTo); a source pixel's weight is the length of their overlap, so the
// weights of each target pixel add up to nFrom.
struct AxisWeights {
    std::vector<uint32_t> first;  // per target pixel: its first source pixel
    // The extra last entry lets start[k + 1] end the run of every target pixel, the last included.
    std::vector<uint32_t> start;  // per target pixel, and one more: where its weights start
    std::vector<uint32_t> weights;
};

// From 5 pixels to 2, the weights are 2, 2, 1 and 1, 2, 2, with first 0, 2 and start 0, 3, 6:
// source pixel 2 straddles the border and gives 1 to each side. Positions are 64-bit because k *
// nFrom can pass 32 bits.
AxisWeights WeighAxis(uint32_t nFrom, uint32_t nTo)
{
    AxisWeights axis;
    for (uint64_t k = 0; k < nTo; ++k) {
        const uint64_t nBegin = k * nFrom;
        const uint64_t nEnd = nBegin + nFrom;
        axis.first.push_back(static_cast<uint32_t>(nBegin / nTo));
        axis.start.push_back(static_cast<uint32_t>(axis.weights.size()));
        for (uint64_t i = nBegin / nTo; i * nTo < nEnd; ++i)
            axis.weights.push_back(static_cast<uint32_t>(std::min((i + 1) * nTo, nEnd) - std::max(i * nTo, nBegin)));
    }
    axis.start.push_back(static_cast<uint32_t>(axis.weights.size()));
    return axis;
}

std::string SizeText(uint32_t nWidth, uint32_t nHeight)
{
    return std::to_string(nWidth) + " x " + std::to_string(nHeight);
}

std::string ScaledTo(TextureSize fitted)
{
    return "are scaled to " + SizeText(fitted.nWidth, fitted.nHeight) + ", the largest the device takes";
}

// "Texture <name>: its <width> x <height> pixels <how>", one line.
void SayFitted(const char* pName, uint32_t nWidth, uint32_t nHeight, const std::string& sHow)
{
    const std::string sLine =
        std::string("Texture ") + pName + ": its " + SizeText(nWidth, nHeight) + " pixels " + sHow + "\n";
    DebugOutput(sLine.c_str());
}

} // namespace

TextureSize FittedTextureSize(uint32_t nWidth, uint32_t nHeight)
{
    if (nWidth <= MAX_TEXTURE_SIZE && nHeight <= MAX_TEXTURE_SIZE)
        return {nWidth, nHeight};
    const uint64_t nLonger = std::max(nWidth, nHeight);
    const uint64_t nShorter = std::min(nWidth, nHeight);
    // A side of 0 stays 0: scaling makes no pixels where there were none.
    const auto nScaled = static_cast<uint32_t>(
        nShorter == 0 ? 0 : std::max<uint64_t>(1, (nShorter * MAX_TEXTURE_SIZE * 2 + nLonger) / (nLonger * 2)));
    return nWidth >= nHeight ? TextureSize{MAX_TEXTURE_SIZE, nScaled} : TextureSize{nScaled, MAX_TEXTURE_SIZE};
}

// Averages by area in two passes, rows first and then columns, and divides only once at the end,
// so rounding happens a single time. The four channels are treated alike: alpha does not weigh the
// colours.
std::vector<uint8_t> ScaleDownRgba(std::span<const uint8_t> rgba, uint32_t nWidth, uint32_t nHeight,
                                   uint32_t nToWidth, uint32_t nToHeight)
{
    // A picture without pixels has nothing to average: transparent black.
    if (nWidth == 0 || nHeight == 0)
        return std::vector<uint8_t>(size_t{nToWidth} * nToHeight * 4, 0);
    const AxisWeights across = WeighAxis(nWidth, nToWidth);
    const AxisWeights down = WeighAxis(nHeight, nToHeight);
    // The row weights add up to nHeight and the column weights to nWidth, so this product is the
    // divisor for each target pixel.
    const uint64_t nTotal = uint64_t{nWidth} * nHeight;
    std::vector<uint8_t> scaled(size_t{nToWidth} * nToHeight * 4);
    // Each target row: its source rows summed by weight, then each run of that sum by weight.
    std::vector<uint32_t> rowSum(size_t{nWidth} * 4);
    for (uint32_t y = 0; y < nToHeight; ++y) {
        // The buffer is reused, so the sums of the previous target row must be cleared.
        std::fill(rowSum.begin(), rowSum.end(), 0);
        for (uint32_t n = down.start[y]; n < down.start[y + 1]; ++n) {
            const uint8_t* pRow = &rgba[(size_t{down.first[y]} + (n - down.start[y])) * nWidth * 4];
            const uint32_t nWeight = down.weights[n];
            // A sum reaches at most 255 * nHeight, which fits 32 bits up to a height of 16843009;
            // the column pass multiplies by width as well and so sums in 64 bits.
            for (size_t i = 0; i < rowSum.size(); ++i)
                rowSum[i] += pRow[i] * nWeight;
        }
        uint8_t* pOut = &scaled[size_t{y} * nToWidth * 4];
        for (uint32_t x = 0; x < nToWidth; ++x) {
            uint64_t aSum[4] = {};
            for (uint32_t n = across.start[x]; n < across.start[x + 1]; ++n) {
                const uint32_t* pIn = &rowSum[(size_t{across.first[x]} + (n - across.start[x])) * 4];
                for (int c = 0; c < 4; ++c)
                    aSum[c] += uint64_t{pIn[c]} * across.weights[n];
            }
            // Adding half the divisor rounds to nearest; a channel that is 255 throughout comes
            // out as exactly 255.
            for (int c = 0; c < 4; ++c)
                pOut[x * 4 + c] = static_cast<uint8_t>((aSum[c] + nTotal / 2) / nTotal);
        }
    }
    return scaled;
}

// An nFileWidth of 0 means that the picture still has the file's size.
TextureSize PictureSizeInFile(const DecodedImage& picture)
{
    if (picture.nFileWidth == 0)
        return {picture.nWidth, picture.nHeight};
    return {picture.nFileWidth, picture.nFileHeight};
}

void FitPictureToDevice(const char* pName, DecodedImage& picture)
{
    const TextureSize inFile = PictureSizeInFile(picture);
    // Worked out from the file's size, not the decoded one, so a picture that the decoder has
    // already reduced is not judged as fitting.
    const TextureSize fitted = FittedTextureSize(inFile.nWidth, inFile.nHeight);
    if (fitted.nWidth == inFile.nWidth && fitted.nHeight == inFile.nHeight)
        return;
    // Skipped when the decoder already delivered the fitted size; the message below is said either
    // way.
    if (fitted.nWidth != picture.nWidth || fitted.nHeight != picture.nHeight)
        picture.rgba = ScaleDownRgba(picture.rgba, picture.nWidth, picture.nHeight, fitted.nWidth, fitted.nHeight);
    SayFitted(pName, inFile.nWidth, inFile.nHeight, ScaledTo(fitted));
    picture.nWidth = fitted.nWidth;
    picture.nHeight = fitted.nHeight;
    // Recorded so that PictureSizeInFile still answers with the file's size once nWidth and
    // nHeight have changed.
    picture.nFileWidth = inFile.nWidth;
    picture.nFileHeight = inFile.nHeight;
}

bool DecodePictureForDevice(const char* pName, std::span<const uint8_t> file, const ImageFileHeader& header,
                            DecodedImage& picture, std::string& sError)
{
    if (!DecodeImageFile(file, header, picture, sError, MAX_TEXTURE_SIZE))
        return false;
    // Damage is no failure: the picture is reported and used all the same. Only a failed decode
    // returns false, with its reason in sError.
    if (!picture.sDamage.empty()) {
        const std::string sLine =
            std::string("Texture ") + pName + ": its picture is damaged and shown as the decoder reads it: " +
            picture.sDamage + "\n";
        DebugOutput(sLine.c_str());
    }
    FitPictureToDevice(pName, picture);
    return true;
}

// Returns nLevels when no level fits. Were the limit 4096, a 16384 x 8192 image with a full chain
// would give level 2, 4096 x 2048.
uint32_t FirstFittingLevel(uint32_t nWidth, uint32_t nHeight, uint32_t nLevels)
{
    for (uint32_t nLevel = 0; nLevel < nLevels; ++nLevel)
        if (LevelExtent(nWidth, nLevel) <= MAX_TEXTURE_SIZE && LevelExtent(nHeight, nLevel) <= MAX_TEXTURE_SIZE)
            return nLevel;
    return nLevels;
}

void FitDdsToDevice(const char* pName, DdsImage& image)
{
    const uint32_t nFirst = FirstFittingLevel(image.nWidth, image.nHeight, image.nLevels);
    if (nFirst == 0)
        return;
    std::vector<std::vector<uint8_t>> levels;
    if (nFirst < image.nLevels) {
        // Levels lie face after face, so the oversized ones must be left out of each face in turn.
        // With 3 levels a face and nFirst 1, indices 1, 2, 4, 5 and so on are kept. The index
        // needs the old nLevels, which is therefore reduced only afterwards.
        for (uint32_t nFace = 0; nFace < image.nFaces; ++nFace)
            for (uint32_t nLevel = nFirst; nLevel < image.nLevels; ++nLevel)
                levels.push_back(std::move(image.levels[nFace * image.nLevels + nLevel]));
        const uint32_t nWidth = LevelExtent(image.nWidth, nFirst);
        const uint32_t nHeight = LevelExtent(image.nHeight, nFirst);
        SayFitted(pName, image.nWidth, image.nHeight,
                  "are more than the device takes; its mip level " + std::to_string(nFirst) + " of " +
                      SizeText(nWidth, nHeight) + " serves in their place");
        image.nWidth = nWidth;
        image.nHeight = nHeight;
        image.nLevels -= nFirst;
    } else {
        const TextureSize fitted = FittedTextureSize(image.nWidth, image.nHeight);
        // One buffer serves all faces, each decode overwriting the last.
        std::vector<uint8_t> rgba(size_t{image.nWidth} * image.nHeight * 4);
        for (uint32_t nFace = 0; nFace < image.nFaces; ++nFace) {
            DecodeTextureLevel(image.nFormat, image.Level(nFace, 0).data(), image.nWidth, image.nHeight, rgba.data());
            const std::vector<uint8_t> scaled =
                ScaleDownRgba(rgba, image.nWidth, image.nHeight, fitted.nWidth, fitted.nHeight);
            levels.emplace_back(TextureLevelSize(TextureFormat::A8R8G8B8, fitted.nWidth, fitted.nHeight));
            EncodeTextureLevel(TextureFormat::A8R8G8B8, scaled.data(), fitted.nWidth, fitted.nHeight,
                               levels.back().data());
        }
        // Said while the image still holds its old size, which the message quotes.
        SayFitted(pName, image.nWidth, image.nHeight, ScaledTo(fitted));
        image.nWidth = fitted.nWidth;
        image.nHeight = fitted.nHeight;
        // The file's smaller levels, if it had any, are dropped with the rest; the loader makes
        // new ones by halving.
        image.nLevels = 1;
        image.nFormat = TextureFormat::A8R8G8B8;
    }
    image.levels = std::move(levels);
}

} // namespace Platform
