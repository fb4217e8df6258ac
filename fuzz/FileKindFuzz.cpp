// What assetdump reads of any file before a reader of the game does: the kind told by its
// contents (with and without the name of a TGA, which lets a header that does not hold together
// through), the description of each image format's header, and the streams of an Ogg file.
#include "FileKind.h"
#include "ImageHeader.h"
#include "OggStreams.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::span<const uint8_t> file(pData, nSize);
    IdentifyFile(file, "fuzz");
    IdentifyFile(file, "fuzz.tga");
    for (EImageFormat eFormat : {EImageFormat::PNG, EImageFormat::JPEG, EImageFormat::BMP, EImageFormat::TGA})
        DescribeImageHeader(file, eFormat);
    ReadOggStreams(file);
    return 0;
}
