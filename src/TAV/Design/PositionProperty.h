#pragma once
// Position property texts: three metric lengths in metres, each "%g%s", separated by one blank
// ("1.5m 2cm 0um").
#include "Kits/RenderWare/RwVector.h"

#include <span>

char* FormatPosition(const RwV3d& vValue, std::span<char> buffer);
// The position is set to 0, 0, 0 first; all three lengths must read.
bool ParsePosition(const char* pText, RwV3d& rValue, const char** ppEnd);
