/*
 * Thin wrappers over the C string functions, plus bounded copying, appending and formatting and a
 * comparison that ignores ASCII case.
 */
#include "Kits/RenderWare/RwString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Other bytes go through unsigned char, so those above 127 sort after ASCII whether or not char is
// signed.
int FoldCase(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : static_cast<unsigned char>(c); }

} // namespace

int rwsprintf(char* pBuffer, size_t nSize, const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    int nLength = rwvsprintf(pBuffer, nSize, pFormat, args);
    va_end(args);
    return nLength;
}

int rwvsprintf(char* pBuffer, size_t nSize, const char* pFormat, va_list args)
{
    return std::vsnprintf(pBuffer, nSize, pFormat, args);
}

char* rwstrcpy(char* pDest, size_t nSize, const char* pSource)
{
    // Without this return, nSize - 1 below would wrap round to a huge limit. With nSize 4,
    // "texture" is stored as "tex".
    if (nSize == 0)
        return pDest;
    size_t nLength = std::min(std::strlen(pSource), nSize - 1);
    std::memmove(pDest, pSource, nLength);
    pDest[nLength] = '\0';
    return pDest;
}

char* rwstrcat(char* pDest, size_t nSize, const char* pSource)
{
    // strnlen answers nSize when the buffer holds no terminator; the buffer is then left as it is.
    size_t nUsed = strnlen(pDest, nSize);
    if (nUsed < nSize)
        rwstrcpy(pDest + nUsed, nSize - nUsed, pSource);
    return pDest;
}

size_t rwstrlen(const char* pText) { return std::strlen(pText); }

int rwstrcmp(const char* pA, const char* pB) { return std::strcmp(pA, pB); }

int rwstricmp(const char* pA, const char* pB)
{
    // Texts compared this way mostly match byte for byte: equal bytes need no folding.
    for (;; ++pA, ++pB) {
        if (*pA == *pB) {
            if (*pA == '\0')
                return 0;
            continue;
        }
        // Two different bytes with a difference of 0 are one letter in two cases, so neither is
        // the terminator and the loop may go on.
        int nDiff = FoldCase(*pA) - FoldCase(*pB);
        if (nDiff != 0)
            return nDiff;
    }
}

const char* rwstrchr(const char* pText, int c) { return std::strchr(pText, c); }

const char* rwstrrchr(const char* pText, int c) { return std::strrchr(pText, c); }
