/*
 * Checks how a camera turns its view port, field of view and clipping planes into a RenderWare
 * camera whose colour and depth rasters are windows cut from those of a scene view. Root, view and
 * values are stored first and reach the kit at Initialize; after that a new field of view is still
 * passed on, while a new near plane is only stored. The fixture prepares a root and a view before
 * each test. Several tests compare windows in whole pixels of the 720 by 480 display, and others
 * cover package loading, refused windows and the order in which view and camera are set up or
 * destroyed.
 */
#include "Game/Engine/Scene/SceneCamera.h"

#include "SceneFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/KitMessages.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

// Supplies a root, a view, a builder for cameras with a chosen view port, and a way to compare and
// print where a raster lies.
class SceneCameraTest : public SceneTest {
protected:
    // The place and size of a raster in pixels, compared as one value so that a failure shows all
    // four numbers together.
    struct Window {
        int32_t x, y, w, h;
        bool operator==(const Window&) const = default;
    };
    // SCOPED_TRACE and failed expectations stream a Window through this. As a friend defined
    // inside the class, it is found by argument-dependent lookup.
    friend std::ostream& operator<<(std::ostream& os, const Window& w)
    {
        return os << "(" << w.x << ", " << w.y << ", " << w.w << ", " << w.h << ")";
    }
    // The offsets say where a sub-raster starts within the raster it was cut from, so equal
    // windows cover the same area and do not merely have the same size.
    static Window WindowOf(const RwRaster* pRaster)
    {
        return {pRaster->nOffsetX, pRaster->nOffsetY, pRaster->nWidth, pRaster->nHeight};
    }

    // The four values are fractions of the display, 0.5 being half its width or height. They have
    // to be set before Initialize, because the windows are cut there. The camera gets no parent.
    TSceneCamera* CameraWithViewPort(float fLeft, float fTop, float fWidth, float fHeight)
    {
        auto* pCamera = Create<TSceneCamera>();
        pCamera->SetRoot(m_pRoot);
        pCamera->SetSceneView(m_pView);
        pCamera->SetViewPortOffsetX(fLeft);
        pCamera->SetViewPortOffsetY(fTop);
        pCamera->SetViewPortSizeX(fWidth);
        pCamera->SetViewPortSizeY(fHeight);
        pCamera->Initialize(false);
        return pCamera;
    }

    void SetUp() override
    {
        SceneTest::SetUp();
        m_pRoot = MakeRoot();
        m_pView = MakeView();
    }

    // Made anew in SetUp. A test that destroys the view must not use m_pView afterwards, as the
    // pointer is not cleared.
    TSceneRoot* m_pRoot = nullptr;
    TSceneView* m_pView = nullptr;
};

// With nothing set, the view port has the full width and three quarters of the height, centred:
// 480 * 0.75 = 360 rows, and the 120 left over make bars of 60 above and below. On a 4:3 screen
// that shape is 4/3 / 0.75 = 16/9.
TEST_F(SceneCameraTest, TheDefaultCameraIsALetterboxedSixteenByNine)
{
    TSceneCamera* pCamera = MakeCamera(m_pRoot, m_pRoot, m_pView);
    RwCamera* pRwCamera = pCamera->GetRwCamera();
    ASSERT_NE(nullptr, pRwCamera);
    ASSERT_NE(nullptr, RwCameraGetRaster(pRwCamera));
    EXPECT_EQ((Window{0, 60, 720, 360}), WindowOf(RwCameraGetRaster(pRwCamera)));
    EXPECT_EQ(rwRASTERTYPECAMERA, RwRasterGetType(RwCameraGetRaster(pRwCamera)));
    ASSERT_NE(nullptr, RwCameraGetZRaster(pRwCamera));
    EXPECT_EQ((Window{0, 60, 720, 360}), WindowOf(RwCameraGetZRaster(pRwCamera)));
    EXPECT_EQ(rwRASTERTYPEZBUFFER, RwRasterGetType(RwCameraGetZRaster(pRwCamera)));

    // The half width of the view window is the tangent of half the field of view, tan(0.7853982 /
    // 2) = 0.41421. Divided by 16/9 it gives the half height, 0.23300.
    EXPECT_NEAR(0.41421f, RwCameraGetViewWindow(pRwCamera)->x, 1e-5f);
    EXPECT_NEAR(0.23300f, RwCameraGetViewWindow(pRwCamera)->y, 1e-5f);
    EXPECT_EQ(0.01f, RwCameraGetNearClipPlane(pRwCamera));
    EXPECT_EQ(100.0f, RwCameraGetFarClipPlane(pRwCamera));
    EXPECT_EQ(rwPERSPECTIVE, RwCameraGetProjection(pRwCamera));
    EXPECT_EQ(m_pRoot->GetWorld(), RwCameraGetWorld(pRwCamera));
    EXPECT_EQ(0.7853982f, pCamera->GetFOV());

    // It follows its node.
    RwMatrix moved = *m_pRoot->GetLocalTransform();
    moved.pos = {0.0f, 0.0f, -4.0f};
    // Only the root is moved. The camera hangs under it without an offset of its own, so the
    // root's z of -4 arrives unchanged through the frames.
    m_pRoot->SetLocalTransform(&moved);
    EXPECT_EQ(-4.0f, RwFrameGetLTM(RwCameraGetFrame(pRwCamera))->pos.z);
}

// Fractions are multiplied by 720 or 480 and the remainder is cut off, not rounded: 0.333 * 720 =
// 239.76 gives 239, and 0.333 * 480 = 159.84 gives 159.
TEST_F(SceneCameraTest, ViewPortsAreFractionsOfTheDisplayTruncated)
{
    struct Case {
        float fLeft, fTop, fWidth, fHeight;
        Window window;
        float fViewWindowY; // with the default field of view
    };
    // The half width depends on the field of view alone, so it is the same in each case. The half
    // height is x divided by 4/3 * width / height, worked out from the fractions and not from the
    // truncated pixels: for a height of 0.333 the ratio is 4.004 and y about 0.10345, while 159
    // rows would give about 0.1029 and miss the tolerance.
    const float x = std::tan(0.7853982f / 2.0f);
    const Case aCases[] = {
        {0.0f, 0.0f, 1.0f, 1.0f, {0, 0, 720, 480}, x * 0.75f},
        {0.0f, 0.0f, 1.0f, 0.333f, {0, 0, 720, 159}, x / (4.0f / 3.0f / 0.333f)},
        {0.5f, 0.5f, 0.5f, 0.5f, {360, 240, 360, 240}, x * 0.75f},
        {0.1f, 0.0f, 0.333f, 1.0f, {72, 0, 239, 480}, x / (4.0f / 3.0f * 0.333f)},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.window);
        // Cameras of earlier cases are not destroyed in between, so one view serves several
        // cameras with overlapping windows.
        TSceneCamera* pCamera = CameraWithViewPort(test.fLeft, test.fTop, test.fWidth, test.fHeight);
        EXPECT_EQ(test.window, WindowOf(RwCameraGetRaster(pCamera->GetRwCamera())));
        EXPECT_EQ(test.window, WindowOf(RwCameraGetZRaster(pCamera->GetRwCamera())));
        EXPECT_NEAR(x, pCamera->GetViewWindow().x, 1e-6f);
        EXPECT_NEAR(test.fViewWindowY, pCamera->GetViewWindow().y, 1e-6f);
    }
}

// An offset of 0.5 with a width of 1 ends at one and a half display widths, and a height of 1e30
// fits no integer pixel count. The kit refuses the window with one message, the camera asserts,
// and it carries on without a raster.
TEST_F(SceneCameraTest, AViewPortOutsideTheDisplayGetsNoWindow)
{
    TestSupport::KitMessages messages;
    TestSupport::ExpectAssertions assertions;
    TSceneCamera* pCamera = CameraWithViewPort(0.5f, 0.0f, 1.0f, 1e30f);
    EXPECT_EQ(1u, messages.Count());
    EXPECT_TRUE(assertions.Saw("pSubRaster != NULL")) << assertions.Expressions();
    EXPECT_EQ(nullptr, RwCameraGetRaster(pCamera->GetRwCamera()));
    // Its death says that it never got its raster.
    MarkAsGarbage(pCamera);
    TerminateGarbage();
    EXPECT_TRUE(assertions.Saw("raster != NULL")) << assertions.Expressions();
}

// A camera of a package read while its view's own package initialises (the level's, inside the
// game package's load) is set up before the view: the view makes its rasters then, and keeps them
// when it initialises, so that the camera draws without an assertion.
TEST_F(SceneCameraTest, ACameraSetUpBeforeItsViewInitialisesGetsItsWindows)
{
    // Opened before the first Initialize and read at the very end, so it covers both set-ups and
    // the camera's death.
    TestSupport::ExpectAssertions assertions;
    auto* pView = Create<TSceneView>();
    auto* pCamera = Create<TSceneCamera>();
    pCamera->SetRoot(m_pRoot);
    pCamera->SetSceneView(pView);
    pCamera->Initialize(false);
    ASSERT_NE(nullptr, RwCameraGetRaster(pCamera->GetRwCamera()));
    EXPECT_EQ((Window{0, 60, 720, 360}), WindowOf(RwCameraGetRaster(pCamera->GetRwCamera())));
    // The view has a raster although it is not initialised yet: the camera's need for a window
    // made it. The pointer is kept to show that the view's own Initialize does not replace it,
    // which would leave the camera's window on the old raster.
    RwRaster* pRaster = pView->GetRaster();
    ASSERT_NE(nullptr, pRaster);
    pView->Initialize(true);
    EXPECT_EQ(pRaster, pView->GetRaster());
    MarkAsGarbage(pCamera);
    TerminateGarbage();
    EXPECT_EQ(0u, assertions.Count()) << assertions.Expressions();
}

TEST_F(SceneCameraTest, ADisplayWithoutDepthGivesNoZRasters)
{
    // The depth has to be cleared before MakeView, and m_pView cannot serve here because SetUp
    // prepared it while the display still had depth.
    GraphicsGetDisplayMode()->m_nZDepth = 0;
    TSceneView* pView = MakeView();
    EXPECT_NE(nullptr, pView->GetRaster());
    EXPECT_EQ(nullptr, pView->GetZRaster());
    auto* pCamera = Create<TSceneCamera>();
    pCamera->SetRoot(m_pRoot);
    pCamera->SetSceneView(pView);
    pCamera->Initialize(false);
    EXPECT_NE(nullptr, RwCameraGetRaster(pCamera->GetRwCamera()));
    // A view without a depth raster is not an error: the colour window is cut as usual and the
    // depth window stays null.
    EXPECT_EQ(nullptr, RwCameraGetZRaster(pCamera->GetRwCamera()));
}

// Dropping perspective changes the projection but not the view window, whose half height is still
// 0.23300. The far plane is set nearer than the near plane to show that both are passed on as
// given, with no sorting or clamping.
TEST_F(SceneCameraTest, WithoutPerspectiveTheProjectionIsParallel)
{
    auto* pCamera = Create<TSceneCamera>();
    pCamera->SetRoot(m_pRoot);
    pCamera->SetSceneView(m_pView);
    pCamera->SetHasPerspective(false);
    pCamera->SetNearClippingPlane(0.5f);
    pCamera->SetFarClippingPlane(0.25f);
    pCamera->Initialize(false);
    EXPECT_EQ(rwPARALLEL, RwCameraGetProjection(pCamera->GetRwCamera()));
    EXPECT_NEAR(0.23300f, RwCameraGetViewWindow(pCamera->GetRwCamera())->y, 1e-5f);
    EXPECT_EQ(0.5f, RwCameraGetNearClipPlane(pCamera->GetRwCamera()));
    EXPECT_EQ(0.25f, RwCameraGetFarClipPlane(pCamera->GetRwCamera()));
}

// The marker (5, 6) is written straight to the kit, past the camera. Setting the angle the camera
// already has must leave it standing, and a new angle must overwrite it.
TEST_F(SceneCameraTest, OnlyANewFieldOfViewReachesTheKit)
{
    TSceneCamera* pCamera = MakeCamera(m_pRoot, nullptr, m_pView);
    const RwV2d marker{5.0f, 6.0f};
    RwCameraSetViewWindow(pCamera->GetRwCamera(), &marker);
    pCamera->SetFOV(pCamera->GetFOV());
    EXPECT_EQ(5.0f, RwCameraGetViewWindow(pCamera->GetRwCamera())->x);
    // A right angle gives tan(45 degrees) = 1 for the half width and 1 / (16/9) = 0.5625 for the
    // half height.
    pCamera->SetFOV(3.1415927f / 2.0f);
    EXPECT_NEAR(1.0f, RwCameraGetViewWindow(pCamera->GetRwCamera())->x, 1e-6f);
    EXPECT_NEAR(0.5625f, RwCameraGetViewWindow(pCamera->GetRwCamera())->y, 1e-6f);
}

// The pixel ratio is width over height, worked out at each call: 720 / 480 = 1.5, and after the
// change of width 640 / 480 = 1.3333334. It is separate from the ratio of the screen, which is 4:3
// even while the pixels are 3:2.
TEST_F(SceneCameraTest, AspectRatiosComeFromTheDisplay)
{
    EXPECT_EQ(4.0f / 3.0f, m_pView->GetScreenAspectRatio());
    EXPECT_EQ(1.5f, m_pView->GetPixelAspectRatio());
    GraphicsGetDisplayMode()->m_nWidth = 640;
    EXPECT_EQ(1.3333334f, m_pView->GetPixelAspectRatio());

    // A screen that is not 4:3 is refused, and the camera carries on.
    GraphicsGetDisplayMode()->m_nWidth = 720;
    GraphicsGetDisplayMode()->m_fScreenAspect = 16.0f / 9.0f;
    // Opened before the camera is made, because the screen's ratio is checked while the camera is
    // set up and not when the display mode is changed.
    TestSupport::ExpectAssertions assertions;
    TSceneCamera* pCamera = MakeCamera(m_pRoot, nullptr, m_pView);
    ASSERT_EQ(1u, assertions.Count());
    EXPECT_EQ("false", assertions.Captured()[0].sExpression);
    EXPECT_NE(nullptr, RwCameraGetRaster(pCamera->GetRwCamera()));
}

// The package gives the field of view in degrees, whereas SetFOV and GetFOV work in radians: 90
// has to arrive as a half width of tan(45 degrees) = 1.
TEST_F(SceneCameraTest, APackageCameraTakesItsValuesAtInitialisationOnly)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Camera.xmp",
                    "<tavPackage ContextMask='1'>\n"
                    "<TSceneView ID='$00000100'></TSceneView>\n"
                    "<TSceneRoot ID='$00000101'></TSceneRoot>\n"
                    "<TSceneCamera ID='$00000102'><Root>REF:$00000101</Root><Parent>REF:$00000101</Parent>\n"
                    "  <SceneView>REF:$00000100</SceneView><FOV>90</FOV><ViewPortSizeY>1</ViewPortSizeY>\n"
                    "  <ViewPortOffsetY>0</ViewPortOffsetY><NearClippingPlane>0.5</NearClippingPlane></TSceneCamera>\n"
                    "</tavPackage>\n");
    TXmlArchive archive;
    // Loading also initialises the instances, so the camera has its windows as soon as this
    // returns.
    archive.LoadFromFile("Data\\Camera.xmp", ELoadMode::LOAD_AUTO);
    // The cast is unchecked, so the id has to be the one the package text gives to the camera.
    auto* pCamera = static_cast<TSceneCamera*>(TInstance::FindInstance(0x102));
    ASSERT_NE(nullptr, pCamera);
    RwCamera* pRwCamera = pCamera->GetRwCamera();
    EXPECT_EQ((Window{0, 0, 720, 480}), WindowOf(RwCameraGetRaster(pRwCamera)));
    EXPECT_NEAR(1.0f, RwCameraGetViewWindow(pRwCamera)->x, 1e-6f);
    EXPECT_EQ(0.5f, RwCameraGetNearClipPlane(pRwCamera));

    // Stored values take effect at initialisation only.
    pCamera->SetNearClippingPlane(2.0f);
    EXPECT_EQ(2.0f, pCamera->GetNearClippingPlane());
    // The getter returns the stored 2.0 while the kit still clips at 0.5, so the getter does not
    // prove what is drawn with.
    EXPECT_EQ(0.5f, RwCameraGetNearClipPlane(pRwCamera));
}

// A package camera whose scene view is left out, left empty, names no instance or names an
// instance of another class is named once at load; it then stands idle: it never begins an
// update, so the kit hears nothing of it frame after frame, and its death says nothing more.
TEST_F(SceneCameraTest, APackageCameraWithoutItsViewIsNamedOnceAndStandsIdle)
{
    // In the first two rows the view is simply unset; in the last two the reference itself cannot
    // be resolved, hence the other form of report. The id 0x224 in the last row is that case's own
    // root, 0x124 + 0x100, an instance that exists but has the wrong class.
    const struct {
        const char* pView;
        uint32_t nCameraId;
        const char* pReport;
    } aCases[] = {
        {"", 0x121, ": SceneView is not set"},
        {"<SceneView></SceneView>", 0x122, ": SceneView is not set"},
        {"<SceneView>REF:$00000999</SceneView>", 0x123, "SceneView: REF:$00000999 names no instance"},
        {"<SceneView>REF:$00000224</SceneView>", 0x124, "SceneView: REF:$00000224 names a TSceneRoot; it takes a TSceneView"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pView);
        TestSupport::DataDrive drive;
        // Each case's root and camera have ids of their own: the instances outlive the case.
        char sPackage[320];
        // The line breaks matter: they put the camera's element on the third line, which the
        // report must name as "Viewless.xmp (3)". The root's id lies 0x100 above the camera's, so
        // 0x121 goes with 0x221. A longer text must still fit sPackage, as snprintf cuts off what
        // does not.
        std::snprintf(sPackage, sizeof(sPackage),
                      "<tavPackage ContextMask='1'>\n"
                      "<TSceneRoot ID='$%08X'></TSceneRoot>\n"
                      "<TSceneCamera ID='$%08X'><Root>REF:$%08X</Root>%s\n"
                      "</TSceneCamera>\n</tavPackage>\n",
                      c.nCameraId + 0x100, c.nCameraId, c.nCameraId + 0x100, c.pView);
        drive.WriteFile("Data/Viewless.xmp", sPackage);
        TestSupport::ExpectAssertions assertions;
        TestSupport::KitMessages messages;
        TXmlArchive archive;
        archive.LoadFromFile("Data\\Viewless.xmp", ELoadMode::LOAD_AUTO);
        auto* pCamera = static_cast<TSceneCamera*>(TInstance::FindInstance(c.nCameraId));
        ASSERT_NE(nullptr, pCamera);
        ASSERT_EQ(1u, assertions.Count()) << assertions.Expressions();
        EXPECT_NE(std::string::npos, assertions.Captured().back().sExpression.find("Viewless.xmp (3)"));
        EXPECT_NE(std::string::npos, assertions.Captured().back().sMessage.find(c.pReport))
            << assertions.Captured().back().sMessage;

        EXPECT_FALSE(pCamera->HasRaster());
        for (int nFrame = 0; nFrame < 3; ++nFrame) {
            EXPECT_FALSE(pCamera->BeginUpdate());
            // Called even though the update was refused: after a failed BeginUpdate this must stay
            // silent too.
            pCamera->EndUpdate();
        }
        EXPECT_EQ(0u, messages.Count());
        MarkAsGarbage(pCamera);
        TerminateGarbage();
        // Still the one assertion from the load, so neither the three frames nor the death added
        // another.
        EXPECT_EQ(1u, assertions.Count()) << assertions.Expressions();
    }
}

// The camera's windows own no pixels: the view may die first.
TEST_F(SceneCameraTest, AViewThatDiesFirstLeavesTheCamerasWindowsValid)
{
    TSceneCamera* pCamera = MakeCamera(m_pRoot, nullptr, m_pView);
    MarkAsGarbage(m_pView);
    TerminateGarbage();
    // Place and size are read from the window itself, which outlives the view; its pixels are not
    // touched.
    RwRaster* pWindow = RwCameraGetRaster(pCamera->GetRwCamera());
    ASSERT_NE(nullptr, pWindow);
    EXPECT_EQ((Window{0, 60, 720, 360}), WindowOf(pWindow));
    // Nothing is checked after this. The point is that the camera can free windows whose parent
    // raster went first.
    MarkAsGarbage(pCamera);
    TerminateGarbage();
}

} // namespace
