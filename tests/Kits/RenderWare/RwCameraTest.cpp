/*
 * Checks windows onto rasters, the values a camera keeps, its sphere test against the view volume
 * and its effect on the device. A window is a raster created with no size and then bound to a
 * rectangle of a colour or Z raster. A camera given such a pair limits the viewport and its clears
 * to that rectangle between BeginUpdate and EndUpdate. Only the last test uses the started engine,
 * and it reads the back buffer to see which rows changed.
 */
#include "Kits/RenderWare/RwCamera.h"

#include "Kits/RenderWare/StartedEngine.h"
#include "Support/KitMessages.h"
#include "Support/TestDisplay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using TestSupport::KitMessages;

// The view's rasters of the display's size and a camera's windows onto them, as a scene view
// sets a camera up.
struct ViewRasters {
    ViewRasters()
        : pColor(RwRasterCreate(720, 480, 0, rwRASTERTYPECAMERA)),
          pDepth(RwRasterCreate(720, 480, 0, rwRASTERTYPEZBUFFER)),
          pColorWindow(RwRasterCreate(0, 0, 0, rwRASTERTYPECAMERA)),
          pDepthWindow(RwRasterCreate(0, 0, 0, rwRASTERTYPECAMERA))
    {
    }
    ~ViewRasters()
    {
        // The windows go before the rasters they look into, so no window outlives its target.
        for (RwRaster* pRaster : {pColorWindow, pDepthWindow, pColor, pDepth})
            RwRasterDestroy(pRaster);
    }
    // Binds both windows to the same rectangle, so that colour and depth stay aligned. If the
    // colour window is refused, the depth window is not tried and keeps its earlier binding.
    bool Window(const RwRect& rect)
    {
        return RwRasterSubRaster(pColorWindow, pColor, &rect) != nullptr &&
               RwRasterSubRaster(pDepthWindow, pDepth, &rect) != nullptr;
    }
    RwRaster* pColor;
    RwRaster* pDepth;
    RwRaster* pColorWindow;
    RwRaster* pDepthWindow;
};

TEST(RwRaster, WindowsLieInsideWhatTheyLookInto)
{
    ViewRasters view;
    ASSERT_TRUE(view.Window({0, 60, 720, 360}));
    EXPECT_EQ(720, RwRasterGetWidth(view.pColorWindow));
    EXPECT_EQ(360, RwRasterGetHeight(view.pColorWindow));
    EXPECT_EQ(60, view.pColorWindow->nOffsetY);
    // A window made as a camera raster onto a Z raster is a Z raster.
    EXPECT_EQ(rwRASTERTYPEZBUFFER, RwRasterGetType(view.pDepthWindow));

    // A window onto a window counts from the outer window's corner.
    RwRaster* pInner = RwRasterCreate(0, 0, 0, rwRASTERTYPECAMERA);
    const RwRect inner{10, 20, 100, 50};
    ASSERT_NE(nullptr, RwRasterSubRaster(pInner, view.pColorWindow, &inner));
    EXPECT_EQ(10, pInner->nOffsetX);
    // Offsets add up through the outer window: 60 + 20 = 80 down and 0 + 10 = 10 across.
    EXPECT_EQ(80, pInner->nOffsetY);

    KitMessages messages;
    // Each rectangle leaves the 720 by 360 window on one side: 61 + 360 = 421 passes the bottom,
    // -1 starts left of it, and 700 + 21 = 721 passes the right edge by a single column.
    for (const RwRect& rect : {RwRect{0, 61, 720, 360}, RwRect{-1, 0, 10, 10}, RwRect{700, 0, 21, 10}}) {
        SCOPED_TRACE(rect.x);
        EXPECT_EQ(nullptr, RwRasterSubRaster(pInner, view.pColorWindow, &rect));
    }
    EXPECT_EQ(3u, messages.Count());
    RwRasterDestroy(pInner);
}

TEST(RwCamera, KeepsItsViewWindowPlanesAndProjection)
{
    RwCamera* pCamera = RwCameraCreate();
    const float fX = std::tan(0.7853982f / 2.0f);
    // The angle is 45 degrees in radians, so x is tan(22.5 degrees) = 0.41421. The divisor is 4/3
    // / 0.75 = 1.7778, which makes y 0.23300.
    const RwV2d window{fX, fX / (4.0f / 3.0f * 1.0f / 0.75f)};
    RwCameraSetViewWindow(pCamera, &window);
    RwCameraSetFarClipPlane(pCamera, 100.0f);
    RwCameraSetNearClipPlane(pCamera, 0.01f);
    RwCameraSetProjection(pCamera, rwPARALLEL);
    EXPECT_NEAR(0.41421f, RwCameraGetViewWindow(pCamera)->x, 1e-5f);
    EXPECT_NEAR(0.23300f, RwCameraGetViewWindow(pCamera)->y, 1e-5f);
    EXPECT_FLOAT_EQ(0.01f, RwCameraGetNearClipPlane(pCamera));
    EXPECT_FLOAT_EQ(100.0f, RwCameraGetFarClipPlane(pCamera));
    EXPECT_EQ(rwPARALLEL, RwCameraGetProjection(pCamera));
    RwCameraDestroy(pCamera);
}

struct SphereCase {
    const char* pName;
    RwCameraProjection eProjection;
    RwSphere sphere;
    RwFrustumTestResult eExpected;
};

// A camera at (0, 0, -10) looking along +z, view window (1, 0.75), planes 1 and 100: the
// perspective volume at the world's origin is 20 wide and 15 high.
TEST(RwCamera, FrustumTestPlacesSpheresInsideOutsideOrOnTheBoundary)
{
    // Distances count at right angles to the slanted planes, not along the axes. The top plane is
    // 7.5 up at the origin and rises 0.75 per unit of depth, so the centre at y = 9 lies 1.5 * 0.8
    // = 1.2 outside it and the one at y = 6 lies 1.2 inside. Both exceed the radius of 1, so
    // neither sphere touches the plane.
    const SphereCase cases[] = {
        {"centre", rwPERSPECTIVE, {{0, 0, 0}, 1}, rwSPHEREINSIDE},
        {"behind the near plane", rwPERSPECTIVE, {{0, 0, -9.5f}, 0.2f}, rwSPHEREOUTSIDE},
        {"across the near plane", rwPERSPECTIVE, {{0, 0, -9.5f}, 1}, rwSPHEREBOUNDARY},
        {"beyond the far plane", rwPERSPECTIVE, {{0, 0, 95}, 1}, rwSPHEREOUTSIDE},
        {"off the side", rwPERSPECTIVE, {{15, 0, 0}, 1}, rwSPHEREOUTSIDE},
        {"on the side", rwPERSPECTIVE, {{-10, 0, 0}, 1}, rwSPHEREBOUNDARY},
        {"over the top", rwPERSPECTIVE, {{0, 9, 0}, 1}, rwSPHEREOUTSIDE},
        {"inside, near the top", rwPERSPECTIVE, {{0, 6, 0}, 1}, rwSPHEREINSIDE},
        {"parallel, inside", rwPARALLEL, {{0.5f, 0, 0}, 0.25f}, rwSPHEREINSIDE},
        {"parallel, off the side", rwPARALLEL, {{2, 0, 0}, 0.5f}, rwSPHEREOUTSIDE},
        {"parallel, on the top", rwPARALLEL, {{0, 0.75f, 0}, 0.1f}, rwSPHEREBOUNDARY},
    };
    RwFrame* pFrame = RwFrameCreate();
    const RwV3d back{0.0f, 0.0f, -10.0f};
    RwFrameTranslate(pFrame, &back, rwCOMBINEREPLACE);
    RwCamera* pCamera = RwCameraCreate();
    RwCameraSetFrame(pCamera, pFrame);
    const RwV2d window{1.0f, 0.75f};
    RwCameraSetViewWindow(pCamera, &window);
    RwCameraSetNearClipPlane(pCamera, 1.0f);
    RwCameraSetFarClipPlane(pCamera, 100.0f);
    for (const SphereCase& test : cases) {
        SCOPED_TRACE(test.pName);
        // One camera serves all cases, so a change of projection must take effect at the next
        // test. In parallel projection the half extents stay 1 and 0.75 at every depth: a sphere
        // at x = 0.5 with radius 0.25 reaches 0.75 and is inside.
        RwCameraSetProjection(pCamera, test.eProjection);
        EXPECT_EQ(test.eExpected, RwCameraFrustumTestSphere(pCamera, &test.sphere));
    }
    RwCameraDestroy(pCamera);
    RwFrameDestroy(pFrame);
}

class CameraOnDevice : public StartedEngine {};

TEST_F(CameraOnDevice, UpdatesAndClearsOnlyItsWindowOfTheBackBuffer)
{
    ViewRasters view;
    ASSERT_TRUE(view.Window({0, 60, 720, 360}));
    RwCamera* pCamera = RwCameraCreate();
    RwCameraSetRaster(pCamera, view.pColorWindow);
    RwCameraSetZRaster(pCamera, view.pDepthWindow);

    // The whole target is made black first, so that any red found later must come from the
    // camera's clear.
    m_pDevice->Clear(Platform::CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(pCamera, RwCameraBeginUpdate(pCamera));
    EXPECT_EQ(pCamera, RwCameraGetCurrentCamera());
    const Platform::DeviceViewport& viewport = m_pDevice->GetViewport();
    EXPECT_EQ(0u, viewport.nX);
    EXPECT_EQ(60u, viewport.nY);
    EXPECT_EQ(720u, viewport.nWidth);
    EXPECT_EQ(360u, viewport.nHeight);
    const RwRGBA red{255, 0, 0, 255};
    ASSERT_EQ(pCamera, RwCameraClear(pCamera, &red, rwCAMERACLEARIMAGE | rwCAMERACLEARZ));
    {
        KitMessages messages;
        // A nested begin is refused with one message and must not disturb the running update,
        // which still ends normally below.
        EXPECT_EQ(nullptr, RwCameraBeginUpdate(pCamera));
        EXPECT_EQ(1u, messages.Count());
    }
    ASSERT_EQ(pCamera, RwCameraEndUpdate(pCamera));
    EXPECT_EQ(nullptr, RwCameraGetCurrentCamera());
    // Ending the update gives the device back its full height of 480 in place of the window's 360.
    EXPECT_EQ(480u, m_pDevice->GetViewport().nHeight);

    const std::vector<uint8_t> pixels = Platform::DisplayReadBackBuffer();
    const TestSupport::Pixel black{0, 0, 0, 255};
    const TestSupport::Pixel redPixel{255, 0, 0, 255};
    // The window covers rows 60 to 60 + 360 - 1 = 419. Rows 59 and 420 are its nearest neighbours
    // and must stay black, which catches an error of a single row at either edge.
    EXPECT_TRUE(TestSupport::PixelNear(black, TestSupport::PixelAt(pixels, 720, 5, 59)));
    EXPECT_TRUE(TestSupport::PixelNear(redPixel, TestSupport::PixelAt(pixels, 720, 5, 60)));
    EXPECT_TRUE(TestSupport::PixelNear(redPixel, TestSupport::PixelAt(pixels, 720, 719, 419)));
    EXPECT_TRUE(TestSupport::PixelNear(black, TestSupport::PixelAt(pixels, 720, 719, 420)));
    RwCameraDestroy(pCamera);
}

} // namespace
