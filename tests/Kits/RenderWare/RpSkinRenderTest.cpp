// The skinned cannon drawn by the kit in a posed frame: its base turned and its barrel raised
// by the hierarchy that its atomic names, against a reference image.
#include "Kits/RenderWare/RpSkin.h"

#include "Kits/RenderWare/AnimationFixtures.h"
#include "Kits/RenderWare/RpHAnim.h"
#include "Kits/RenderWare/RpWorld.h"
#include "Kits/RenderWare/RwCamera.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "Kits/RenderWare/StartedEngine.h"
#include "SampleCannon.h"
#include "Support/GoldenImage.h"

#include <gtest/gtest.h>

namespace {

// The upper corner comes first, then the lower; a world refuses a box given the other way round.
constexpr RwBBox SKIN_WORLD_BOX{{100, 100, 100}, {-100, -100, -100}};
constexpr RwRGBA SKIN_BACKGROUND{16, 24, 48, 255};

// Owns a world with one camera that draws into its own 720 x 480 colour and depth rasters. The
// clump is made by the test and handed over through m_pClump for TearDown to release.
class SkinRender : public StartedEngine {
protected:
    // RenderWare takes plugins only before its engine is opened, so they are attached in this hook
    // and not in SetUp, where the base has already started the engine.
    void AttachPlugins() override
    {
        ASSERT_TRUE(RpHAnimPluginAttach());
        ASSERT_TRUE(RpSkinPluginAttach());
    }
    void SetUp() override
    {
        StartedEngine::SetUp();
        m_pWorld = RpWorldCreate(&SKIN_WORLD_BOX);
        m_pRaster = RwRasterCreate(720, 480, 0, rwRASTERTYPECAMERA);
        m_pZRaster = RwRasterCreate(720, 480, 0, rwRASTERTYPEZBUFFER);
        m_pCamera = RwCameraCreate();
        m_pCameraFrame = RwFrameCreate();
        // Above and before the cannon, looking down on it.
        const RwV3d right{1, 0, 0};
        const RwV3d back{0, 2.5f, -7.0f};
        // The tilt replaces the frame's matrix and the offset is applied after it, so the offset
        // runs along the world's axes. In the other order the rotation would swing the camera's
        // position as well.
        RwFrameRotate(m_pCameraFrame, &right, 12, rwCOMBINEREPLACE);
        RwFrameTranslate(m_pCameraFrame, &back, rwCOMBINEPOSTCONCAT);
        RwCameraSetFrame(m_pCamera, m_pCameraFrame);
        RwCameraSetRaster(m_pCamera, m_pRaster);
        RwCameraSetZRaster(m_pCamera, m_pZRaster);
        // The height is scaled by 480 / 720, which gives 0.333 to a width of 0.5 and keeps the
        // cannon undistorted on the raster.
        const RwV2d window{0.5f, 0.5f * 480 / 720};
        RwCameraSetViewWindow(m_pCamera, &window);
        RwCameraSetFarClipPlane(m_pCamera, 50);
        RpWorldAddCamera(m_pWorld, m_pCamera);
        RwRenderStateSet(rwRENDERSTATECULLMODE, reinterpret_cast<void*>(rwCULLMODECULLBACK));
    }
    void TearDown() override
    {
        // Null if the test failed before making its clump. The clump leaves the world before it is
        // destroyed, since destroying a member is reported.
        if (m_pClump != nullptr) {
            RpWorldRemoveClump(m_pWorld, m_pClump);
            RpClumpDestroy(m_pClump);
        }
        // Destroying the world releases the camera still in it; the camera then goes before the
        // frame and rasters it refers to.
        RpWorldDestroy(m_pWorld);
        RwCameraDestroy(m_pCamera);
        RwFrameDestroy(m_pCameraFrame);
        RwRasterDestroy(m_pRaster);
        RwRasterDestroy(m_pZRaster);
        StartedEngine::TearDown();
    }
    // Draws one complete picture and returns a copy of it. Colour and depth are both cleared, so
    // the second picture owes nothing to the first.
    std::vector<uint8_t> RenderWorld()
    {
        // EXPECT and not ASSERT, because a fatal assertion cannot return from a function that has
        // a result.
        EXPECT_EQ(m_pCamera, RwCameraBeginUpdate(m_pCamera));
        RwCameraClear(m_pCamera, &SKIN_BACKGROUND, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        RpWorldRender(m_pWorld);
        RwCameraEndUpdate(m_pCamera);
        return Platform::DisplayReadBackBuffer();
    }

    RpWorld* m_pWorld = nullptr;
    RwRaster* m_pRaster = nullptr;
    RwRaster* m_pZRaster = nullptr;
    RwCamera* m_pCamera = nullptr;
    RwFrame* m_pCameraFrame = nullptr;
    RpClump* m_pClump = nullptr;
};

TEST_F(SkinRender, PosedCannonMatchesItsReference)
{
    m_pClump = CreateSampleCannon();
    ASSERT_NE(nullptr, m_pClump);
    RpWorldAddClump(m_pWorld, m_pClump);
    // The hierarchy hangs on the first child of the clump's root frame, not on the root itself.
    RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(RpClumpGetFrame(m_pClump)->child);
    ASSERT_NE(nullptr, pHierarchy);
    RpSkinAtomicSetHAnimHierarchy(m_pClump->atomics[0], pHierarchy);
    // The picture before any animation, kept to show that the pose changes something.
    const std::vector<uint8_t> rest = RenderWorld();

    // The base turned by 45 degrees, then the barrel raised half way (the sum of both animations).
    AnimationPtr pTurn(CreateSampleCannonRotateY());
    AnimationPtr pRaise(CreateSampleCannonRotateX());
    // A hierarchy plays one current animation, so the raise is evaluated on a second one with the
    // same nodes.
    RpHAnimHierarchy* pRaised = RpHAnimHierarchyCreateFromHierarchy(pHierarchy, 0, sizeof(RpHAnimInterpFrame));
    RpHAnimHierarchySetCurrentAnim(pHierarchy, pTurn.get());
    RpHAnimHierarchySetCurrentAnimTime(pHierarchy, 0.25f);
    RpHAnimHierarchySetCurrentAnim(pRaised, pRaise.get());
    RpHAnimHierarchySetCurrentAnimTime(pRaised, 0.5f);
    // The raise's barrel on the turn's base: the barrel node's pose comes from the raise.
    auto* pBarrel = static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(pHierarchy->currentAnim, 1));
    *pBarrel = *static_cast<RpHAnimInterpFrame*>(RtAnimInterpolatorGetInterpFrame(pRaised->currentAnim, 1));
    // Goes only now, as the barrel's pose had to be copied out of its interpolator first.
    RpHAnimHierarchyDestroy(pRaised);
    // Has to follow the copy: the matrices are built from the interpolated frames, and an earlier
    // update would miss the raised barrel.
    RpHAnimHierarchyUpdateMatrices(pHierarchy);
    const std::vector<uint8_t> posed = RenderWorld();
    EXPECT_NE(rest, posed) << "the pose shows";
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Kits/RenderWare/golden/skinned_cannon_posed.png", posed, 720, 480));
}

} // namespace
