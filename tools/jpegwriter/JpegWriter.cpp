/*
 * Produces JPEG files in memory through libjpeg and alters finished ones at the byte level.
 * EncodeJpeg runs a whole compression and returns its bytes; the other two functions take such
 * bytes and return a changed copy, one with new dimensions in the frame header, one with a comment
 * segment put in. Neither decodes or recompresses the picture.
 */
#include "JpegWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>

namespace JpegWriter {

namespace {

// The count must agree with the colour space libjpeg is told, and it also sets the row length. An
// unused filler component, as in JCS_EXT_RGBX, counts too.
int ComponentsOf(J_COLOR_SPACE eSamples)
{
    switch (eSamples) {
    case JCS_GRAYSCALE:
        return 1;
    case JCS_CMYK:
    case JCS_YCCK:
    case JCS_EXT_RGBX:
    case JCS_EXT_BGRX:
    case JCS_EXT_XBGR:
    case JCS_EXT_XRGB:
    case JCS_EXT_RGBA:
    case JCS_EXT_BGRA:
    case JCS_EXT_ABGR:
    case JCS_EXT_ARGB:
        return 4;
    default:
        return 3;
    }
}

// Where the frame header's height field stands: after the frame marker (one of 0xC0 to 0xCF but
// the table markers), its length and its sample precision; the file's size when there is none.
size_t FrameSizeField(const std::vector<uint8_t>& file)
{
    // The bound keeps the whole size field, i + 5 to i + 8, inside the file.
    for (size_t i = 0; i + 8 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] >= 0xC0 && file[i + 1] <= 0xCF && file[i + 1] != 0xC4 &&
            file[i + 1] != 0xC8 && file[i + 1] != 0xCC)
            return i + 5;
    return file.size();
}

} // namespace

std::vector<uint8_t> EncodeJpeg(std::span<const uint8_t> samples, uint32_t nWidth, uint32_t nHeight,
                                J_COLOR_SPACE eSamples, J_COLOR_SPACE eFile, bool bProgressive, bool bArithmetic,
                                int nQuality)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before the compressor is created, because creation can
    // already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* pOut = nullptr;
    unsigned long nOut = 0;
    // With a null buffer libjpeg allocates the output itself, and the caller has to free it.
    jpeg_mem_dest(&info, &pOut, &nOut);
    info.image_width = nWidth;
    info.image_height = nHeight;
    info.input_components = ComponentsOf(eSamples);
    info.in_color_space = eSamples;
    // The defaults depend on the input colour space set above and overwrite the file's colour
    // space, quality and coding, so those choices must follow. The progressive script in turn
    // depends on the file's colour space.
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, eFile);
    jpeg_set_quality(&info, nQuality, TRUE);
    if (bProgressive)
        jpeg_simple_progression(&info);
    info.arith_code = bArithmetic ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    const size_t nRowBytes = size_t{nWidth} * static_cast<size_t>(info.input_components);
    // jpeg_write_scanlines advances next_scanline. The rows are read without padding, so samples
    // must hold nRowBytes times nHeight bytes.
    while (info.next_scanline < info.image_height) {
        // libjpeg takes rows as writable pointers but only reads them.
        JSAMPROW pRow = const_cast<uint8_t*>(samples.data()) + nRowBytes * info.next_scanline;
        jpeg_write_scanlines(&info, &pRow, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // pOut and nOut are final only once jpeg_finish_compress has run; destroying the compressor
    // does not release this buffer.
    std::vector<uint8_t> file(pOut, pOut + nOut);
    std::free(pOut);
    return file;
}

std::vector<uint8_t> WithFrameSize(std::vector<uint8_t> file, uint16_t nWidth, uint16_t nHeight)
{
    const size_t nField = FrameSizeField(file);
    if (nField == file.size())
        return file;
    // Height comes before width, each high byte first: a height of 258 is stored as 1, 2.
    file[nField] = static_cast<uint8_t>(nHeight >> 8);
    file[nField + 1] = static_cast<uint8_t>(nHeight);
    file[nField + 2] = static_cast<uint8_t>(nWidth >> 8);
    file[nField + 3] = static_cast<uint8_t>(nWidth);
    return file;
}

std::vector<uint8_t> WithComment(const std::vector<uint8_t>& file, uint16_t nBytes)
{
    // A segment's length counts its own two bytes, so 65533 bytes of comment give 65535, the most
    // the field holds.
    const uint32_t nLength = 2u + nBytes;
    const uint8_t aHeader[4] = {0xFF, 0xFE, static_cast<uint8_t>(nLength >> 8), static_cast<uint8_t>(nLength)};
    // Sized once and filled in place: the comment's spaces, then the file's two halves around it.
    std::vector<uint8_t> commented(file.size() + sizeof(aHeader) + nBytes, ' ');
    // The first two bytes are the start marker, which must stay in front; the file must have at
    // least these two.
    auto itOut = std::copy(file.begin(), file.begin() + 2, commented.begin());
    std::copy(std::begin(aHeader), std::end(aHeader), itOut);
    // The rest is placed from the end. With a file of 100 bytes and a comment of 10 the result has
    // 114: the header at 2, spaces from 6 and the other 98 bytes from 16.
    std::copy(file.begin() + 2, file.end(), commented.end() - static_cast<std::ptrdiff_t>(file.size() - 2));
    return commented;
}

} // namespace JpegWriter
