#pragma once
// Integer property texts: written "%d"; read in base 0 (decimal, "0x" hexadecimal, octal behind
// a sign), refusing values beyond 32 bits.
#include <cstdint>
#include <span>

char* FormatInteger(int32_t nValue, std::span<char> buffer);
bool ParseInteger(const char* pText, int32_t& rValue, const char** ppEnd);
