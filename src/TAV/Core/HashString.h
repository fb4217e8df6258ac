#pragma once
// The framework's string hash. Each character, taken as a signed byte, is masked before it is
// mixed in; the mask 0xFFFFFFDF clears the case bit, so letters hash alike in either case.
#include <cstdint>

constexpr uint32_t HASH_IGNORE_CASE = 0xFFFFFFDF;

uint32_t HashString(const char* pText, uint32_t nMask);
