#pragma once
// A material's colour in the model, from its MTL values as the common modelling programs show
// them where the values alone are ambiguous:
// - "Kd" is the colour the texture is multiplied by. A material with "map_Kd" and no "Kd" shows its
//   texture as it is (white); one with neither is black, as the format's default.
// - "Kd 0 0 0" beside "map_Kd" is what Maya writes when the colour comes from the texture: read as
//   white, with a line saying so.
// - Opacity is "d"; without it, "Tr" is transparency (opacity 1 - Tr), except "Tr 1", which MeshLab
//   writes for an opaque material: read as opaque, with a line saying so.
#include "MaterialSource.h"

#include "Kits/RenderWare/RwColor.h"

#include <cstdint>
#include <string>
#include <vector>

// A channel from 0 to 1 (kept within) as a byte, rounded.
uint8_t ColourByte(float fValue);

// The colour and opacity; a line "FILE:LINE: text" joins the warnings for each guessed reading.
RwRGBA MaterialColour(const MaterialSource& source, std::vector<std::string>& warnings);
