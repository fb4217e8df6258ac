#pragma once
// The DX10 extension of a DDS file: its pixel format's four-character code "DX10" says that a
// second header of 20 bytes follows the first, whose first word numbers the format in Direct3D
// 10's list. The game reads the older header's formats only; this names what such a file holds,
// so that its refusal says what to save it as instead.
#include <cstdint>
#include <span>
#include <string>

namespace Platform {

constexpr uint32_t DDS_DX10_HEADER_SIZE = 20;

// The refusal of a file whose first header ends at nHeaderEnd and says a DX10 header follows:
// the format's number and name, or that the second header is cut.
std::string RefuseDx10Header(std::span<const uint8_t> file, size_t nHeaderEnd);

} // namespace Platform
