/*
 * Turns a DDS file into a kit texture in one pass: the bytes are read, parsed, fitted to the
 * device, decoded into a 32-bit image and wrapped in a texture that then gets its names. A failed
 * read, parse or creation ends the pass with NULL.
 */
#include "Kits/RenderWare/RwXboxDDSTexture.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwImage.h"
#include "Kits/RenderWare/RwTexture.h"
#include "Platform/Textures/DdsFile.h"
#include "Platform/Textures/PixelFormats.h"
#include "Platform/Textures/TextureFit.h"

#include <string>
#include <vector>

namespace {

// The file's name without folder and extension.
std::string TextureName(const std::string& sPath)
{
    // The folder goes first, so that a dot in a folder name is not taken for the extension. Only
    // the last dot cuts: "tex\wall.v2.dds" gives "wall.v2".
    const size_t nSlash = sPath.find_last_of("\\/");
    std::string sName = nSlash == std::string::npos ? sPath : sPath.substr(nSlash + 1);
    const size_t nDot = sName.rfind('.');
    return nDot == std::string::npos ? sName : sName.substr(0, nDot);
}

} // namespace

RwTexture* RwXboxDDSTextureRead(const char* pPath, const char* pMask)
{
    if (pPath == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RwXboxDDSTextureRead", "cannot read (null)");
        return nullptr;
    }
    std::vector<uint8_t> contents;
    if (!_rwImageReadFile("RwXboxDDSTextureRead", pPath, contents))
        return nullptr;
    Platform::DdsImage dds;
    std::string sError;
    if (!Platform::ReadDdsFile(contents, dds, sError)) {
        RwDebugSendMessage(rwDEBUGERROR, "RwXboxDDSTextureRead", "%s: %s", pPath, sError.c_str());
        return nullptr;
    }
    // This must come before the image is made: it may change the width and height that size both
    // the image and the decoding.
    Platform::FitDdsToDevice(pPath, dds);
    RwImage* pImage = RwImageCreate(static_cast<int32_t>(dds.nWidth), static_cast<int32_t>(dds.nHeight), 32);
    if (pImage == nullptr)
        return nullptr;
    Platform::DecodeTextureLevel(dds.nFormat, dds.Level(0, 0).data(), dds.nWidth, dds.nHeight, pImage->pixels.data());
    RwTexture* pTexture = RwTextureCreate(pImage);
    if (pTexture == nullptr)
        return nullptr;
    RwTextureSetName(pTexture, TextureName(pPath).c_str());
    RwTextureSetMaskName(pTexture, pMask != nullptr ? pMask : "");
    return pTexture;
}
