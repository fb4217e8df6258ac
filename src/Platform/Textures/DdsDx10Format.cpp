/*
 * Words the refusal of a DDS file that carries a DX10 header; whichever text comes back, the file
 * is refused. RefuseDx10Header checks that the second header is whole, takes the format number
 * from its first word and has FormatText add a name from a fixed table.
 */
#include "Platform/Textures/DdsDx10Format.h"

#include <cstring>

namespace Platform {

namespace {

struct Dx10FormatName {
    uint32_t nFormat;
    const char* pName;
};

// The formats that texture tools write under a DX10 header.
constexpr Dx10FormatName DX10_FORMAT_NAMES[] = {
    {2, "R32G32B32A32_FLOAT"},  {10, "R16G16B16A16_FLOAT"},  {24, "R10G10B10A2_UNORM"},
    {28, "R8G8B8A8_UNORM"},     {29, "R8G8B8A8_UNORM_SRGB"}, {61, "R8_UNORM"},
    {71, "BC1_UNORM"},          {72, "BC1_UNORM_SRGB"},      {74, "BC2_UNORM"},
    {75, "BC2_UNORM_SRGB"},     {77, "BC3_UNORM"},           {78, "BC3_UNORM_SRGB"},
    {80, "BC4_UNORM"},          {81, "BC4_SNORM"},           {83, "BC5_UNORM"},
    {84, "BC5_SNORM"},          {85, "B5G6R5_UNORM"},        {86, "B5G5R5A1_UNORM"},
    {87, "B8G8R8A8_UNORM"},     {88, "B8G8R8X8_UNORM"},      {91, "B8G8R8A8_UNORM_SRGB"},
    {93, "B8G8R8X8_UNORM_SRGB"}, {95, "BC6H_UF16"},          {96, "BC6H_SF16"},
    {98, "BC7_UNORM"},          {99, "BC7_UNORM_SRGB"},
};

// A number outside the table is still reported, only without a name: 98 gives "format 98
// (BC7_UNORM)", 30 gives just "format 30".
std::string FormatText(uint32_t nFormat)
{
    std::string sText = "format " + std::to_string(nFormat);
    for (const Dx10FormatName& name : DX10_FORMAT_NAMES)
        if (name.nFormat == nFormat)
            return sText + " (" + name.pName + ")";
    return sText;
}

} // namespace

std::string RefuseDx10Header(std::span<const uint8_t> file, size_t nHeaderEnd)
{
    constexpr const char* OLDER_HEADER =
        ", which the game does not read: save it with the older header as DXT1, DXT3, DXT5 or uncompressed";
    if (file.size() < nHeaderEnd + DDS_DX10_HEADER_SIZE)
        return "the DDS file's DX10 header is cut";
    uint32_t nFormat = 0;
    // The size test above keeps this read inside the file; memcpy is used because the bytes need
    // not be aligned for a uint32_t.
    std::memcpy(&nFormat, file.data() + nHeaderEnd, sizeof(nFormat));
    return "the DDS file has a DX10 header, " + FormatText(nFormat) + OLDER_HEADER;
}

} // namespace Platform
