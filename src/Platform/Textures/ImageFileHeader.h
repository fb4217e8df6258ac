#pragma once
// An image file's kind and its header, read once: the image reader's checks and decoders, the
// kit's BMP reader and assetdump all take it from here. The kind is told by content, in
// stb_image's order: JPEG (fill bytes before the start marker), PNG, BMP (its "BM"), and
// TGA last, whose colour-map type (0 or 1) the marks of every other kind rule out.
#include "Platform/Textures/BmpHeader.h"
#include "Platform/Textures/JpegFrame.h"
#include "Platform/Textures/PngHeader.h"
#include "Platform/Textures/TgaHeader.h"

#include <cstdint>
#include <span>

namespace Platform {

enum class EImageKind { Bmp, Tga, Jpeg, Png, Other };

// Only the description of the file's kind is read.
struct ImageFileHeader {
    EImageKind eKind = EImageKind::Other;
    BmpHeader bmp;
    TgaHeader tga;
    PngHeader png;
    JpegFrame jpeg;
};

EImageKind ImageKindOf(std::span<const uint8_t> file);
ImageFileHeader ReadImageFileHeader(std::span<const uint8_t> file);
// The kind a file shows itself to be, for a message that names it: a TGA carries no mark of its
// own, so only one whose header holds together counts; Other for any other file.
EImageKind EvidentImageKind(const ImageFileHeader& header, std::span<const uint8_t> file);
// "BMP", "TGA", "JPEG", "PNG"; nullptr for Other.
const char* ImageKindName(EImageKind eKind);

} // namespace Platform
