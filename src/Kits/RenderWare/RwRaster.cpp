/*
 * Describes rectangles of the display's buffers and clears or selects them through the device's
 * viewport. A raster here holds no pixels, just a type, a size and an offset, and a window is a
 * raster whose offset is counted from the whole buffer. Clearing works on the raster last pushed
 * on a shared stack of contexts, so a push has to come before it.
 */
#include "Kits/RenderWare/RwRaster.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwXboxDevice.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// The stack borrows its pointers: popping does not destroy a raster, and RwRasterDestroy takes a
// raster out before freeing it.
std::vector<RwRaster*> g_Contexts;

// The mask lets values 0 to 7 through, of which 3, 6 and 7 name no type and are refused.
bool IsKnownType(int32_t nType)
{
    return nType == rwRASTERTYPENORMAL || nType == rwRASTERTYPEZBUFFER || nType == rwRASTERTYPECAMERA ||
           nType == rwRASTERTYPETEXTURE || nType == rwRASTERTYPECAMERATEXTURE;
}

} // namespace

RwRaster* RwRasterCreate(int32_t nWidth, int32_t nHeight, int32_t nDepth, int32_t nFlags)
{
    const int32_t nType = nFlags & rwRASTERTYPEMASK;
    if (nWidth < 0 || nHeight < 0 || nDepth < 0 || !IsKnownType(nType)) {
        RwDebugSendMessage(rwDEBUGERROR, "RwRasterCreate", "no raster of %d x %d, depth %d, flags 0x%x", nWidth,
                           nHeight, nDepth, nFlags);
        return nullptr;
    }
    // Only the type bits of the flags are kept. The result is also null when memory runs out, and
    // then without a message.
    return new (std::nothrow) RwRaster{nType, nWidth, nHeight, nDepth, 0, 0, false};
}

bool RwRasterDestroy(RwRaster* pRaster)
{
    // Removes each occurrence, since a raster may have been pushed more than once. The stack gets
    // shorter by as many, so pops that were meant to match those pushes must not follow.
    g_Contexts.erase(std::remove(g_Contexts.begin(), g_Contexts.end(), pRaster), g_Contexts.end());
    delete pRaster;
    return true;
}

int32_t RwRasterGetWidth(const RwRaster* pRaster) { return pRaster->nWidth; }

int32_t RwRasterGetHeight(const RwRaster* pRaster) { return pRaster->nHeight; }

int32_t RwRasterGetType(const RwRaster* pRaster) { return pRaster->nType; }

RwRaster* RwRasterSubRaster(RwRaster* pSub, RwRaster* pParent, const RwRect* pRect)
{
    const RwRect& r = *pRect;
    // Comparing the width with what is left to the right of x avoids adding x and w, which could
    // overflow. In a parent 640 wide, x = 600 leaves 40: a width of 40 fits and 50 is refused. An
    // empty rectangle on the far edge is accepted.
    if (r.x < 0 || r.y < 0 || r.w < 0 || r.h < 0 || r.x > pParent->nWidth || r.w > pParent->nWidth - r.x ||
        r.y > pParent->nHeight || r.h > pParent->nHeight - r.y) {
        RwDebugSendMessage(rwDEBUGERROR, "RwRasterSubRaster", "(%d, %d, %d, %d) is no window onto a %d x %d raster",
                           r.x, r.y, r.w, r.h, pParent->nWidth, pParent->nHeight);
        return nullptr;
    }
    // A window is of the kind of what it looks into, whatever it was made as.
    pSub->nType = pParent->nType;
    pSub->nWidth = r.w;
    pSub->nHeight = r.h;
    pSub->nDepth = pParent->nDepth;
    // Offsets add up through nested windows: (20, 10) inside a window at (100, 50) gives (120,
    // 60). The parent's values are copied and no pointer to it is kept, so later changes to the
    // parent do not reach the window.
    pSub->nOffsetX = pParent->nOffsetX + r.x;
    pSub->nOffsetY = pParent->nOffsetY + r.y;
    pSub->bSubRaster = true;
    return pSub;
}

RwRaster* RwRasterPushContext(RwRaster* pRaster)
{
    g_Contexts.push_back(pRaster);
    return pRaster;
}

RwRaster* RwRasterPopContext()
{
    if (g_Contexts.empty()) {
        RwDebugSendMessage(rwDEBUGERROR, "RwRasterPopContext", "no raster context is pushed");
        return nullptr;
    }
    RwRaster* pRaster = g_Contexts.back();
    g_Contexts.pop_back();
    return pRaster;
}

bool _rwRasterSetViewport(const RwRaster* pRaster)
{
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    if (pDevice == nullptr)
        return false;
    // The offset already counts from the whole buffer, so a window needs no look at its parent.
    // Depth covers the full range from 0 to 1.
    Platform::DeviceViewport viewport{static_cast<uint32_t>(pRaster->nOffsetX),
                                      static_cast<uint32_t>(pRaster->nOffsetY),
                                      static_cast<uint32_t>(pRaster->nWidth),
                                      static_cast<uint32_t>(pRaster->nHeight),
                                      0.0f,
                                      1.0f};
    return Platform::Succeeded(pDevice->SetViewport(viewport));
}

bool RwRasterClearRect(const RwRect* pRect, int32_t nValue)
{
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    if (g_Contexts.empty() || pDevice == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RwRasterClearRect", "no raster context or no device");
        return false;
    }
    const RwRaster& raster = *g_Contexts.back();
    const int32_t nLeft = std::clamp(pRect->x, 0, raster.nWidth);
    const int32_t nTop = std::clamp(pRect->y, 0, raster.nHeight);
    // The right edge comes from the unclipped x, so a part hanging out on the left is cut off and
    // not shifted: x = -10 with w = 30 clears columns 0 to 19. Using nLeft as the lower bound
    // keeps the width from going negative when the rectangle lies outside.
    const int32_t nRight = std::clamp(pRect->x + std::max(pRect->w, 0), nLeft, raster.nWidth);
    const int32_t nBottom = std::clamp(pRect->y + std::max(pRect->h, 0), nTop, raster.nHeight);
    // The clear call takes no rectangle, so the area is passed as the viewport. The one in use is
    // saved here and put back afterwards, so that drawing goes on where it was.
    const Platform::DeviceViewport previous = pDevice->GetViewport();
    Platform::DeviceViewport area{static_cast<uint32_t>(raster.nOffsetX + nLeft),
                                  static_cast<uint32_t>(raster.nOffsetY + nTop),
                                  static_cast<uint32_t>(nRight - nLeft),
                                  static_cast<uint32_t>(nBottom - nTop),
                                  0.0f,
                                  1.0f};
    if (!Platform::Succeeded(pDevice->SetViewport(area)))
        return false;
    // The value has to be unsigned before it is scaled to a depth: 0xFFFFFFFF arrives as -1 and
    // must become 1.0, and 0x80000000 becomes about 0.5.
    const uint32_t nBits = static_cast<uint32_t>(nValue);
    if (raster.nType == rwRASTERTYPEZBUFFER)
        pDevice->Clear(Platform::CLEAR_ZBUFFER, 0, static_cast<float>(nBits / 4294967295.0), 0);
    else
        pDevice->Clear(Platform::CLEAR_TARGET, nBits, 1.0f, 0);
    pDevice->SetViewport(previous);
    return true;
}
