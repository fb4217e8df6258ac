#pragma once
// Textures read straight from DDS files, as the console driver offers them: the top level of
// the file's first face becomes the texture's image, as for the textures of a dictionary. A file
// larger than the device takes serves with its first mip level that fits, or is scaled down.
struct RwTexture;

// A new texture (reference count 1) from the DDS file at the drive path, named after the file
// without folder and extension, with the mask name pMask. NULL, with the kit's error message,
// when the file is missing or is no readable DDS file.
RwTexture* RwXboxDDSTextureRead(const char* pPath, const char* pMask);
