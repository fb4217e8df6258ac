#pragma once
// The kit's own texture loader, used by RwTextureRead while no read callback is set: the image
// of the texture's name found along the image path with the registered image formats.
struct RwTexture;

// A new texture (reference count 1) named pName with the mask name pMask, or NULL when no image
// of the name is found or read. The mask's image is not read.
RwTexture* _rwTextureDefaultRead(const char* pName, const char* pMask);
