/*
 * Folds text into 30 bits: "ab" and "AB" under HASH_IGNORE_CASE both give 65 * 8 + 66 = 586.
 */
#include "TAV/Core/HashString.h"

uint32_t HashString(const char* pText, uint32_t nMask)
{
    uint32_t h = 0;
    for (const char* p = pText; *p != '\0'; ++p) {
        auto c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
        h = (h >> 28) + h * 8 + (c & nMask);
    }
    return h & 0x3FFFFFFF;
}
