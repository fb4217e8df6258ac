#pragma once
// A light in a stream: a struct of radius, colour, minus the cosine of the cone angle and a word
// whose low byte is the flags and bits 16 to 23 the type; then the light's extension.
#include "Kits/RenderWare/RpLight.h"

struct RwStream;

// Reads the light whose chunk the stream was found at; NULL, with the kit's reason, when the
// data is bad.
RpLight* RpLightStreamRead(RwStream* pStream);
