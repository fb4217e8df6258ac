#pragma once
// Writes texture dictionaries: each texture's image stored as the console's native texture in
// one of the uncompressed pixel formats that the dictionary reader decodes, laid out linearly or
// in the swizzled order, one mip level, with the texture's name, mask, filter mode and addressing.
// The writer's version chooses the raster block: at 0x34000 and below the old one, whose levels
// carry their own byte counts.
#include "ChunkWriter.h"

#include "Kits/RenderWare/RwTexDictionary.h"

#include <optional>
#include <string>
#include <vector>

// The pixel formats of the raster format (its bits 8 to 11) that have a console layout.
enum class NativePixelFormat : uint32_t {
    A1R5G5B5 = 1,
    R5G6B5 = 2,
    A4R4G4B4 = 3,
    L8 = 4,
    A8R8G8B8 = 5,
    X8R8G8B8 = 6,
    X1R5G5B5 = 10,
};

struct NativeTextureLayout {
    NativePixelFormat eFormat = NativePixelFormat::A8R8G8B8;
    bool bSwizzled = false; // the swizzled order needs sizes that are powers of two
};

// A native texture chunk's fields as they lie in the file; tests set any of them.
struct NativeTexture {
    uint32_t nPlatform = 5;
    uint32_t nFilterAddressing = 0;
    std::string sName;
    std::string sMask;
    uint32_t nRasterFormat = 0;
    uint16_t nAlpha = 0;
    uint16_t nCube = 0;
    uint16_t nWidth = 0;
    uint16_t nHeight = 0;
    uint8_t nDepth = 32;
    uint8_t nLevels = 1;
    uint8_t nRasterType = 0; // 0 linear, otherwise swizzled
    uint8_t nCompression = 0;
    std::vector<uint8_t> palette;
    std::vector<uint8_t> pixels; // all levels, one after another
};

// The texture's image in the layout. False, with the reason, when the texture has no image or its
// size does not fit the layout.
bool EncodeNativeTexture(const RwTexture* pTexture, const NativeTextureLayout& layout, NativeTexture& native,
                         std::string& sError);
void WriteNativeTexture(ChunkWriter& writer, const NativeTexture& native);
// A dictionary chunk of the native textures as they are. Its struct holds their count in
// nCountBytes (4, or 2 as older streams have it); tests and fuzz seeds may give a count that the
// textures do not match.
void WriteNativeTexDictionary(ChunkWriter& writer, const std::vector<NativeTexture>& natives,
                              uint32_t nCountBytes = 4, std::optional<uint32_t> count = std::nullopt);
// A dictionary chunk with every texture of the dictionary in the layout; false, with the reason,
// when one does not encode.
bool WriteTexDictionary(ChunkWriter& writer, const RwTexDictionary* pDict, const NativeTextureLayout& layout,
                        std::string& sError);
