/*
 * Tells a data file's kind from its first bytes: fixed signatures first, then image headers,
 * package text and last a RenderWare chunk header. The result is compared with the kind a property
 * takes, and a mismatch can be put into words for a message.
 */
#include "TAV/Core/DataFileKind.h"

#include "Kits/RenderWare/RwStream.h"
#include "Platform/Files/FileBytes.h"
#include "Platform/Textures/BmpHeader.h"
#include "Platform/Textures/DdsFile.h"
#include "Platform/Textures/JpegFrame.h"
#include "Platform/Textures/PngHeader.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

bool StartsWithBytes(std::span<const uint8_t> head, std::string_view sBytes)
{
    // The size test comes first, so a short head is never read past its end. The cast matters
    // where char is signed: there 0x8E would be negative and never equal the byte.
    return head.size() >= sBytes.size() &&
           std::equal(sBytes.begin(), sBytes.end(), head.begin(), [](char c, uint8_t b) { return static_cast<uint8_t>(c) == b; });
}

// The type of the RenderWare chunk the file starts with, when its header carries a library
// stamp of a version the kit reads; 0 otherwise.
uint32_t FindRenderWareChunk(std::span<const uint8_t> head)
{
    if (head.size() < rwCHUNKHEADERSIZE)
        return 0;
    // The type is read at offset 0 and the stamp at offset 8. Without the version test, any file
    // whose first four bytes happen to equal a chunk type would pass as RenderWare.
    const uint32_t nVersion = RwLibraryStampVersion(Platform::LittleEndian32(head, 8));
    return nVersion >= rwLIBRARYBASEVERSION && nVersion <= rwLIBRARYCURRENTVERSION ? Platform::LittleEndian32(head, 0) : 0;
}

bool IsPackage(std::span<const uint8_t> head)
{
    // Skips a UTF-8 byte order mark, which would otherwise keep both prefixes from matching.
    if (StartsWithBytes(head, "\xEF\xBB\xBF"))
        head = head.subspan(3);
    return StartsWithBytes(head, "<?xml") || StartsWithBytes(head, "<tav");
}

} // namespace

EDataFileKind RecogniseDataFile(std::span<const uint8_t> head)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps embedded NULs: as a plain C string this signature would end after 4
    // bytes, and the movie's after 10.
    if (StartsWithBytes(head, "OggS\0"sv))
        return EDataFileKind::SOUND;
    if (StartsWithBytes(head, "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv))
        return EDataFileKind::MOVIE;
    // The image reader's own tests of the image kinds that mark their files.
    if (Platform::IsDdsFile(head) || Platform::StartsAsPng(head) || Platform::StartsAsJpeg(head) || Platform::StartsAsBmp(head))
        return EDataFileKind::TEXTURE;
    if (IsPackage(head))
        return EDataFileKind::PACKAGE;
    switch (FindRenderWareChunk(head)) {
    case rwID_CLUMP:
        return EDataFileKind::MODEL;
    case rwID_ANIMANIMATION:
        return EDataFileKind::ANIMATION;
    default:
        return EDataFileKind::ANY;
    }
}

EDataFileKind FindOtherDataFileKind(EDataFileKind eTaken, std::span<const uint8_t> head)
{
    const EDataFileKind eFound = RecogniseDataFile(head);
    // With MODEL taken, an Ogg head gives SOUND, while an unrecognised head gives ANY, so no
    // mismatch is told.
    return eTaken == EDataFileKind::ANY || eFound == eTaken ? EDataFileKind::ANY : eFound;
}

const char* DescribeDataFileKind(EDataFileKind eKind)
{
    // Indexed by the enum's value, so the order must follow EDataFileKind.
    static constexpr std::array<const char*, 9> s_aWords = {"a file",  "a sound", "a movie", "a texture", "a model",
                                                            "an animation", "a level", "a curve", "a package"};
    return s_aWords[static_cast<size_t>(eKind)];
}
