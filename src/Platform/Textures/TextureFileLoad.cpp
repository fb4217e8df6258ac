/*
 * Makes a device texture from a file in two stages. ReadTextureFile brings a DDS or picture file
 * to one common form, a DdsImage no larger than the device takes; CreateFromImage then settles
 * format and level count, creates the texture and has FillFace write its levels. The 2-D and cube
 * entry points differ only in the cube flag and the level count they pass. A refusal on the way
 * returns its result code at once, and the caller's info is written only on success.
 */
#include "Platform/Textures/TextureFileLoad.h"

#include "Platform/Device/DeviceReport.h"
#include "Platform/Device/TextureStore.h"
#include "Platform/Textures/DdsFile.h"
#include "Platform/Textures/ImageFile.h"
#include "Platform/Textures/ImageFileHeader.h"
#include "Platform/Textures/PixelFormats.h"
#include "Platform/Textures/TextureFileRead.h"
#include "Platform/Textures/TextureFit.h"

#include <cstring>
#include <string>
#include <vector>

namespace Platform {

namespace {

// The file as a DDS image, an image file turned into a one-level A8R8G8B8 one, fitted to the
// device; info tells what the file itself holds.
uint32_t ReadTextureFile(const char* pPath, DdsImage& image, TextureFileInfo& info)
{
    std::vector<uint8_t> contents;
    std::string sError;
    switch (ReadTextureFileBytes(pPath, contents, sError)) {
    case ETextureFileRead::Read: break;
    case ETextureFileRead::Unreadable:
        return DeviceRefuse(RESULT_FILE_NOT_FOUND, "cannot read the texture file %s", pPath);
    case ETextureFileRead::TooLarge: return DeviceRefuse(RESULT_INVALID_DATA, "%s: %s", pPath, sError.c_str());
    }
    // DDS is tried first; whatever is not DDS goes to the picture decoder below.
    if (IsDdsFile(contents)) {
        if (!ReadDdsFile(contents, image, sError))
            return DeviceRefuse(RESULT_INVALID_DATA, "%s: %s", pPath, sError.c_str());
        // Taken before the fitting, which may change the image's size, level count and format.
        info = {image.nWidth, image.nHeight, 1, image.nLevels, image.nFormat};
        FitDdsToDevice(pPath, image);
        return RESULT_OK;
    }
    DecodedImage decoded;
    const ImageFileHeader header = ReadImageFileHeader(contents);
    if (!DecodePictureForDevice(pPath, contents, header, decoded, sError)) {
        // The list of readable kinds is added only when the contents match none of them; for a
        // recognised but broken picture the decoder's message is enough.
        const bool bOfAKind = EvidentImageKind(header, contents) != EImageKind::Other;
        return DeviceRefuse(RESULT_INVALID_DATA,
                            bOfAKind ? "%s: %s" : "%s: %s (texture files are read as DDS, BMP, TGA, JPEG or PNG by their contents)",
                            pPath, sError.c_str());
    }
    // The decoded picture may already be scaled down, so the file's own size is asked for
    // separately.
    const TextureSize inFile = PictureSizeInFile(decoded);
    info = {inFile.nWidth, inFile.nHeight, 1, 1, TextureFormat::A8R8G8B8};
    image.nWidth = decoded.nWidth;
    image.nHeight = decoded.nHeight;
    image.nLevels = 1;
    image.nFaces = 1;
    image.nFormat = TextureFormat::A8R8G8B8;
    image.levels.emplace_back(TextureLevelSize(image.nFormat, image.nWidth, image.nHeight));
    EncodeTextureLevel(image.nFormat, decoded.rgba.data(), image.nWidth, image.nHeight, image.levels[0].data());
    return RESULT_OK;
}

// Fills every level of one face of the texture from the file's face: levels of the same format
// are copied, others converted, and levels beyond the file's are made by halving.
void FillFace(TextureStore& textures, uint32_t hTexture, const DdsImage& image, uint32_t nFace)
{
    // The level count and format are copied out of the store's record once, before the locking and
    // writing begin.
    const Texture& texture = *textures.Find(hTexture);
    const uint32_t nLevels = texture.nLevels;
    const uint32_t nFormat = texture.nFormat;
    std::vector<uint8_t> rgba;
    // With 3 levels in the file and 9 in the texture, levels 0 to 2 come from the file and 3 to 8
    // are each halved from the one before. Halving needs a level above, so the image must hold at
    // least one.
    for (uint32_t nLevel = 0; nLevel < nLevels; ++nLevel) {
        const uint32_t nWidth = LevelExtent(image.nWidth, nLevel);
        const uint32_t nHeight = LevelExtent(image.nHeight, nLevel);
        const bool bInFile = nLevel < image.nLevels;
        void* pData = nullptr;
        uint32_t nPitch = 0;
        // The writes below take no account of nPitch: they rely on the store's levels being packed
        // as the file's are.
        textures.LockLevel(hTexture, nFace, nLevel, pData, nPitch);
        auto* pBytes = static_cast<uint8_t*>(pData);
        const bool bCopied = bInFile && image.nFormat == nFormat;
        if (bCopied) {
            const std::vector<uint8_t>& level = image.Level(nFace, nLevel);
            std::memcpy(pBytes, level.data(), level.size());
        } else {
            if (bInFile) {
                rgba.resize(size_t{nWidth} * nHeight * 4);
                DecodeTextureLevel(image.nFormat, image.Level(nFace, nLevel).data(), nWidth, nHeight, rgba.data());
            } else {
                // Halves the uncompressed texels kept from the previous pass, not the encoded
                // level, so the loss of encoding does not add up down the chain.
                rgba = HalveTextureLevel(rgba, LevelExtent(image.nWidth, nLevel - 1), LevelExtent(image.nHeight, nLevel - 1));
            }
            EncodeTextureLevel(nFormat, rgba.data(), nWidth, nHeight, pBytes);
        }
        // rgba holds this level whenever the next one is to be made from it.
        if (bCopied && nLevel + 1 < nLevels && nLevel + 1 >= image.nLevels) {
            // A copied level never passed through rgba. The last one from the file is decoded
            // here, so that the next pass has something to halve; earlier copies skip that cost.
            rgba.resize(size_t{nWidth} * nHeight * 4);
            DecodeTextureLevel(nFormat, pBytes, nWidth, nHeight, rgba.data());
        }
        textures.UnlockLevel(hTexture);
    }
}

// Expects an image already fitted to the device. On failure no level has been filled, and the
// result is that of the check or of the store.
uint32_t CreateFromImage(TextureStore& textures, const char* pPath, const DdsImage& image, uint32_t nMipLevels,
                         uint32_t nFormat, bool bCube, uint32_t& hTexture)
{
    // FROM_FILE takes the format after fitting: a DDS that had to be rescaled gives an A8R8G8B8
    // texture, though info still names the file's format.
    const uint32_t nTextureFormat = nFormat == TextureFormat::FROM_FILE ? image.nFormat : nFormat;
    if (!IsColourFormat(nTextureFormat))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "%s: unsupported texture format 0x%08X", pPath,
                            static_cast<unsigned>(nTextureFormat));
    // A request for 0 levels or for more than the chain has becomes the full chain: where that is
    // 9, both 0 and 12 give 9, while 4 stays 4.
    const uint32_t nFullChain = FullChainLength(image.nWidth, image.nHeight);
    TextureDesc desc{image.nWidth, image.nHeight, nMipLevels == 0 || nMipLevels > nFullChain ? nFullChain : nMipLevels,
                     nTextureFormat, bCube};
    const uint32_t nResult = textures.Create(desc, hTexture);
    if (!Succeeded(nResult))
        return nResult;
    for (uint32_t nFace = 0; nFace < (bCube ? 6u : 1u); ++nFace)
        FillFace(textures, hTexture, image, nFace);
    return RESULT_OK;
}

uint32_t CreateFromFile(TextureStore& textures, const char* pPath, uint32_t nMipLevels, uint32_t nFormat, bool bCube,
                        TextureFileInfo& info, uint32_t& hTexture)
{
    // Set first, so that a refusal before the texture is created leaves no stale handle with the
    // caller.
    hTexture = INVALID_HANDLE;
    DdsImage image;
    TextureFileInfo fileInfo;
    uint32_t nResult = ReadTextureFile(pPath, image, fileInfo);
    if (!Succeeded(nResult))
        return nResult;
    // BMP, TGA, JPEG and PNG pictures always end here when a cube is asked for, since they are
    // given one face.
    if (bCube && image.nFaces != 6)
        return DeviceRefuse(RESULT_INVALID_DATA, "%s is no cube map", pPath);
    nResult = CreateFromImage(textures, pPath, image, nMipLevels, nFormat, bCube, hTexture);
    if (Succeeded(nResult))
        info = fileInfo;
    return nResult;
}

} // namespace

uint32_t CreateTextureFromFile(TextureStore& textures, const char* pPath, uint32_t nMipLevels, uint32_t nFormat,
                               TextureFileInfo& info, uint32_t& hTexture)
{
    return CreateFromFile(textures, pPath, nMipLevels, nFormat, false, info, hTexture);
}

uint32_t CreateCubeTextureFromFile(TextureStore& textures, const char* pPath, uint32_t nFormat,
                                   TextureFileInfo& info, uint32_t& hTexture)
{
    // The 0 asks for the full chain of levels.
    return CreateFromFile(textures, pPath, 0, nFormat, true, info, hTexture);
}

} // namespace Platform
