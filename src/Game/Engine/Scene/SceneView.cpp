/*
 * Creates the display-sized colour and depth rasters once and hands cameras sub-rasters of them as
 * view ports. Initialize normally makes the rasters, but SetupCamera also asks for them, so
 * whichever runs first does the work and the other finds them ready. The display mode supplies the
 * raster sizes, the depth decision, the aspect ratios and the scale from fractions to pixels, so
 * it must be available before either call.
 */
#include "Game/Engine/Scene/SceneView.h"

#include "Game/Graphics/Graphics.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TSceneView, TInstance, FACTORY_PRIORITY_LEVEL, 1);

TAV_PROPERTIES(TSceneView) {
    TAV_PROPERTY(REAL, "ScreenAspectRatio", GetScreenAspectRatio);
    TAV_PROPERTY(REAL, "PixelAspectRatio", GetPixelAspectRatio);
}

namespace {

// A whole raster of the display's size, cleared to 0.
RwRaster* CreateClearedRaster(const TDisplayMode& mode, RwRasterType eType)
{
    const int32_t nWidth = static_cast<int32_t>(mode.m_nWidth);
    const int32_t nHeight = static_cast<int32_t>(mode.m_nHeight);
    RwRaster* pRaster = RwRasterCreate(nWidth, nHeight, 0, eType);
    if (pRaster != nullptr) {
        const RwRect whole{0, 0, nWidth, nHeight};
        // The clear acts on the current raster context, so the new raster is pushed first; the pop
        // gives the caller's target back.
        RwRasterPushContext(pRaster);
        RwRasterClearRect(&whole, 0);
        RwRasterPopContext();
    }
    return pRaster;
}

// A pixel value truncated toward zero; one beyond any raster (or not a number) becomes -1, which
// no window takes.
int32_t ToPixels(float fPixels)
{
    constexpr float LIMIT = 2147483520.0f; // the largest float below 2^31
    // Written as a negated range test because comparisons with NaN are false: NaN then lands here
    // too, instead of reaching a cast whose result would be undefined.
    if (!(fPixels > -LIMIT && fPixels < LIMIT))
        return -1;
    return static_cast<int32_t>(fPixels);
}

} // namespace

TSceneView::~TSceneView()
{
    if (m_pRaster != nullptr)
        RwRasterDestroy(m_pRaster);
    if (m_pZRaster != nullptr)
        RwRasterDestroy(m_pZRaster);
}

void TSceneView::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    CreateRasters();
}

void TSceneView::CreateRasters()
{
    // Initialised again, or after a camera that looks into it (one of a package read while the
    // view's own package initialises), the view keeps the rasters its cameras look into.
    if (m_pRaster != nullptr)
        return;
    const TDisplayMode& mode = *GraphicsGetDisplayMode();
    m_pRaster = CreateClearedRaster(mode, rwRASTERTYPECAMERA);
    TAV_ASSERT(m_pRaster != NULL);
    if (mode.m_nZDepth != 0) {
        m_pZRaster = CreateClearedRaster(mode, rwRASTERTYPEZBUFFER);
        TAV_ASSERT(m_pZRaster != NULL);
    }
}

float TSceneView::GetScreenAspectRatio() const { return GraphicsGetDisplayMode()->m_fScreenAspect; }

float TSceneView::GetPixelAspectRatio() const
{
    const TDisplayMode& mode = *GraphicsGetDisplayMode();
    return static_cast<float>(mode.m_nWidth) / static_cast<float>(mode.m_nHeight);
}

RwRaster* TSceneView::CreateWindow(RwRaster* pRaster, const RwRect& rect)
{
    RwRaster* pSubRaster = RwRasterCreate(0, 0, 0, rwRASTERTYPECAMERA);
    // The empty raster gets its area and pixels from the parent here. A missing parent or a
    // refused rectangle falls through, so that the unused raster is destroyed.
    if (pSubRaster != nullptr && pRaster != nullptr && RwRasterSubRaster(pSubRaster, pRaster, &rect) != nullptr)
        return pSubRaster;
    if (pSubRaster != nullptr)
        RwRasterDestroy(pSubRaster);
    return nullptr;
}

void TSceneView::SetupCamera(RwCamera* pCamera, float fLeft, float fTop, float fWidth, float fHeight)
{
    const TDisplayMode& mode = *GraphicsGetDisplayMode();
    const float fDisplayWidth = static_cast<float>(mode.m_nWidth);
    const float fDisplayHeight = static_cast<float>(mode.m_nHeight);
    // On a 640 by 480 display the fractions 0.5, 0, 0.5, 1 give x 320, y 0, width 320, height 480.
    const RwRect rect{ToPixels(fDisplayWidth * fLeft), ToPixels(fDisplayHeight * fTop), ToPixels(fDisplayWidth * fWidth),
                      ToPixels(fDisplayHeight * fHeight)};
    // Must come before the window below, which reads m_pRaster.
    CreateRasters();
    RwRaster* pSubRaster = CreateWindow(m_pRaster, rect);
    if (!TAV_ASSERT(pSubRaster != NULL))
        return;
    RwCameraSetRaster(pCamera, pSubRaster);
    if (mode.m_nZDepth != 0) {
        pSubRaster = CreateWindow(m_pZRaster, rect);
        if (!TAV_ASSERT(pSubRaster != NULL))
            return;
        RwCameraSetZRaster(pCamera, pSubRaster);
    }
}
