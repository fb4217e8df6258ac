#pragma once
// The kit's images: pixels in memory, 32 bits per pixel as R, G, B, A bytes, rows top first;
// the image readers registered by file extension, and the image search path (a list of
// folders separated by ';').
#include <cstdint>
#include <vector>

struct RwImage {
    int32_t width;
    int32_t height;
    int32_t depth;  // bits per pixel
    int32_t stride; // bytes per row
    std::vector<uint8_t> pixels;
};

// NULL for a size below 1, a side larger than the device takes (the readers fit their pictures to
// it first) or a depth other than 32.
RwImage* RwImageCreate(int32_t nWidth, int32_t nHeight, int32_t nDepth);
bool RwImageDestroy(RwImage* pImage);

// A reader answers a new image from the named file, or NULL; a writer writes the image.
using RwImageCallBackRead = RwImage* (*)(const char* pImageName);
using RwImageCallBackWrite = RwImage* (*)(RwImage* pImage, const char* pImageName);

// A second registration of an extension (any case) replaces the first.
bool RwImageRegisterImageFormat(const char* pExtension, RwImageCallBackRead pReader, RwImageCallBackWrite pWriter);
// The reader of the extension (any case, without the dot), NULL when none is registered.
RwImageCallBackRead RwImageFindFileFormatReader(const char* pExtension);

const char* RwImageSetPath(const char* pPath);
const char* RwImageGetPath();

// The image of a name given without extension: in each folder of the image path in turn (the
// name alone when the path is empty), the file of each registered format's extension, in the
// order of registration; the first that exists is read by its format's reader. NULL when none
// exists or its reader refuses it.
RwImage* _rwImageReadAlongPath(const char* pName);
// The whole texture or image file, for the kit's readers; false, with the kit's message naming
// pCaller and why (missing, unreadable, or larger than the game reads), when it cannot be had.
bool _rwImageReadFile(const char* pCaller, const char* pPath, std::vector<uint8_t>& contents);

// Reads an uncompressed or run-length BMP file into a new image, fitted to the device; NULL (the
// kit says why) when the file is missing or is no BMP.
RwImage* RtBMPImageRead(const char* pImageName);
