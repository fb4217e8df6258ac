/*
 * Creates images in memory and finds image files by name. Readers are registered by extension in
 * one global table and a global path names the folders; a lookup tries each folder with each
 * readable extension and hands the first existing file to that format's reader. The BMP reader has
 * the signature of such a callback: it loads the file, checks its kind, decodes it and moves the
 * pixels into a new image. Images are allocated with new, so whoever receives one must pass it to
 * RwImageDestroy.
 */
#include "Kits/RenderWare/RwImage.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwImagePath.h"
#include "Kits/RenderWare/RwString.h"
#include "Platform/Files/Drive.h"
#include "Platform/Textures/ImageFile.h"
#include "Platform/Textures/PixelFormats.h"
#include "Platform/Textures/TextureFileRead.h"
#include "Platform/Textures/TextureFit.h"

#include <algorithm>
#include <string>

namespace {

// The extension is held without its dot, which the search adds. A format may have a null reader,
// and the searches then pass over it.
struct ImageFormat {
    std::string sExtension;
    RwImageCallBackRead pReader;
    RwImageCallBackWrite pWriter;
};

// The order of registration is the order of search within a folder.
std::vector<ImageFormat> g_ImageFormats;
std::string g_sImagePath;

} // namespace

RwImage* RwImageCreate(int32_t nWidth, int32_t nHeight, int32_t nDepth)
{
    if (nWidth < 1 || nHeight < 1 || nDepth != 32 || nWidth > static_cast<int32_t>(Platform::MAX_TEXTURE_SIZE) ||
        nHeight > static_cast<int32_t>(Platform::MAX_TEXTURE_SIZE)) {
        RwDebugSendMessage(rwDEBUGERROR, "RwImageCreate", "unsupported image %d x %d x %d", nWidth, nHeight, nDepth);
        return nullptr;
    }
    // Rows are packed without padding: a width of 100 gives a stride of 400 bytes.
    auto* pImage = new RwImage{nWidth, nHeight, nDepth, nWidth * 4, {}};
    // The new bytes are zero, so a fresh image is transparent black.
    pImage->pixels.resize(static_cast<size_t>(pImage->stride) * static_cast<size_t>(nHeight));
    return pImage;
}

bool RwImageDestroy(RwImage* pImage)
{
    // Null is accepted, as delete ignores it.
    delete pImage;
    return true;
}

bool RwImageRegisterImageFormat(const char* pExtension, RwImageCallBackRead pReader, RwImageCallBackWrite pWriter)
{
    if (pExtension == nullptr || *pExtension == 0) {
        RwDebugSendMessage(rwDEBUGERROR, "RwImageRegisterImageFormat", "no extension");
        return false;
    }
    // Registering an extension again swaps the callbacks in place, so the format keeps its
    // position in the search order.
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

// Null can also mean that the extension is registered but has no reader.
RwImageCallBackRead RwImageFindFileFormatReader(const char* pExtension)
{
    for (const ImageFormat& format : g_ImageFormats)
        if (rwstricmp(format.sExtension.c_str(), pExtension) == 0)
            return format.pReader;
    return nullptr;
}

const char* RwImageSetPath(const char* pPath)
{
    // Null clears the path. The pointer handed back looks into the global string, so it holds only
    // until the path is next set.
    g_sImagePath = pPath != nullptr ? pPath : "";
    return g_sImagePath.c_str();
}

const char* RwImageGetPath() { return g_sImagePath.c_str(); }

namespace {

// The image path's folders in their order, each ending in a separator; one empty folder (the name
// alone) when the path is empty.
std::vector<std::string> ImagePathFolders()
{
    std::vector<std::string> folders;
    size_t nStart = 0;
    do {
        // Without a further ';' find answers npos, which min turns into the end of the path. The
        // path "a;b" thus gives the folders "a\" and "b\".
        const size_t nEnd = std::min(g_sImagePath.find(';', nStart), g_sImagePath.size());
        std::string sFolder = g_sImagePath.substr(nStart, nEnd - nStart);
        if (!sFolder.empty() && sFolder.back() != '\\' && sFolder.back() != '/')
            sFolder += '\\';
        folders.push_back(std::move(sFolder));
        // Steps over the ';'. After the last folder the start lies past the end and the loop
        // stops; "a;" still yields a second, empty folder, because its start 2 equals the size.
        nStart = nEnd + 1;
    } while (nStart <= g_sImagePath.size());
    return folders;
}

// The first image file of the name along the path, and its format; NULL when none exists.
const ImageFormat* FindAlongPath(const char* pName, std::string& sFile)
{
    // Folders form the outer loop, so an earlier folder wins over an earlier format. When nothing
    // is found, sFile holds the last name tried, so it means something only with a non-null
    // result. The pointer returned looks into the table and may dangle once another format is
    // added.
    for (const std::string& sFolder : ImagePathFolders())
        for (const ImageFormat& format : g_ImageFormats) {
            sFile = sFolder + pName + "." + format.sExtension;
            if (format.pReader != nullptr && Platform::DriveFileExists(sFile.c_str()))
                return &format;
        }
    return nullptr;
}

} // namespace

RwImage* _rwImageReadAlongPath(const char* pName)
{
    std::string sFile;
    const ImageFormat* pFormat = FindAlongPath(pName, sFile);
    return pFormat != nullptr ? pFormat->pReader(sFile.c_str()) : nullptr;
}

bool _rwImageExistsAlongPath(const char* pName)
{
    std::string sFile;
    return FindAlongPath(pName, sFile) != nullptr;
}

std::string _rwImageSearchText(const char* pName)
{
    std::string sText;
    for (const ImageFormat& format : g_ImageFormats)
        if (format.pReader != nullptr)
            sText += (sText.empty() ? "" : " or ") + std::string(pName) + "." + format.sExtension;
    if (sText.empty())
        return "no image format is registered";
    const std::vector<std::string> folders = ImagePathFolders();
    for (size_t i = 0; i < folders.size(); ++i)
        if (!folders[i].empty())
            sText += (i == 0 ? " in " : " or ") + folders[i];
    return sText;
}

bool _rwImageReadFile(const char* pCaller, const char* pPath, std::vector<uint8_t>& contents)
{
    std::string sError;
    switch (Platform::ReadTextureFileBytes(pPath, contents, sError)) {
    case Platform::ETextureFileRead::Read: return true;
    case Platform::ETextureFileRead::Unreadable:
        RwDebugSendMessage(rwDEBUGERROR, pCaller, "cannot read %s", pPath);
        return false;
    case Platform::ETextureFileRead::TooLarge:
        RwDebugSendMessage(rwDEBUGERROR, pCaller, "%s: %s", pPath, sError.c_str());
        return false;
    }
    // Any result other than the three above counts as a failure, without a message.
    return false;
}

RwImage* RtBMPImageRead(const char* pImageName)
{
    std::vector<uint8_t> contents;
    if (!_rwImageReadFile("RtBMPImageRead", pImageName, contents))
        return nullptr;
    const Platform::ImageFileHeader header = Platform::ReadImageFileHeader(contents);
    const Platform::EImageKind eEvident = Platform::EvidentImageKind(header, contents);
    // A file that is evidently another kind of image is reported by that kind's name. Bmp and
    // Other go on to the next test, which also stops a file that looks like a BMP but whose header
    // was not read as one.
    if (eEvident != Platform::EImageKind::Bmp && eEvident != Platform::EImageKind::Other) {
        RwDebugSendMessage(rwDEBUGERROR, "RtBMPImageRead", "%s is a %s image, not a BMP", pImageName,
                           Platform::ImageKindName(eEvident));
        return nullptr;
    }
    if (header.eKind != Platform::EImageKind::Bmp) {
        RwDebugSendMessage(rwDEBUGERROR, "RtBMPImageRead", "%s is no BMP file, or a cut one", pImageName);
        return nullptr;
    }
    Platform::DecodedImage decoded;
    std::string sError;
    if (!Platform::DecodePictureForDevice(pImageName, contents, header, decoded, sError)) {
        RwDebugSendMessage(rwDEBUGERROR, "RtBMPImageRead", "%s: %s", pImageName, sError.c_str());
        return nullptr;
    }
    // Creation can still refuse the decoded size; it then gives its own message and the null is
    // passed on.
    RwImage* pImage =
        RwImageCreate(static_cast<int32_t>(decoded.nWidth), static_cast<int32_t>(decoded.nHeight), 32);
    // The decoded buffer replaces the zeroed one, so it must hold width * height * 4 bytes to
    // agree with the stride.
    if (pImage != nullptr)
        pImage->pixels = std::move(decoded.rgba);
    return pImage;
}
