/*
 * Converts images to console texel layouts and writes them as native texture chunks. The work has
 * two steps: EncodeNativeTexture fills a plain NativeTexture record, and WriteNativeTexture puts
 * such a record into the stream in the layout of the writer's version. WriteTexDictionary joins
 * both for a whole dictionary, while records filled in by other code can go straight to
 * WriteNativeTexDictionary.
 */
#include "TexDictionaryWriter.h"

#include "Kits/RenderWare/RwXboxTexels.h"
#include "Platform/Textures/PixelFormats.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr uint32_t NAME_FIELD = 32;
constexpr uint32_t OLD_RASTER_VERSION = 0x34000;
constexpr uint32_t MAX_SIZE = 0xFFFF;

void WriteName(ChunkWriter& writer, const std::string& sName)
{
    char field[NAME_FIELD] = {};
    // Copies at most 31 characters, so the zeroed field always ends in a zero; longer names are
    // cut.
    std::memcpy(field, sName.data(), std::min<size_t>(sName.size(), NAME_FIELD - 1));
    writer.Bytes(field, sizeof(field));
}

} // namespace

bool EncodeNativeTexture(const RwTexture* pTexture, const NativeTextureLayout& layout, NativeTexture& native,
                         std::string& sError)
{
    const RwImage* pImage = pTexture->image;
    const std::string sName = pTexture->name;
    if (pImage == nullptr) {
        sError = "texture \"" + sName + "\" has no image";
        return false;
    }
    const auto nWidth = static_cast<uint32_t>(pImage->width);
    const auto nHeight = static_cast<uint32_t>(pImage->height);
    // A negative size turns into a huge unsigned value and fails the limit as well. Swizzling
    // interleaves the bits of x and y and needs powers of two, which also rules out 0.
    if (nWidth > MAX_SIZE || nHeight > MAX_SIZE ||
        (layout.bSwizzled && (!std::has_single_bit(nWidth) || !std::has_single_bit(nHeight)))) {
        sError = "texture \"" + sName + "\" of " + std::to_string(nWidth) + " x " + std::to_string(nHeight) +
                 " does not fit the layout" + (layout.bSwizzled ? " (swizzled sizes are powers of two)" : "");
        return false;
    }
    const auto nFormat = static_cast<uint32_t>(layout.eFormat);
    const uint32_t nTextureFormat = _rwXboxPixelFormatTexture(nFormat);
    const uint32_t nBytes = _rwXboxPixelFormatBytes(nFormat);
    // Resets the record, so nothing from an earlier use survives. On the error returns above it is
    // left as it was.
    native = NativeTexture{};
    native.nFilterAddressing = pTexture->filterAddressing;
    native.sName = sName;
    native.sMask = pTexture->mask;
    // The pixel format occupies the raster format from bit 8 upwards.
    native.nRasterFormat = nFormat << 8;
    // Depends on the format alone: it is set even if every pixel is opaque.
    native.nAlpha = layout.eFormat == NativePixelFormat::A8R8G8B8 || layout.eFormat == NativePixelFormat::A4R4G4B4 ||
                    layout.eFormat == NativePixelFormat::A1R5G5B5;
    native.nWidth = static_cast<uint16_t>(nWidth);
    native.nHeight = static_cast<uint16_t>(nHeight);
    native.nDepth = static_cast<uint8_t>(nBytes * 8);
    native.nRasterType = layout.bSwizzled ? 4 : 0;
    // Room for a single level; 64 x 32 at 2 bytes per texel takes 4096 bytes.
    native.pixels.resize(size_t{nWidth} * nHeight * nBytes);
    for (uint32_t y = 0; y < nHeight; ++y)
        for (uint32_t x = 0; x < nWidth; ++x) {
            // Only the target position depends on the layout; the image is always read row by row.
            const size_t nIndex =
                layout.bSwizzled ? _rwXboxSwizzledIndex(x, y, nWidth, nHeight) : size_t{y} * nWidth + x;
            // The image has 4 bytes per pixel and rows stride bytes apart: with a stride of 64, x
            // 3 and y 2 start at 2 * 64 + 3 * 4 = 140.
            const uint8_t* pIn = &pImage->pixels[size_t{y} * static_cast<size_t>(pImage->stride) + size_t{x} * 4];
            Platform::EncodeTexel(nTextureFormat, pIn, &native.pixels[nIndex * nBytes]);
        }
    return true;
}

void WriteNativeTexture(ChunkWriter& writer, const NativeTexture& native)
{
    writer.Begin(rwID_TEXTURENATIVE);
    writer.Begin(rwID_STRUCT);
    writer.UInt32(native.nPlatform);
    writer.UInt32(native.nFilterAddressing);
    WriteName(writer, native.sName);
    WriteName(writer, native.sMask);
    writer.UInt32(native.nRasterFormat);
    const bool bOld = writer.Version() <= OLD_RASTER_VERSION;
    // In the old layout the second word is always 0, whatever nCube holds.
    const uint16_t words[4] = {native.nAlpha, bOld ? uint16_t{0} : native.nCube, native.nWidth, native.nHeight};
    writer.Bytes(words, sizeof(words));
    const uint8_t bytes[4] = {native.nDepth, native.nLevels, native.nRasterType, native.nCompression};
    writer.Bytes(bytes, sizeof(bytes));
    // The layouts differ in order: the old one has the palette before the byte count, the newer
    // one after it. In both the count covers the pixels alone.
    if (bOld) {
        writer.Bytes(native.palette.data(), native.palette.size());
        // One level: all the pixels behind their byte count.
        writer.UInt32(static_cast<uint32_t>(native.pixels.size()));
    } else {
        writer.UInt32(static_cast<uint32_t>(native.pixels.size()));
        writer.Bytes(native.palette.data(), native.palette.size());
    }
    writer.Bytes(native.pixels.data(), native.pixels.size());
    writer.End();
    // The extension is written even though it is empty, so the chunk keeps its usual shape.
    writer.Begin(rwID_EXTENSION);
    writer.End();
    writer.End();
}

void WriteNativeTexDictionary(ChunkWriter& writer, const std::vector<NativeTexture>& natives, uint32_t nCountBytes,
                              std::optional<uint32_t> count)
{
    // A given count replaces the real number in the header only; all the textures are still
    // written, so the two can differ on purpose.
    const uint32_t nCount = count.value_or(static_cast<uint32_t>(natives.size()));
    const uint8_t countBytes[4] = {static_cast<uint8_t>(nCount), static_cast<uint8_t>(nCount >> 8),
                                   static_cast<uint8_t>(nCount >> 16), static_cast<uint8_t>(nCount >> 24)};
    writer.Begin(rwID_TEXDICTIONARY);
    writer.Begin(rwID_STRUCT);
    // Writes the low bytes first and cuts off the rest: 300 in 2 bytes becomes 0x2C 0x01. More
    // than 4 bytes are never written.
    writer.Bytes(countBytes, std::min<size_t>(nCountBytes, sizeof(countBytes)));
    writer.End();
    for (const NativeTexture& native : natives)
        WriteNativeTexture(writer, native);
    writer.Begin(rwID_EXTENSION);
    writer.End();
    writer.End();
}

bool WriteTexDictionary(ChunkWriter& writer, const RwTexDictionary* pDict, const NativeTextureLayout& layout,
                        std::string& sError)
{
    // All textures are encoded before the first byte is written, so a failure leaves the writer
    // untouched and sError names the texture.
    std::vector<NativeTexture> natives(pDict->textures.size());
    for (size_t i = 0; i < natives.size(); ++i)
        if (!EncodeNativeTexture(pDict->textures[i], layout, natives[i], sError))
            return false;
    WriteNativeTexDictionary(writer, natives);
    return true;
}
