#pragma once
// The debug overlay's drawing service: lines, closed outlines, boxes, circles and ellipses in
// world space, through the kit's immediate mode, in the debug foreground colour. The camera
// being updated gives view and projection. The colours start white on black when the overlay
// opens and may be changed at any time; they take effect from the next shape (the debug
// character set keeps the colours it was created with).
#include "Kits/RenderWare/RwColor.h"
#include "Kits/RenderWare/RwMatrix.h"
#include "Kits/RenderWare/RwVector.h"

#include <cstdint>

class TAABB;

// Channels 0 .. 1, each times 255 and truncated to 8 bits.
void DebugSetTextColor(const RwRGBAReal* pColor);
void DebugSetTextBackgroundColor(const RwRGBAReal* pColor);
// The colours as they stand, for the overlay's character set.
RwRGBA DebugGetTextColor();
RwRGBA DebugGetTextBackgroundColor();
// White on black, as the overlay opens.
void DebugResetColors();

void DebugDrawLine(const RwV3d* pStart, const RwV3d* pEnd);
// A line from each point to the next and from the last back to the first.
void DebugDrawPolygon(const RwV3d* pPoints, uint32_t nCount);
// The twelve edges of the box.
void DebugDrawBox(const TAABB* pBox);
// 16 segments around the centre in the x-y plane of world space, or of the orientation's
// transposed rotation when one is given.
void DebugDrawCircle(const RwV3d* pCentre, float fRadius, const RwMatrix* pOrientation);
void DebugDrawEllipse(const RwV3d* pCentre, float fRadiusX, float fRadiusY, const RwMatrix* pOrientation);
