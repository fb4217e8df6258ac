#include "Platform/Textures/PngDecoder.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace Platform {

namespace {

// Ancillary chunks (text, colour profiles, suggested palettes) that libpng keeps: a file of
// thousands would cost their memory for nothing.
constexpr png_uint_32 MAX_KEPT_CHUNKS = 128;
// The most memory one chunk other than the image data may take, a colour profile or text
// inflated included.
constexpr png_alloc_size_t MAX_CHUNK_BYTES = png_alloc_size_t{4} << 20;

struct PngRead {
    std::span<const uint8_t> file;
    size_t nOffset = 0;
    std::string sError;
    std::vector<png_bytep> rows;
};

// libpng's error handler would abort the program: the decode leaves through its setjmp instead.
[[noreturn]] void LeaveOnError(png_structp pPng, png_const_charp sMessage)
{
    static_cast<PngRead*>(png_get_error_ptr(pPng))->sError = sMessage;
    png_longjmp(pPng, 1);
}

// Warnings concern chunks that the picture does not use (a colour profile, a bad check on text):
// libpng drops them.
void IgnoreWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp pPng, png_bytep pOut, size_t nCount)
{
    PngRead& read = *static_cast<PngRead*>(png_get_io_ptr(pPng));
    if (nCount > read.file.size() - read.nOffset)
        png_error(pPng, "the file ends before the picture does");
    std::memcpy(pOut, read.file.data() + read.nOffset, nCount);
    read.nOffset += nCount;
}

// Turns the palette indices that begin each row of the picture, a byte each, into their colours
// and the palette's transparency, from each row's end back. libpng would show an index past the
// palette black: such a picture is refused, naming the index.
bool ColourIndices(png_structp pPng, png_infop pInfo, DecodedImage& image, std::string& sError)
{
    png_colorp pPalette = nullptr;
    int nColours = 0;
    png_get_PLTE(pPng, pInfo, &pPalette, &nColours);
    png_bytep pAlphas = nullptr;
    int nAlphas = 0;
    if (png_get_tRNS(pPng, pInfo, &pAlphas, &nAlphas, nullptr) != PNG_INFO_tRNS)
        nAlphas = 0;
    for (uint32_t y = 0; y < image.nHeight; ++y) {
        uint8_t* pRow = &image.rgba[size_t{y} * image.nWidth * 4];
        for (size_t x = image.nWidth; x-- > 0;) {
            const int nIndex = pRow[x];
            if (nIndex >= nColours) {
                sError = "pixel index " + std::to_string(nIndex) + " lies outside the palette of " +
                         std::to_string(nColours) + " colours";
                return false;
            }
            const png_color& colour = pPalette[nIndex];
            uint8_t* pPixel = pRow + x * 4;
            pPixel[0] = colour.red;
            pPixel[1] = colour.green;
            pPixel[2] = colour.blue;
            pPixel[3] = nIndex < nAlphas ? pAlphas[nIndex] : 255;
        }
    }
    return true;
}

// The steps that can fail inside libpng, whose errors leave through this frame to Guarded's
// setjmp: it holds nothing that needs destroying.
[[gnu::noinline]] bool Decompress(png_structp pPng, png_infop pInfo, PngRead& read, const ImageSizeCheck& sizeFits,
                DecodedImage& image, std::string& sError)
{
    png_set_user_limits(pPng, MAX_IMAGE_SIZE, MAX_IMAGE_SIZE);
    png_set_chunk_cache_max(pPng, MAX_KEPT_CHUNKS);
    png_set_chunk_malloc_max(pPng, MAX_CHUNK_BYTES);
    png_set_read_fn(pPng, &read, ReadBytes);
    png_read_info(pPng, pInfo);
    const png_uint_32 nWidth = png_get_image_width(pPng, pInfo);
    const png_uint_32 nHeight = png_get_image_height(pPng, pInfo);
    if (!sizeFits(nWidth, nHeight, sError))
        return false;
    // Palette indices to a byte each, coloured below; grey below 8 bits to 8-bit samples.
    const bool bIndexed = png_get_color_type(pPng, pInfo) == PNG_COLOR_TYPE_PALETTE;
    if (bIndexed) {
        png_set_packing(pPng);
    } else {
        png_set_expand(pPng);
        png_set_scale_16(pPng);
        png_set_gray_to_rgb(pPng);
        png_set_add_alpha(pPng, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(pPng);
    png_read_update_info(pPng, pInfo);
    const size_t nRowBytes = size_t{nWidth} * 4;
    if (png_get_rowbytes(pPng, pInfo) != (bIndexed ? nWidth : nRowBytes))
        png_error(pPng, "the picture does not turn into 8-bit RGBA");
    image.rgba.resize(nRowBytes * nHeight);
    read.rows.resize(nHeight);
    for (png_uint_32 nRow = 0; nRow < nHeight; ++nRow)
        read.rows[nRow] = image.rgba.data() + nRowBytes * nRow;
    png_read_image(pPng, read.rows.data());
    image.nWidth = nWidth;
    image.nHeight = nHeight;
    return !bIndexed || ColourIndices(pPng, pInfo, image, sError);
}

// The frame that libpng's errors leave to: it holds no value that the jump could leave stale.
// False when libpng failed (its message in read.sError) or when the decode refused the file.
[[gnu::noinline]] bool Guarded(png_structp pPng, png_infop pInfo, PngRead& read, const ImageSizeCheck& sizeFits,
                               DecodedImage& image, std::string& sError)
{
    if (setjmp(png_jmpbuf(pPng)) != 0)
        return false;
    return Decompress(pPng, pInfo, read, sizeFits, image, sError);
}

} // namespace

bool DecodePng(std::span<const uint8_t> file, const ImageSizeCheck& sizeFits, DecodedImage& image,
               std::string& sError)
{
    image = DecodedImage{};
    PngRead read;
    read.file = file;
    png_structp pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, LeaveOnError, IgnoreWarning);
    png_infop pInfo = pPng != nullptr ? png_create_info_struct(pPng) : nullptr;
    if (pInfo == nullptr) {
        png_destroy_read_struct(&pPng, nullptr, nullptr);
        sError = "out of memory for the PNG reader";
        return false;
    }
    const bool bDecoded = Guarded(pPng, pInfo, read, sizeFits, image, sError);
    png_destroy_read_struct(&pPng, &pInfo, nullptr);
    if (bDecoded)
        return true;
    image = DecodedImage{};
    if (!read.sError.empty())
        sError = "the PNG file cannot be read: " + read.sError;
    return false;
}

} // namespace Platform
