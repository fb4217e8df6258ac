#pragma once
// Reading texture dictionaries: the textures a level brings along, stored in the console's
// texture layouts and turned into the kit's 32-bit images as they are read, a texture larger than
// the device takes scaled down to fit.
#include "Kits/RenderWare/RwTexDictionary.h"

struct RwStream;

// Reads the dictionary chunk the stream was found at; NULL when a texture cannot be read.
RwTexDictionary* RwTexDictionaryStreamRead(RwStream* pStream);
// Reads one native texture chunk's struct and extension; NULL when its data is bad or its layout is not read here.
RwTexture* _rwXboxNativeTextureStreamRead(RwStream* pStream);
