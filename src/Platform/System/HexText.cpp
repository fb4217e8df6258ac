/*
 * Formats a value at fixed width, 0x1F as "0x0000001F"; ten characters and the terminator fit the
 * 16-byte buffer.
 */
#include "Platform/System/HexText.h"

#include <cstdio>

namespace Platform {

std::string HexText(uint32_t nValue)
{
    char sText[16];
    std::snprintf(sText, sizeof(sText), "0x%08X", static_cast<unsigned>(nValue));
    return sText;
}

} // namespace Platform
