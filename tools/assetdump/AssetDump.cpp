/*
 * Takes one host file from path to printed dump. Whatever cannot be read to an end as a plain file
 * is refused before it is opened; the rest is loaded whole, identified from its bytes and path,
 * and handed to the dumper of its kind. Some dumpers get the loaded bytes, while the curve, spline
 * and sound ones get just the path. The dumper's result is returned as it is, and the refusals
 * made here print one line on pErrors and return 1.
 */
#include "AssetDump.h"

#include "CurveDump.h"
#include "DdsDump.h"
#include "FileKind.h"
#include "ImageDump.h"
#include "KitStreamDump.h"
#include "MovieDump.h"
#include "SoundDump.h"

#include "Platform/Files/FileType.h"
#include "Platform/Textures/PixelFormats.h"
#include "Platform/Textures/TextureFileRead.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The game reads no texture file larger than its limit, whatever the file holds.
bool IsTooLargeATexture(FileKind::EKind eKind, const char* pPath, uint64_t nFileSize, std::FILE* pErrors)
{
    using EKind = FileKind::EKind;
    const bool bTexture = eKind == EKind::Dds || eKind == EKind::Png || eKind == EKind::Jpeg || eKind == EKind::Bmp ||
                          eKind == EKind::Tga;
    if (!bTexture || nFileSize <= Platform::MAX_TEXTURE_FILE_SIZE)
        return false;
    std::fprintf(pErrors, "%s: %s\n", pPath, Platform::TextureFileTooLarge(nFileSize).c_str());
    return true;
}

// Fits dumpers that return true on success and leave their message in a string to the 0 or 1 that
// DumpAsset returns.
int DumpRecords(bool (*pDump)(const char*, std::FILE*, std::string&), const char* pPath, std::FILE* pOut,
                std::FILE* pErrors)
{
    std::string sError;
    if (pDump(pPath, pOut, sError))
        return 0;
    std::fprintf(pErrors, "%s: %s\n", pPath, sError.c_str());
    return 1;
}

} // namespace

int DumpAsset(const char* pPath, std::FILE* pOut, std::FILE* pErrors)
{
    // A folder opens as a file on Linux, and reading it throws: refuse it before.
    std::error_code error;
    // With an error code the query does not throw: a path that cannot be examined counts as no
    // folder and goes on to the checks below.
    if (std::filesystem::is_directory(pPath, error)) {
        std::fprintf(pErrors, "%s: is a folder, not a file\n", pPath);
        return 1;
    }
    // A FIFO would wait for its writer for ever and a device read without end: refused as the game
    // refuses them.
    if (const std::string sNotAFile = Platform::NotARegularFile(pPath); !sNotAFile.empty()) {
        std::fprintf(pErrors, "%s: %s\n", pPath, sNotAFile.c_str());
        return 1;
    }
    std::ifstream file(pPath, std::ios::binary);
    if (!file) {
        std::fprintf(pErrors, "%s: cannot open the file\n", pPath);
        return 1;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    using EKind = FileKind::EKind;
    const FileKind kind = IdentifyFile(data, pPath);
    // Comes after identification because the limit holds for texture kinds alone; a larger sound
    // or movie passes.
    if (IsTooLargeATexture(kind.eKind, pPath, data.size(), pErrors))
        return 1;
    switch (kind.eKind) {
    case EKind::KitStream: return DumpKitStream(pPath, data, pOut, pErrors);
    case EKind::CurveFile: return DumpRecords(DumpCurveFile, pPath, pOut, pErrors);
    case EKind::SplineFile: return DumpRecords(DumpSplineFile, pPath, pOut, pErrors);
    case EKind::Dds: return DumpDds(pPath, data, pOut, pErrors);
    case EKind::Png: return DumpImage(pPath, data, EImageFormat::PNG, pOut, pErrors);
    case EKind::Jpeg: return DumpImage(pPath, data, EImageFormat::JPEG, pOut, pErrors);
    case EKind::Bmp: return DumpImage(pPath, data, EImageFormat::BMP, pOut, pErrors);
    case EKind::Tga: return DumpImage(pPath, data, EImageFormat::TGA, pOut, pErrors);
    case EKind::OggVorbis: return DumpSound(pPath, pOut, pErrors);
    // Unidentified contents go to the movie dumper too, with sWhat handed on as their description.
    case EKind::Movie:
    case EKind::Unknown: return DumpMovie(pPath, data, kind.sWhat, pOut, pErrors);
    case EKind::Text:
        std::fprintf(pErrors, "%s: a text file; assetdump reads the game's binary files, and tavpkg its packages\n",
                     pPath);
        return 1;
    // Leaves the switch for the refusal below, which names what was found.
    case EKind::Other: break;
    }
    std::fprintf(pErrors, "%s: not a file the game reads (%s)\n", pPath, kind.sWhat.c_str());
    return 1;
}
