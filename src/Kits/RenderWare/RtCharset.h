#pragma once
// The kit's character sets: its own font (RtCharsetFont.h) in a foreground colour on a background
// colour, printed onto the back buffer at pixel positions. Each character fills one cell, the
// glyph and a blank column and row after it, with the two colours, blended over what is there by
// their alpha. Printing leaves the caller's render states, texture and shaders as they were.
//
// The module is opened before the first set is created and closed after the last is destroyed;
// sets are created and printed while the engine runs, and destroyed before it closes.
#include "Kits/RenderWare/RwColor.h"

#include <cstdint>

struct RtCharset;

struct RtCharsetDesc {
    int32_t width;  // of a cell, in pixels
    int32_t height; // of a cell: the line spacing
};

void RtCharsetOpen();
void RtCharsetClose();

// NULL, with the kit's reason, when the module is closed, a colour is missing or the engine has
// no device.
RtCharset* RtCharsetCreate(const RwRGBA* pForeground, const RwRGBA* pBackground);
bool RtCharsetDestroy(RtCharset* pCharset);
bool RtCharsetGetDesc(const RtCharset* pCharset, RtCharsetDesc* pDesc);

// The first character's cell has its top left corner at (nX, nY), each following one is one
// cell to the right. Characters outside the font print as blank cells.
bool RtCharsetPrint(RtCharset* pCharset, const char* pText, int32_t nX, int32_t nY);
