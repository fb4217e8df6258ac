#pragma once
// Colour property texts: red, green, blue and alpha in percent, written "%g%% %g%% %g%% %g%%".
// Read: three or four reals, each followed by any blanks and '%' signs; alpha is 100% when it
// is missing.
#include "Kits/RenderWare/RwColor.h"

#include <span>

char* FormatColor(const RwRGBAReal& color, std::span<char> buffer);
bool ParseColor(const char* pText, RwRGBAReal& rColor, const char** ppEnd);
