#pragma once
// The framework's colour: red, green, blue and alpha as intensities in 0..1, laid out exactly as
// the kit's RwRGBAReal, so that colours go to the kit's functions as they are.
#include "Kits/RenderWare/RwColor.h"

struct TColor : RwRGBAReal {
    TColor() = default; // components left unset
    constexpr TColor(float fRed, float fGreen, float fBlue, float fAlpha) : RwRGBAReal{fRed, fGreen, fBlue, fAlpha} {}

    RwRGBAReal& AsRwRGBAReal() { return *this; }
    const RwRGBAReal& AsRwRGBAReal() const { return *this; }
};
static_assert(sizeof(TColor) == sizeof(RwRGBAReal));
