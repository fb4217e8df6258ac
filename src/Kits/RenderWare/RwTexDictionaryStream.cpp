/*
 * Turns texture dictionaries stored in the console's layouts into RwTexture objects.
 * RwTexDictionaryStreamRead reads a count and hands each native chunk to
 * _rwXboxNativeTextureStreamRead, which reads the struct and then the plug-in data. For the
 * struct, ReadNativeStruct checks the header, reads palette and pixels in file order, decodes
 * level 0 to RGBA and fits it to the device; further mip levels are read but not decoded. One
 * failed texture makes the whole dictionary fail, and the textures read before it are released.
 */
#include "Kits/RenderWare/RwTexDictionaryStream.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwDxtDecode.h"
#include "Platform/Textures/ImageFile.h"
#include "Platform/Textures/PixelFormats.h"
#include "Platform/Textures/TextureFit.h"
#include "Kits/RenderWare/RwPluginStream.h"
#include "Kits/RenderWare/RwStream.h"
#include "Kits/RenderWare/RwXboxTexels.h"

#include <bit>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t CONSOLE_PLATFORM = 5;
// Files up to and including this version have a 16-byte raster block and a size before each level;
// later ones have a 20-byte block with one total size.
constexpr uint32_t OLD_RASTER_VERSION = 0x34000;
constexpr uint32_t FORMAT_PAL8 = 0x2000;
constexpr uint32_t FORMAT_PAL4 = 0x4000;

// Filled by a single 72-byte read, so the order and size of the fields are the file's layout. The
// names need not end in a zero within their 32 bytes.
struct NativeHeader {
    uint32_t nPlatform;
    uint32_t nFilterAddressing;
    char name[32];
    char mask[32];
};

// The raster block of newer files as it lies in them (the older one is read field by field).
struct RasterBlock {
    uint32_t nFormat = 0;
    uint16_t nAlpha = 0;
    uint16_t nCube = 0;
    uint16_t nWidth = 0;
    uint16_t nHeight = 0;
    uint8_t nDepth = 0;
    uint8_t nLevels = 0;
    uint8_t nRasterType = 0;
    uint8_t nCompression = 0;
    uint32_t nDataSize = 0;
};

// Newer blocks are read straight into the struct, so padding or an added field would break the
// match with the file.
static_assert(sizeof(RasterBlock) == 20);

// Keeps the old-version message to one per run, however many old textures are read.
bool g_bOldVersionNoted = false;

bool ReadRasterBlock(RwStream* pStream, uint32_t nVersion, RasterBlock& block)
{
    if (nVersion > OLD_RASTER_VERSION)
        return RwStreamRead(pStream, &block, 20) == 20;
    uint8_t bytes[16];
    if (RwStreamRead(pStream, bytes, sizeof(bytes)) != sizeof(bytes))
        return false;
    if (!g_bOldVersionNoted) {
        g_bOldVersionNoted = true;
        RwDebugSendMessage(rwDEBUGMESSAGE, "_rwXboxNativeTextureStreamRead",
                           "Reading a texture dictionary created with an old version of RenderWare Graphics.");
    }
    // Bytes 6 and 7 are not taken over, and this layout has no total data size, so nCube and
    // nDataSize keep their 0.
    std::memcpy(&block.nFormat, bytes, 4);
    std::memcpy(&block.nAlpha, bytes + 4, 2);
    std::memcpy(&block.nWidth, bytes + 8, 2);
    std::memcpy(&block.nHeight, bytes + 10, 2);
    block.nDepth = bytes[12];
    block.nLevels = bytes[13];
    block.nRasterType = bytes[14];
    block.nCompression = bytes[15];
    return true;
}

// Level 0 as R, G, B, A bytes; false when the pixels are fewer than it needs.
bool DecodeLevel0(const RasterBlock& block, const std::vector<uint8_t>& palette, const std::vector<uint8_t>& pixels,
                  Platform::DecodedImage& level0)
{
    const uint32_t nWidth = block.nWidth;
    const uint32_t nHeight = block.nHeight;
    // Bits 8 to 11 of the format select the texel layout: 0x0600 gives 6.
    const uint32_t nPixelFormat = (block.nFormat >> 8) & 0xF;
    level0.nWidth = nWidth;
    level0.nHeight = nHeight;
    if (block.nCompression != 0) {
        // The decoder is not told the buffer's length, so a short buffer has to be caught here.
        if (pixels.size() < _rwDxtLevelSize(block.nCompression, nWidth, nHeight))
            return false;
        level0.rgba.resize(size_t{nWidth} * nHeight * 4);
        _rwDxtDecode(block.nCompression, pixels.data(), nWidth, nHeight, level0.rgba.data());
        return true;
    }
    const bool bPalette = (block.nFormat & FORMAT_PAL8) != 0;
    const uint32_t nTextureFormat = _rwXboxPixelFormatTexture(nPixelFormat);
    // A palette raster has one index byte per texel, so 64 x 32 needs 2048 bytes. Bytes beyond
    // level 0 are allowed and ignored.
    const uint32_t nBytes = bPalette ? 1 : _rwXboxPixelFormatBytes(nPixelFormat);
    if (pixels.size() < static_cast<size_t>(nWidth) * nHeight * nBytes)
        return false;
    level0.rgba.resize(size_t{nWidth} * nHeight * 4);
    // A linear raster of texels decodes row by row, the format looked at once per row.
    if (block.nRasterType == 0 && !bPalette) {
        for (uint32_t y = 0; y < nHeight; ++y)
            Platform::DecodeTextureLevel(nTextureFormat, &pixels[size_t{y} * nWidth * nBytes], nWidth, 1,
                                         &level0.rgba[size_t{y} * nWidth * 4]);
        return true;
    }
    for (uint32_t y = 0; y < nHeight; ++y)
        for (uint32_t x = 0; x < nWidth; ++x) {
            // Only the source position depends on the raster type; the output is in row order
            // either way. An index byte picks a four-byte palette entry, so index 3 copies bytes
            // 12 to 15.
            const size_t nIndex =
                block.nRasterType != 0 ? _rwXboxSwizzledIndex(x, y, nWidth, nHeight) : size_t{y} * nWidth + x;
            uint8_t* pOut = &level0.rgba[(size_t{y} * nWidth + x) * 4];
            const uint8_t* pIn = &pixels[nIndex * nBytes];
            if (bPalette)
                std::memcpy(pOut, &palette[size_t{*pIn} * 4], 4);
            else
                Platform::DecodeTexel(nTextureFormat, pIn, pOut);
        }
    return true;
}

bool ReadPixels(RwStream* pStream, uint32_t nVersion, const RasterBlock& block, std::vector<uint8_t>& pixels)
{
    if (nVersion > OLD_RASTER_VERSION) {
        // The size comes from the file, so it is checked before it decides an allocation.
        if (!_rwStreamCountFits(pStream, block.nDataSize, 1, "texture data size"))
            return false;
        pixels.resize(block.nDataSize);
        return pixels.empty() || RwStreamRead(pStream, pixels.data(), block.nDataSize) == block.nDataSize;
    }
    // Each level follows its own four-byte size. Levels are appended in order, which puts level 0
    // at the start of the buffer, where DecodeLevel0 looks for it.
    for (uint32_t nLevel = 0; nLevel < block.nLevels; ++nLevel) {
        uint32_t nSize;
        if (RwStreamRead(pStream, &nSize, sizeof(nSize)) != sizeof(nSize) ||
            !_rwStreamCountFits(pStream, nSize, 1, "texture level size"))
            return false;
        const size_t nStart = pixels.size();
        pixels.resize(nStart + nSize);
        if (nSize > 0 && RwStreamRead(pStream, pixels.data() + nStart, nSize) != nSize)
            return false;
    }
    return true;
}

// Reads the struct chunk into a new texture with one reference, or answers null. The checks come
// before palette and pixels are read, because DecodeLevel0 relies on them: a known layout, sides
// above 0, and powers of two when swizzled.
RwTexture* ReadNativeStruct(RwStream* pStream)
{
    uint32_t nVersion;
    if (!RwStreamFindChunk(pStream, rwID_STRUCT, nullptr, &nVersion)) {
        _rwStreamReportBadData(pStream, "_rwXboxNativeTextureStreamRead", "no native texture struct");
        return nullptr;
    }
    RwStreamChunkScope chunk(pStream);
    NativeHeader header;
    RasterBlock block;
    if (RwStreamRead(pStream, &header, sizeof(header)) != sizeof(header) || !ReadRasterBlock(pStream, nVersion, block)) {
        _rwStreamReportBadData(pStream, "_rwXboxNativeTextureStreamRead", "a cut native texture");
        return nullptr;
    }
    if (header.nPlatform != CONSOLE_PLATFORM) {
        _rwStreamReportBadData(pStream, "_rwXboxNativeTextureStreamRead", "rwID_XBOX == nativeTexture.id: platform %u",
                               header.nPlatform);
        return nullptr;
    }
    if (block.nWidth == 0 || block.nHeight == 0) {
        _rwStreamReportBadData(pStream, "_rwXboxNativeTextureStreamRead", "texture \"%.32s\" of %u x %u has no pixels",
                               header.name, block.nWidth, block.nHeight);
        return nullptr;
    }
    // Texels in the swizzled order interleave the bits of x and y, which covers the raster only
    // when both sides are powers of two.
    if (block.nCompression == 0 && block.nRasterType != 0 && (!std::has_single_bit(block.nWidth) || !std::has_single_bit(block.nHeight))) {
        _rwStreamReportBadData(pStream, "_rwXboxNativeTextureStreamRead",
                               "texture \"%.32s\" of %u x %u is swizzled, which needs sides that are powers of two",
                               header.name, block.nWidth, block.nHeight);
        return nullptr;
    }
    const uint32_t nPixelFormat = (block.nFormat >> 8) & 0xF;
    // A 4 x 4 probe tells whether the compression is known: a size of 0 means it is not. Likewise
    // a texel size of 0 marks an unknown format, with which the length check in DecodeLevel0 would
    // pass even without pixels.
    const bool bKnownCompression = _rwDxtLevelSize(block.nCompression, 4, 4) != 0;
    if (block.nCube != 0 || (block.nCompression != 0 && !bKnownCompression) || (block.nFormat & FORMAT_PAL4) != 0 ||
        (block.nCompression == 0 && (block.nFormat & FORMAT_PAL8) == 0 && _rwXboxPixelFormatBytes(nPixelFormat) == 0)) {
        _rwStreamReportBadData(pStream, "_rwXboxNativeTextureStreamRead",
                               "texture \"%.32s\": format 0x%x, compression %u, cube %u is not read on this platform",
                               header.name, block.nFormat, block.nCompression, block.nCube);
        return nullptr;
    }
    std::vector<uint8_t> palette;
    // The palette of 256 four-byte entries lies before the pixels, so it has to be read first,
    // even when the pixels are compressed and make no use of it.
    if (block.nFormat & FORMAT_PAL8) {
        palette.resize(1024);
        if (RwStreamRead(pStream, palette.data(), 1024) != 1024)
            return nullptr;
    }
    std::vector<uint8_t> pixels;
    if (!ReadPixels(pStream, nVersion, block, pixels))
        return nullptr;
    Platform::DecodedImage level0;
    if (!DecodeLevel0(block, palette, pixels, level0)) {
        _rwStreamReportBadData(pStream, "_rwXboxNativeTextureStreamRead",
                               "texture \"%.32s\" of %u x %u holds %zu bytes of pixels", header.name, block.nWidth,
                               block.nHeight, pixels.size());
        return nullptr;
    }
    std::string sTexture = "\"";
    // The name gets its terminator only further down, so its length is bounded by the field here.
    sTexture.append(header.name, strnlen(header.name, 32)).append("\" in ").append(pStream->name);
    Platform::FitPictureToDevice(sTexture.c_str(), level0);
    // Fitting may have changed the picture's size, so the image takes its sides from level0 and
    // not from the raster block.
    RwImage* pImage = RwImageCreate(static_cast<int32_t>(level0.nWidth), static_cast<int32_t>(level0.nHeight), 32);
    if (pImage == nullptr)
        return nullptr;
    pImage->pixels = std::move(level0.rgba);
    RwTexture* pTexture = RwTextureCreate(pImage);
    // RwTextureCreate destroys the image when it fails, so only a finished texture is left to
    // release.
    if (pTexture == nullptr || !chunk.Leave()) {
        if (pTexture != nullptr)
            RwTextureDestroy(pTexture);
        return nullptr;
    }
    // RwTextureSetName measures the text up to its zero, so a name that fills all 32 bytes gives
    // up its last one to a terminator.
    header.name[31] = '\0';
    header.mask[31] = '\0';
    RwTextureSetName(pTexture, header.name);
    RwTextureSetMaskName(pTexture, header.mask);
    // Filter mode and both addressing modes lie in the low 16 bits; the rest is dropped.
    pTexture->filterAddressing = header.nFilterAddressing & 0xFFFF;
    return pTexture;
}

} // namespace

// Two chunk scopes nest here: this one is for the whole native chunk, the one in ReadNativeStruct
// for its struct, which is left before the plug-in data is read.
RwTexture* _rwXboxNativeTextureStreamRead(RwStream* pStream)
{
    RwStreamChunkScope chunk(pStream);
    RwTexture* pTexture = ReadNativeStruct(pStream);
    if (pTexture == nullptr)
        return nullptr;
    if (!_rwPluginRegistryReadDataChunks(_rwTextureGetPluginRegistry(), pStream, pTexture) || !chunk.Leave()) {
        RwTextureDestroy(pTexture);
        return nullptr;
    }
    return pTexture;
}

RwTexDictionary* RwTexDictionaryStreamRead(RwStream* pStream)
{
    RwStreamChunkScope chunk(pStream);
    uint32_t nCount = 0;
    if (!_rwStreamReadStruct(pStream, &nCount, sizeof(nCount), nullptr)) {
        _rwStreamReportBadData(pStream, "RwTexDictionaryStreamRead", "no texture dictionary struct");
        return nullptr;
    }
    // Each texture takes at least a chunk header, so a count too large for the stream is refused
    // before anything is created.
    if (!_rwStreamCountFits(pStream, nCount, rwCHUNKHEADERSIZE, "texture count"))
        return nullptr;
    RwTexDictionary* pDict = RwTexDictionaryCreate();
    for (uint32_t i = 0; i < nCount; ++i) {
        RwTexture* pTexture = nullptr;
        if (RwStreamFindChunk(pStream, rwID_TEXTURENATIVE, nullptr, nullptr))
            pTexture = _rwXboxNativeTextureStreamRead(pStream);
        else
            _rwStreamReportBadData(pStream, "RwTexDictionaryStreamRead", "no native texture %u of %u", i, nCount);
        // Destroying the dictionary also drops the textures added before this one.
        if (pTexture == nullptr) {
            RwTexDictionaryDestroy(pDict);
            return nullptr;
        }
        RwTexDictionaryAddTexture(pDict, pTexture);
        // The dictionary took its own reference (1 to 2); dropping the reader's (2 to 1) leaves
        // the dictionary as the owner.
        RwTextureDestroy(pTexture);
    }
    // The result is not looked at: a dictionary without an extension is accepted.
    RwStreamFindChunk(pStream, rwID_EXTENSION, nullptr, nullptr);
    if (!chunk.Leave()) {
        RwTexDictionaryDestroy(pDict);
        return nullptr;
    }
    return pDict;
}
