#include "Kits/RenderWare/RwImage.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwString.h"
#include "Platform/Files/Drive.h"
#include "Platform/Textures/ImageFile.h"

#include <algorithm>
#include <string>

namespace {

struct ImageFormat {
    std::string sExtension;
    RwImageCallBackRead pReader;
    RwImageCallBackWrite pWriter;
};

std::vector<ImageFormat> g_ImageFormats;
std::string g_sImagePath;

// Image files larger than this are not read.
constexpr size_t MAX_IMAGE_FILE_SIZE = 64 << 20;

uint32_t ReadU16(const std::vector<uint8_t>& bytes, size_t nOffset) { return bytes[nOffset] | bytes[nOffset + 1] << 8; }

uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t nOffset)
{
    return ReadU16(bytes, nOffset) | ReadU16(bytes, nOffset + 2) << 16;
}

// A BMP file that starts as one, is no larger than an image may be and, when its pixels are
// stored as they are (plainly or under bit masks), holds all of them (the decoder would read
// missing pixels as black). The oldest header (12 bytes) has 16-bit sizes and no compression;
// the later ones 32-bit sizes, a negative height for rows stored top first, and a compression.
bool IsWholeBmp(const std::vector<uint8_t>& contents)
{
    constexpr size_t FILE_HEADER_SIZE = 14;
    constexpr uint32_t OLDEST_HEADER_SIZE = 12;
    constexpr uint32_t INFO_HEADER_SIZE = 40;
    constexpr uint32_t NO_COMPRESSION = 0;
    constexpr uint32_t BIT_MASKS = 3;
    if (contents.size() < FILE_HEADER_SIZE + OLDEST_HEADER_SIZE || contents[0] != 'B' || contents[1] != 'M')
        return false;
    const bool bOldest = ReadU32(contents, FILE_HEADER_SIZE) == OLDEST_HEADER_SIZE;
    if (!bOldest && contents.size() < FILE_HEADER_SIZE + INFO_HEADER_SIZE)
        return false;
    const uint32_t nCompression = bOldest ? NO_COMPRESSION : ReadU32(contents, 30);
    if (nCompression != NO_COMPRESSION && nCompression != BIT_MASKS)
        return true;
    const uint64_t nPixelOffset = ReadU32(contents, 10);
    const uint64_t nWidth = bOldest ? ReadU16(contents, 18) : ReadU32(contents, 18);
    const int32_t nHeight = bOldest ? static_cast<int32_t>(ReadU16(contents, 20)) : static_cast<int32_t>(ReadU32(contents, 22));
    const uint64_t nBitsPerPixel = ReadU16(contents, bOldest ? 24 : 28);
    const uint64_t nRowBytes = (nWidth * nBitsPerPixel + 31) / 32 * 4;
    const uint64_t nRows = nHeight < 0 ? 0 - static_cast<int64_t>(nHeight) : nHeight;
    if (nWidth > Platform::MAX_IMAGE_SIZE || nRows > Platform::MAX_IMAGE_SIZE)
        return false;
    return nPixelOffset + nRowBytes * nRows <= contents.size();
}

} // namespace

RwImage* RwImageCreate(int32_t nWidth, int32_t nHeight, int32_t nDepth)
{
    if (nWidth < 1 || nHeight < 1 || nDepth != 32 || nWidth > static_cast<int32_t>(Platform::MAX_IMAGE_SIZE) ||
        nHeight > static_cast<int32_t>(Platform::MAX_IMAGE_SIZE)) {
        RwDebugSendMessage(rwDEBUGERROR, "RwImageCreate", "unsupported image %d x %d x %d", nWidth, nHeight, nDepth);
        return nullptr;
    }
    auto* pImage = new RwImage{nWidth, nHeight, nDepth, nWidth * 4, {}};
    pImage->pixels.resize(static_cast<size_t>(pImage->stride) * static_cast<size_t>(nHeight));
    return pImage;
}

bool RwImageDestroy(RwImage* pImage)
{
    delete pImage;
    return true;
}

bool RwImageRegisterImageFormat(const char* pExtension, RwImageCallBackRead pReader, RwImageCallBackWrite pWriter)
{
    if (pExtension == nullptr || *pExtension == 0) {
        RwDebugSendMessage(rwDEBUGERROR, "RwImageRegisterImageFormat", "no extension");
        return false;
    }
    for (ImageFormat& format : g_ImageFormats) {
        if (rwstricmp(format.sExtension.c_str(), pExtension) == 0) {
            format.pReader = pReader;
            format.pWriter = pWriter;
            return true;
        }
    }
    g_ImageFormats.push_back({pExtension, pReader, pWriter});
    return true;
}

RwImageCallBackRead RwImageFindFileFormatReader(const char* pExtension)
{
    for (const ImageFormat& format : g_ImageFormats)
        if (rwstricmp(format.sExtension.c_str(), pExtension) == 0)
            return format.pReader;
    return nullptr;
}

const char* RwImageSetPath(const char* pPath)
{
    g_sImagePath = pPath != nullptr ? pPath : "";
    return g_sImagePath.c_str();
}

const char* RwImageGetPath() { return g_sImagePath.c_str(); }

RwImage* _rwImageReadAlongPath(const char* pName)
{
    std::string sPath = g_sImagePath;
    size_t nStart = 0;
    do {
        const size_t nEnd = std::min(sPath.find(';', nStart), sPath.size());
        std::string sFolder = sPath.substr(nStart, nEnd - nStart);
        if (!sFolder.empty() && sFolder.back() != '\\' && sFolder.back() != '/')
            sFolder += '\\';
        for (const ImageFormat& format : g_ImageFormats) {
            const std::string sFile = sFolder + pName + "." + format.sExtension;
            if (format.pReader != nullptr && Platform::DriveFileExists(sFile.c_str()))
                return format.pReader(sFile.c_str());
        }
        nStart = nEnd + 1;
    } while (nStart <= sPath.size());
    return nullptr;
}

RwImage* RtBMPImageRead(const char* pImageName)
{
    std::vector<uint8_t> contents;
    if (!Platform::ReadDriveFile(pImageName, contents, MAX_IMAGE_FILE_SIZE)) {
        RwDebugSendMessage(rwDEBUGERROR, "RtBMPImageRead", "cannot read %s", pImageName);
        return nullptr;
    }
    if (!IsWholeBmp(contents)) {
        RwDebugSendMessage(rwDEBUGERROR, "RtBMPImageRead", "%s is no BMP file, or a cut one", pImageName);
        return nullptr;
    }
    Platform::DecodedImage decoded;
    std::string sError;
    if (!Platform::DecodeImageFile(contents, decoded, sError)) {
        RwDebugSendMessage(rwDEBUGERROR, "RtBMPImageRead", "%s: %s", pImageName, sError.c_str());
        return nullptr;
    }
    RwImage* pImage =
        RwImageCreate(static_cast<int32_t>(decoded.nWidth), static_cast<int32_t>(decoded.nHeight), 32);
    if (pImage != nullptr)
        pImage->pixels = std::move(decoded.rgba);
    return pImage;
}
