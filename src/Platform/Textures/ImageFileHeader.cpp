/*
 * Tells an image file's kind from its content and reads the header of that kind alone, leaving the
 * other descriptions at their defaults. EvidentImageKind expects the header that
 * ReadImageFileHeader made from the same file.
 */
#include "Platform/Textures/ImageFileHeader.h"

#include "Platform/Files/FileBytes.h"

namespace Platform {

EImageKind ImageKindOf(std::span<const uint8_t> file)
{
    if (StartsAsJpeg(file))
        return EImageKind::Jpeg;
    if (StartsAsPng(file))
        return EImageKind::Png;
    if (StartsAsBmp(file))
        return EImageKind::Bmp;
    // This weak test must stay last: it looks at one byte, so many files that are not images pass
    // it too.
    if (ByteAt(file, 1) <= 1)
        return EImageKind::Tga;
    return EImageKind::Other;
}

ImageFileHeader ReadImageFileHeader(std::span<const uint8_t> file)
{
    ImageFileHeader header;
    header.eKind = ImageKindOf(file);
    switch (header.eKind) {
    case EImageKind::Bmp: header.bmp = ReadBmpHeader(file); break;
    case EImageKind::Tga: header.tga = ReadTgaHeader(file); break;
    case EImageKind::Jpeg: header.jpeg = FindJpegFrame(file); break;
    case EImageKind::Png: header.png = ReadPngHeader(file); break;
    case EImageKind::Other: break;
    }
    return header;
}

EImageKind EvidentImageKind(const ImageFileHeader& header, std::span<const uint8_t> file)
{
    // Only the TGA guess needs the second check; the other kinds were recognised by their own
    // marks.
    return header.eKind == EImageKind::Tga && !IsTgaFile(file) ? EImageKind::Other : header.eKind;
}

const char* ImageKindName(EImageKind eKind)
{
    switch (eKind) {
    case EImageKind::Bmp: return "BMP";
    case EImageKind::Tga: return "TGA";
    case EImageKind::Jpeg: return "JPEG";
    case EImageKind::Png: return "PNG";
    case EImageKind::Other: break;
    }
    return nullptr;
}

} // namespace Platform
