/*
 * Reads the fields of a TGA header and decides whether a file is a TGA. IsTgaFile takes the
 * closing footer as proof by itself; without one it parses the header and tests the fields against
 * each other and against the file's length.
 */
#include "Platform/Textures/TgaHeader.h"

#include "Platform/Files/FileBytes.h"

#include <cstring>

namespace Platform {

namespace {

constexpr char TGA_FOOTER[] = "TRUEVISION-XFILE."; // with its terminating zero: 18 bytes

bool IsColourMapEntrySize(uint32_t nBits) { return nBits == 15 || nBits == 16 || nBits == 24 || nBits == 32; }

} // namespace

TgaHeader ReadTgaHeader(std::span<const uint8_t> file)
{
    TgaHeader header;
    header.nIdLength = ByteAt(file, 0);
    header.nMapType = ByteAt(file, 1);
    header.nImageType = ByteAt(file, 2);
    header.nMapLength = LittleEndian16(file, 5);
    header.nMapBits = ByteAt(file, 7);
    header.nWidth = LittleEndian16(file, 12);
    header.nHeight = LittleEndian16(file, 14);
    header.nBitsPerPixel = ByteAt(file, 16);
    header.nDescriptor = ByteAt(file, 17);
    return header;
}

ETgaPixels TgaPixels(const TgaHeader& header)
{
    // Types 9 to 11 are the run-length coded forms of 1 to 3, so both share a pixel kind.
    switch (header.nImageType) {
    case 1:
    case 9: return ETgaPixels::ColourMapped;
    case 2:
    case 10: return ETgaPixels::TrueColour;
    case 3:
    case 11: return ETgaPixels::Grey;
    default: return ETgaPixels::Unknown;
    }
}

bool IsTgaFile(std::span<const uint8_t> file)
{
    constexpr size_t FOOTER_SIZE = sizeof(TGA_FOOTER);
    // A match skips the field checks below, so true does not vouch for the size or type in the
    // header.
    if (file.size() >= TGA_HEADER_SIZE + FOOTER_SIZE &&
        std::memcmp(&file[file.size() - FOOTER_SIZE], TGA_FOOTER, FOOTER_SIZE) == 0)
        return true;
    if (file.size() < TGA_HEADER_SIZE)
        return false;
    const TgaHeader header = ReadTgaHeader(file);
    const uint32_t nBits = header.nBitsPerPixel;
    const bool bMapped = header.nMapType == 1;
    bool bBitsSuitType = false;
    switch (TgaPixels(header)) {
    // The bits per pixel are the width of an index here, so a map with entries must exist.
    case ETgaPixels::ColourMapped: bBitsSuitType = (nBits == 8 || nBits == 16) && bMapped && header.nMapLength > 0; break;
    case ETgaPixels::TrueColour: bBitsSuitType = nBits == 15 || nBits == 16 || nBits == 24 || nBits == 32; break;
    case ETgaPixels::Grey: bBitsSuitType = nBits == 8 || nBits == 16; break;
    case ETgaPixels::Unknown: break;
    }
    if (header.nMapType > 1 || !bBitsSuitType || (bMapped && !IsColourMapEntrySize(header.nMapBits)) ||
        header.nWidth == 0 || header.nHeight == 0 || (header.nDescriptor & 0xC0) != 0)
        return false;
    // Summed in 64 bits, as 65535 x 65535 pixels of 4 bytes exceed 32. A plain 2 x 2 picture of 24
    // bits without id or map needs 18 + 12 = 30 bytes.
    uint64_t nBytes = TGA_HEADER_SIZE + header.nIdLength +
                      (bMapped ? uint64_t{header.nMapLength} * ((header.nMapBits + 7) / 8) : 0);
    // The length of run-length data is unknown until decoded, so only the header, id and map must
    // fit.
    if (!IsRunLengthTga(header))
        nBytes += uint64_t{header.nWidth} * header.nHeight * ((nBits + 7) / 8);
    return nBytes <= file.size();
}

} // namespace Platform
