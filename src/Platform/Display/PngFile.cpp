/*
 * Checks that the pixels match the image size, encodes them as PNG in memory through libpng's
 * simplified API and hands the bytes to a WholeFileWriter. The opaque variant first repacks the
 * pixels without alpha. A failure at any of these steps returns false with its cause in sError.
 */
#include "Platform/Display/PngFile.h"

#include "Platform/Files/WholeFileWriter.h"

#include <png.h>

#include <vector>

namespace Platform {

namespace {

bool WritePng(const char* pHostPath, uint32_t nWidth, uint32_t nHeight, uint32_t nFormat, const uint8_t* pPixels,
              std::string& sError)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = nWidth;
    image.height = nHeight;
    image.format = nFormat;
    // Encoded in memory first, so that only the file's own writing can fail on the disk, which
    // then leaves the picture that was there as it was.
    png_alloc_size_t nSize = 0;
    std::vector<uint8_t> file;
    // Without a buffer the call only works out the encoded size; the second call fills a buffer of
    // that size. The row stride of 0 means rows packed without gaps.
    bool bEncoded = png_image_write_to_memory(&image, nullptr, &nSize, 0, pPixels, 0, nullptr) != 0;
    if (bEncoded) {
        file.resize(nSize);
        bEncoded = png_image_write_to_memory(&image, file.data(), &nSize, 0, pPixels, 0, nullptr) != 0;
    }
    if (!bEncoded) {
        sError = image.message;
        return false;
    }
    WholeFileWriter writer(pHostPath);
    if (!writer.Write(file.data(), nSize) || !writer.Commit()) {
        sError = writer.GetFailure();
        return false;
    }
    return true;
}

bool HasImageSize(uint32_t nWidth, uint32_t nHeight, std::span<const uint8_t> rgba, std::string& sError)
{
    // The cast comes first so that the whole product is computed in size_t, not in 32 bits.
    if (rgba.size() == static_cast<size_t>(nWidth) * nHeight * 4)
        return true;
    sError = "pixel data does not match the image size";
    return false;
}

} // namespace

bool WritePngFile(const char* pHostPath, uint32_t nWidth, uint32_t nHeight, std::span<const uint8_t> rgba,
                  std::string& sError)
{
    return HasImageSize(nWidth, nHeight, rgba, sError) &&
           WritePng(pHostPath, nWidth, nHeight, PNG_FORMAT_RGBA, rgba.data(), sError);
}

bool WriteOpaquePngFile(const char* pHostPath, uint32_t nWidth, uint32_t nHeight, std::span<const uint8_t> rgba,
                        std::string& sError)
{
    if (!HasImageSize(nWidth, nHeight, rgba, sError))
        return false;
    // Four bytes a pixel become three: 720 x 540 pixels take 1555200 bytes in and 1166400 out.
    std::vector<uint8_t> rgb(rgba.size() / 4 * 3);
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return WritePng(pHostPath, nWidth, nHeight, PNG_FORMAT_RGB, rgb.data(), sError);
}

} // namespace Platform
