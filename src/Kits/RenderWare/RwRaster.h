#pragma once
// The kit's rasters as cameras use them: a camera raster is the display's back buffer (or a
// window onto it), a Z raster its depth buffer (or a window onto it). A raster made with no size
// becomes a window onto another with RwRasterSubRaster; windows own no pixels and may be
// destroyed in any order with the rasters they look into.
#include <cstdint>

enum RwRasterType : int32_t {
    rwRASTERTYPENORMAL = 0x00,
    rwRASTERTYPEZBUFFER = 0x01,
    rwRASTERTYPECAMERA = 0x02,
    rwRASTERTYPETEXTURE = 0x04,
    rwRASTERTYPECAMERATEXTURE = 0x05,
    rwRASTERTYPEMASK = 0x07,
};

struct RwRect {
    int32_t x;
    int32_t y;
    int32_t w;
    int32_t h;
};

struct RwRaster {
    int32_t nType;
    int32_t nWidth;
    int32_t nHeight;
    int32_t nDepth;
    // Where the raster lies in the buffer it stands for: (0, 0) for a whole raster.
    int32_t nOffsetX;
    int32_t nOffsetY;
    bool bSubRaster;
};

// The type's low bits are the raster type; depth 0 takes the buffer's own. NULL for a negative
// size or an unknown type.
RwRaster* RwRasterCreate(int32_t nWidth, int32_t nHeight, int32_t nDepth, int32_t nFlags);
bool RwRasterDestroy(RwRaster* pRaster);
int32_t RwRasterGetWidth(const RwRaster* pRaster);
int32_t RwRasterGetHeight(const RwRaster* pRaster);
int32_t RwRasterGetType(const RwRaster* pRaster);

// Makes pSub a window onto the rectangle of pParent (itself maybe a window), of pParent's type.
// NULL, with the kit's reason, when the rectangle leaves the parent.
RwRaster* RwRasterSubRaster(RwRaster* pSub, RwRaster* pParent, const RwRect* pRect);

// The raster that RwRasterClearRect clears; contexts nest.
RwRaster* RwRasterPushContext(RwRaster* pRaster);
RwRaster* RwRasterPopContext();
// Clears a rectangle of the current raster (relative to it, clipped to it) with the value: a
// colour 0xAARRGGBB for camera rasters, a depth (0 nearest, 0xFFFFFFFF farthest) for Z rasters.
bool RwRasterClearRect(const RwRect* pRect, int32_t nValue);

// The device's viewport for the raster: its rectangle of the back buffer.
bool _rwRasterSetViewport(const RwRaster* pRaster);
