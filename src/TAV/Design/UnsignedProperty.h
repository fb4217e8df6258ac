#pragma once
// Unsigned property texts: written "%u"; read in base 0, refusing negative numbers and values
// beyond 32 bits.
#include <cstdint>
#include <span>

char* FormatUnsigned(uint32_t nValue, std::span<char> buffer);
bool ParseUnsigned(const char* pText, uint32_t& rValue, const char** ppEnd);
