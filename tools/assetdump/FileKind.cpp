#include "FileKind.h"

#include "ChunkNames.h"
#include "OggStreams.h"

#include "Kits/RenderWare/RwStream.h"
#include "Platform/Files/FileBytes.h"
#include "Platform/Textures/DdsFile.h"
#include "Platform/Textures/ImageFileHeader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

using EKind = FileKind::EKind;
using Platform::LittleEndian32;

bool HasAt(std::span<const uint8_t> file, size_t nOffset, std::string_view sMark)
{
    return file.size() >= nOffset + sMark.size() && std::memcmp(&file[nOffset], sMark.data(), sMark.size()) == 0;
}

bool HasExtension(std::string_view sPath, std::string_view sExtension)
{
    return sPath.size() >= sExtension.size() &&
           std::equal(sExtension.begin(), sExtension.end(), sPath.end() - static_cast<ptrdiff_t>(sExtension.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The container of a movie by the mark at its start; empty when none matches.
std::string MovieContainer(std::span<const uint8_t> file)
{
    using namespace std::string_view_literals;
    if (HasAt(file, 0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv))
        return "ASF (WMV)";
    if (HasAt(file, 0, "\x1A\x45\xDF\xA3"sv)) {
        // The document type follows in the EBML header, within its first bytes.
        const std::string_view sHead(reinterpret_cast<const char*>(file.data()), std::min<size_t>(file.size(), 64));
        return sHead.find("webm") != std::string_view::npos ? "WebM" : "Matroska";
    }
    if (HasAt(file, 4, "ftyp"))
        return HasAt(file, 8, "qt  ") ? "QuickTime" : HasAt(file, 8, "3g") ? "3GP" : "MP4";
    for (std::string_view sBox : {"moov"sv, "mdat"sv, "wide"sv, "free"sv, "skip"sv})
        if (HasAt(file, 4, sBox))
            return "QuickTime";
    if (HasAt(file, 0, "RIFF") && HasAt(file, 8, "AVI "))
        return "AVI";
    if (HasAt(file, 0, "FLV\x01"sv))
        return "FLV";
    if (HasAt(file, 0, "\0\0\x01\xBA"sv))
        return "MPEG program stream";
    if (HasAt(file, 0, "\0\0\x01\xB3"sv))
        return "MPEG video";
    if (file.size() > 2 * 188 && file[0] == 0x47 && file[188] == 0x47 && file[2 * 188] == 0x47)
        return "MPEG transport stream";
    if (HasAt(file, 0, "YUV4MPEG2"))
        return "YUV4MPEG";
    return {};
}

// A kit stream opens with the header of a chunk that the game's readers know, stamped by a
// version 3 library. Its length is not judged here: a cut stream is the kit reader's to report.
bool IsKitStream(std::span<const uint8_t> file)
{
    if (file.size() < rwCHUNKHEADERSIZE || ChunkName(LittleEndian32(file, 0)) == nullptr)
        return false;
    const uint32_t nVersion = RwLibraryStampVersion(LittleEndian32(file, 8));
    return nVersion >= 0x30000 && nVersion <= 0x3FFFF;
}

// Printable characters, tabs and line ends (UTF-8 included) in the first bytes.
bool IsText(std::span<const uint8_t> file)
{
    const auto first = file.first(std::min<size_t>(file.size(), 512));
    return std::ranges::all_of(first, [](uint8_t c) { return c >= 0x20 ? c != 0x7F : c == '\t' || c == '\n' || c == '\r'; });
}

FileKind OggKind(std::span<const uint8_t> file)
{
    const std::vector<OggStream> streams = ReadOggStreams(file);
    std::string sCodecs;
    bool bPictures = false;
    bool bVorbis = false;
    for (const OggStream& stream : streams) {
        sCodecs += (sCodecs.empty() ? "" : ", ") + stream.sCodec;
        bPictures = bPictures || stream.bPictures;
        bVorbis = bVorbis || stream.sCodec == "Vorbis";
    }
    if (bPictures)
        return {EKind::Movie, "Ogg (" + sCodecs + ")"};
    // A file whose streams do not read is the sound reader's to judge.
    const bool bOtherSound = std::ranges::any_of(streams, [](const OggStream& s) { return s.sCodec != "unknown"; });
    if (!bVorbis && bOtherSound)
        return {EKind::Other, "an Ogg file of " + sCodecs + "; the game's sounds are Ogg Vorbis"};
    return {EKind::OggVorbis, {}};
}

} // namespace

FileKind IdentifyFile(std::span<const uint8_t> file, std::string_view sPath)
{
    if (file.empty())
        return {EKind::Other, "it is empty"};
    if (Platform::IsDdsFile(file))
        return {EKind::Dds, {}};
    // The image reader's own tests of the marked image kinds.
    if (Platform::StartsAsPng(file))
        return {EKind::Png, {}};
    if (Platform::StartsAsJpeg(file))
        return {EKind::Jpeg, {}};
    if (Platform::StartsAsBmp(file))
        return {EKind::Bmp, {}};
    if (HasAt(file, 0, "OggS"))
        return OggKind(file);
    if (std::string sContainer = MovieContainer(file); !sContainer.empty())
        return {EKind::Movie, sContainer};
    if (HasExtension(sPath, ".curve"))
        return {EKind::CurveFile, {}};
    if (HasExtension(sPath, ".hsv3") || HasExtension(sPath, ".tcbf"))
        return {EKind::SplineFile, {}};
    if (IsKitStream(file))
        return {EKind::KitStream, {}};
    // With no mark of its own, a TGA is told by a header that holds together, or by its name: the
    // image reader then says what is wrong with it.
    if (Platform::IsTgaFile(file) || HasExtension(sPath, ".tga"))
        return {EKind::Tga, {}};
    if (IsText(file))
        return {EKind::Text, {}};
    return {EKind::Unknown, {}};
}
