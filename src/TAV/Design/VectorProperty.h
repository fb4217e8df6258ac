#pragma once
// Vector property texts: three reals, written "%g  %g  %g" (two blanks between components).
#include "Kits/RenderWare/RwVector.h"

#include <span>

char* FormatVector(const RwV3d& vValue, std::span<char> buffer);
// The vector is set to 0, 0, 0 first; all three components must read.
bool ParseVector(const char* pText, RwV3d& rValue, const char** ppEnd);
