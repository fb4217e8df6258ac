#pragma once
// Pictures fitted to the device: a picture wider or taller than the device's largest texture
// (MAX_TEXTURE_SIZE) is scaled down until it fits, keeping its aspect, and a line on the debugger
// output names the file. Each texel of the result is the average of the part of the picture it
// covers, each pixel weighted by the share of it that lies inside, so that the fine detail of a
// photo blends instead of aliasing. A DDS file serves with the first of its mip levels that fits.
// An image file bound for the device is decoded for it: a JPEG larger than the device takes is
// decoded at a reduced scale first, and damage that the decoder read past is said on the debugger
// output, naming the file, as the fitting is.
#include "Platform/Textures/DdsFile.h"
#include "Platform/Textures/ImageFile.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

struct TextureSize {
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
};

// The size a picture takes on the device: its own when it fits; else the longer side becomes
// MAX_TEXTURE_SIZE and the shorter one is scaled alike, rounded, at least 1 (0 stays 0).
TextureSize FittedTextureSize(uint32_t nWidth, uint32_t nHeight);

// nWidth x nHeight R, G, B, A bytes scaled down to nToWidth x nToHeight, neither side larger;
// transparent black when the picture has a side of 0.
std::vector<uint8_t> ScaleDownRgba(std::span<const uint8_t> rgba, uint32_t nWidth, uint32_t nHeight,
                                   uint32_t nToWidth, uint32_t nToHeight);

// Scales the picture to the device's limit when it is larger; pName names it in the line. A
// picture decoded at a reduced scale is fitted as its file's size is; a scaled one keeps that size.
void FitPictureToDevice(const char* pName, DecodedImage& picture);

// The picture's size in its file, of which it may hold a reduced decode.
TextureSize PictureSizeInFile(const DecodedImage& picture);

// Decodes the image file and fits it to the device; false, with the decoder's message, when the
// file is refused.
bool DecodePictureForDevice(const char* pName, std::span<const uint8_t> file, const ImageFileHeader& header,
                            DecodedImage& picture, std::string& sError);

// The first of a chain's levels that the device takes; nLevels when none does.
uint32_t FirstFittingLevel(uint32_t nWidth, uint32_t nHeight, uint32_t nLevels);

// A DDS image larger than the device keeps its levels from the first that fits; with none that
// fits, level 0 of each face is scaled down and kept alone, as A8R8G8B8.
void FitDdsToDevice(const char* pName, DdsImage& image);

} // namespace Platform
