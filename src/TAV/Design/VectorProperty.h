#pragma once
// Vector property texts: three reals, written "%g  %g  %g" (two blanks between components).
#include "Kits/RenderWare/RwVector.h"

#include <span>

char* FormatVector(const RwV3d& vValue, std::span<char> buffer);
// The vector is set to 0, 0, 0 first; all three components must read.
bool ParseVector(const char* pText, RwV3d& rValue, const char** ppEnd);

// Three components in a row, each read by fnParse (text, float&, end); the vector is set to
// 0, 0, 0 first and the end is set only when all three read.
template <class FParse>
bool ParseVectorWith(const char* pText, RwV3d& rValue, const char** ppEnd, FParse fnParse)
{
    rValue = {0.0f, 0.0f, 0.0f};
    const char* pChar = pText;
    if (!fnParse(pChar, rValue.x, &pChar) || !fnParse(pChar, rValue.y, &pChar) || !fnParse(pChar, rValue.z, &pChar))
        return false;
    *ppEnd = pChar;
    return true;
}
