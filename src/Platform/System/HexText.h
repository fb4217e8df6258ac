#pragma once
// A 32-bit value as messages show codes, masks and formats: "0x" and eight upper-case digits.
#include <cstdint>
#include <string>

namespace Platform {

std::string HexText(uint32_t nValue);

} // namespace Platform
