#pragma once
// Decodes BMP, TGA, JPG and PNG image files into RGBA8 pixels: JPG through libjpeg-turbo
// (JpegDecoder), PNG through libpng (PngDecoder), BMP by our own reader (BmpDecoder), and TGA
// through stb_image compiled into the game (StbImage).
#include "Platform/Textures/ImageFileHeader.h"
#include "Platform/Textures/PixelFormats.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Platform {

struct DecodedImage {
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    std::vector<uint8_t> rgba; // rows top first
    // What the decoder found damaged and read past (a JPEG's corrupt data), or empty.
    std::string sDamage;
    // The picture's size in its file when it holds it reduced (a JPEG decoded at a reduced scale,
    // a picture fitted to the device), else 0 x 0.
    uint32_t nFileWidth = 0;
    uint32_t nFileHeight = 0;
};

// Asked by a decoder with the size a file's header states, before any pixel is decoded: false,
// with a message, refuses the file.
using ImageSizeCheck = std::function<bool(uint32_t nWidth, uint32_t nHeight, std::string& sError)>;

// Refuses, before decoding, an image larger than its file can hold (a damaged or hostile header),
// a BMP cut short, whose pixels start inside its headers or that is compressed in a way not
// read, a PNG chunk that claims more bytes than its file holds, and a JPEG coding that is not
// read (lossless, hierarchical), each with a message that says so.
bool DecodeImageFile(std::span<const uint8_t> file, DecodedImage& image, std::string& sError);
// The same, for a caller that has read the file's header already and that needs the picture no
// larger than nLargestSide a side: a JPEG larger than that is decoded at a reduced scale that
// still covers it (the caller scales the rest of the way); other kinds are decoded whole.
bool DecodeImageFile(std::span<const uint8_t> file, const ImageFileHeader& header, DecodedImage& image,
                     std::string& sError, uint32_t nLargestSide = MAX_IMAGE_SIZE);

} // namespace Platform
