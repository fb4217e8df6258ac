/*
 * Judges a picture by counting the pixels that differ visibly from a reference and failing only
 * when the count passes a share of the picture's area. Size checks come first, since the
 * comparison walks both pixel buffers with one index. In update mode nothing is compared: the
 * picture replaces the reference and the result is a success unless writing fails.
 */
#include "Support/GoldenImage.h"

#include "Platform/Display/PngFile.h"

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace TestSupport {

namespace {

// Largest difference allowed in one channel: 100 against 102 passes, 100 against 103 makes the
// pixel differ.
constexpr int CHANNEL_TOLERANCE = 2;
// Pixels that may differ by more, per million of the picture.
constexpr uint64_t DIFFERING_PER_MILLION = 1000;

bool UpdateRequested()
{
    const char* pValue = std::getenv("DRAVELIN_UPDATE_GOLDEN");
    return pValue != nullptr && std::string(pValue) == "1";
}

// The colour alone: a picture's alpha is not seen, and the references are opaque.
bool PixelDiffers(const uint8_t* pA, const uint8_t* pB)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int{pA[c]} - int{pB[c]}) > CHANNEL_TOLERANCE)
            return true;
    return false;
}

// Returns the path written, or a bracketed reason on failure. Either text fits into a failure
// message, and a caller detects failure by comparing the result with the path.
std::string Write(const std::filesystem::path& path, uint32_t nWidth, uint32_t nHeight,
                  const std::vector<uint8_t>& pixels)
{
    std::filesystem::create_directories(path.parent_path());
    std::string sError;
    if (!Platform::WriteOpaquePngFile(path.c_str(), nWidth, nHeight, pixels, sError))
        return "(not written: " + sError + ")";
    return path.string();
}

} // namespace

testing::AssertionResult MatchesGoldenImage(const char* pReference, const std::vector<uint8_t>& pixels,
                                            uint32_t nWidth, uint32_t nHeight)
{
    if (pixels.size() != static_cast<size_t>(nWidth) * nHeight * 4)
        return testing::AssertionFailure() << "the picture has " << pixels.size() << " bytes, not " << nWidth
                                           << " x " << nHeight << " RGBA pixels";
    const std::filesystem::path reference = std::filesystem::path(DRAVELIN_TESTS_DIR) / pReference;
    if (UpdateRequested()) {
        std::string sWritten = Write(reference, nWidth, nHeight, pixels);
        if (sWritten != reference.string())
            return testing::AssertionFailure() << "reference " << reference << " " << sWritten;
        return testing::AssertionSuccess() << "reference written";
    }

    int nRefWidth = 0;
    int nRefHeight = 0;
    int nComponents = 0;
    // Asking for 4 components makes stb_image expand an RGB reference to RGBA, so that index i
    // means the same channel in both buffers.
    stbi_uc* pRef = stbi_load(reference.c_str(), &nRefWidth, &nRefHeight, &nComponents, 4);
    if (pRef == nullptr)
        return testing::AssertionFailure() << "no reference image " << reference << " (" << stbi_failure_reason()
                                           << "); make it with DRAVELIN_UPDATE_GOLDEN=1 and look at it";
    testing::AssertionResult result = testing::AssertionSuccess();
    if (static_cast<uint32_t>(nRefWidth) != nWidth || static_cast<uint32_t>(nRefHeight) != nHeight) {
        result = testing::AssertionFailure() << "the reference is " << nRefWidth << " x " << nRefHeight;
    } else {
        std::vector<uint8_t> difference(pixels.size());
        uint64_t nDiffering = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            bool bDiffers = PixelDiffers(&pixels[i], pRef + i);
            nDiffering += bDiffers ? 1 : 0;
            // Matching pixels are kept at a quarter of their brightness (200 becomes 50), so the
            // picture stays recognisable behind the pure red of the differing ones.
            difference[i] = bDiffers ? 255 : pixels[i] / 4;
            difference[i + 1] = bDiffers ? 0 : pixels[i + 1] / 4;
            difference[i + 2] = bDiffers ? 0 : pixels[i + 2] / 4;
            difference[i + 3] = 255;
        }
        // Multiplied before dividing, in 64 bits, and rounded down: 640 x 480 pixels allow 307 to
        // differ, while a picture of fewer than 1000 pixels allows none.
        const uint64_t nAllowed = uint64_t{nWidth} * nHeight * DIFFERING_PER_MILLION / 1000000;
        if (nDiffering > nAllowed) {
            const std::filesystem::path out = std::filesystem::path(DRAVELIN_TESTS_OUTPUT_DIR) / pReference;
            std::filesystem::path actual = out;
            // Replaces just the last extension: overlay.png becomes overlay.actual.png and
            // overlay.difference.png, in the same subdirectory as below the tests.
            actual.replace_extension(".actual.png");
            std::filesystem::path diff = out;
            diff.replace_extension(".difference.png");
            result = testing::AssertionFailure()
                     << nDiffering << " pixels differ from " << reference << " (at most " << nAllowed
                     << " may); actual " << Write(actual, nWidth, nHeight, pixels) << ", difference "
                     << Write(diff, nWidth, nHeight, difference);
        }
    }
    stbi_image_free(pRef);
    return result;
}

} // namespace TestSupport
