#pragma once
// Writing textures into the kit's streams: the texture chunk that materials and plug-ins carry,
// the counterpart of RwTextureStreamRead. Its payload: a struct with the filter mode and
// addressing word, the name and the mask name as string chunks, and the texture's extension.
#include "Kits/RenderWare/RwTexture.h"

struct RwStream;

// Writes the texture chunk, header included; NULL when the stream refuses a write.
RwStream* RwTextureStreamWrite(const RwTexture* pTexture, RwStream* pStream);
// The payload length of the texture chunk, without its own header.
int32_t RwTextureStreamGetSize(const RwTexture* pTexture);
