// Atomics drawn through pipelines: the default lit, textured path (against a reference image),
// replaced and restored callbacks, the world's render and bounding spheres.
#include "Kits/RenderWare/RpAtomic.h"

#include "ClumpWriter.h"
#include "Kits/RenderWare/KitStreamFixtures.h"
#include "Kits/RenderWare/ModelFixtures.h"
#include "Kits/RenderWare/RpClump.h"
#include "Kits/RenderWare/RpClumpStream.h"
#include "Kits/RenderWare/RpGeometryInstance.h"
#include "Kits/RenderWare/RpLight.h"
#include "Kits/RenderWare/RpWorld.h"
#include "Kits/RenderWare/RwCamera.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "Kits/RenderWare/RwTexDictionary.h"
#include "Kits/RenderWare/RxPipeline.h"
#include "Kits/RenderWare/StartedEngine.h"
#include "Support/GoldenImage.h"
#include "Support/KitMessages.h"
#include "Support/TestDisplay.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::Pixel;
using TestSupport::PixelAt;
using TestSupport::PixelNear;

// The upper corner comes first, then the lower. The box has room for the camera at z = -14 and for
// the atomic that one test puts behind it at z = -20.
constexpr RwBBox WORLD_BOX{{100, 100, 100}, {-100, -100, -100}};
// The same colour twice, once for clearing and once for comparing pixels; change both together.
constexpr RwRGBA BACKGROUND{16, 24, 48, 255};
constexpr Pixel BACKGROUND_PIXEL{16, 24, 48, 255};

// A 4 x 4 checker of warm white and orange.
RwTexture* CreateCheckerTexture(const char* pName)
{
    RwImage* pImage = RwImageCreate(4, 4, 32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Rows are stepped by the image's stride, which need not be 4 * 4 bytes; the pixel at
            // x = 2, y = 1 starts at stride + 8.
            uint8_t* p = pImage->pixels.data() + y * pImage->stride + 4 * x;
            // Squares whose x + y is even are the light ones, beginning with the corner (0, 0).
            const bool bLight = ((x + y) & 1) == 0;
            p[0] = 255;
            p[1] = bLight ? 240 : 140;
            p[2] = bLight ? 220 : 40;
            p[3] = 255;
        }
    RwTexture* pTexture = RwTextureCreate(pImage);
    // The name ties the texture to a model file: a material read from a stream asks the current
    // dictionary for it.
    RwTextureSetName(pTexture, pName);
    pTexture->filterAddressing = 0x1101; // nearest, repeated
    return pTexture;
}

// A world seen by a camera on the back buffer, and the objects put into it.
class AtomicRender : public StartedEngine {
protected:
    // The engine has to be running before the world, rasters and camera can be made, so the base
    // class comes first.
    void SetUp() override
    {
        StartedEngine::SetUp();
        m_pWorld = RpWorldCreate(&WORLD_BOX);
        // Both rasters have the size of the back buffer, 720 x 480, on which the pixel positions
        // in the tests rely.
        m_pRaster = RwRasterCreate(720, 480, 0, rwRASTERTYPECAMERA);
        m_pZRaster = RwRasterCreate(720, 480, 0, rwRASTERTYPEZBUFFER);
        m_pCamera = RwCameraCreate();
        RwFrame* pFrame = NewFrame();
        // The camera looks along +z from 14 units before the origin. Its right is then -x, which
        // is why shapes and lights in these tests seem mirrored in x.
        const RwV3d back{0, 0, -14};
        RwFrameTranslate(pFrame, &back, rwCOMBINEREPLACE);
        RwCameraSetFrame(m_pCamera, pFrame);
        RwCameraSetRaster(m_pCamera, m_pRaster);
        RwCameraSetZRaster(m_pCamera, m_pZRaster);
        // Half the view's width and height at distance 1. At the origin, 14 away, the view reaches
        // 5.6 to each side and 3.73 up and down, about 64 pixels per unit both ways, so a quad of
        // side 2 covers some 129 pixels.
        const RwV2d window{0.4f, 0.4f * 480 / 720};
        RwCameraSetViewWindow(m_pCamera, &window);
        RwCameraSetFarClipPlane(m_pCamera, 50);
        RpWorldAddCamera(m_pWorld, m_pCamera);
        // Front faces are the ones wound counter-clockwise on the screen.
        RwRenderStateSet(rwRENDERSTATECULLMODE, reinterpret_cast<void*>(rwCULLMODECULLBACK));
    }

    // Clumps and lights leave the world before they are destroyed, while the world still exists.
    // The frames follow the camera and lights that stand on them, and the engine stops last
    // because all the calls before need it.
    void TearDown() override
    {
        for (RpClump* pClump : m_Clumps) {
            RpWorldRemoveClump(m_pWorld, pClump);
            RpClumpDestroy(pClump);
        }
        for (RpLight* pLight : m_Lights) {
            RpWorldRemoveLight(m_pWorld, pLight);
            RpLightDestroy(pLight);
        }
        RpWorldDestroy(m_pWorld);
        RwCameraDestroy(m_pCamera);
        RwRasterDestroy(m_pRaster);
        RwRasterDestroy(m_pZRaster);
        for (RwFrame* pFrame : m_Frames)
            RwFrameDestroy(pFrame);
        StartedEngine::TearDown();
    }

    // For frames that nothing else destroys: those of the camera, the lights and a parent frame. A
    // clump's own frame must not come from here, or it would be destroyed twice.
    RwFrame* NewFrame()
    {
        m_Frames.push_back(RwFrameCreate());
        return m_Frames.back();
    }

    // A clump of one atomic on its own frame, in the world; the clump owns the frame.
    RpAtomic* AddAtomic(RpGeometry* pGeometry, const RwV3d& position)
    {
        RpClump* pClump = RpClumpCreate();
        RwFrame* pFrame = RwFrameCreate();
        RwFrameTranslate(pFrame, &position, rwCOMBINEREPLACE);
        RpClumpSetFrame(pClump, pFrame);
        RpAtomic* pAtomic = RpAtomicCreate();
        // The atomic holds its own reference to the geometry, so the caller still has to destroy
        // the one it created and may do so while the atomic lives.
        RpAtomicSetGeometry(pAtomic, pGeometry, 0);
        // Atomic and clump share one frame, so moving the atomic's frame moves the clump.
        RpAtomicSetFrame(pAtomic, pFrame);
        RpClumpAddAtomic(pClump, pAtomic);
        AddClump(pClump);
        return pAtomic;
    }

    // Being on the list means that TearDown removes and destroys the clump. A test that destroys
    // one itself must take it off the list as well.
    void AddClump(RpClump* pClump)
    {
        RpWorldAddClump(m_pWorld, pClump);
        m_Clumps.push_back(pClump);
    }

    // The placement replaces the frame's matrix, so the caller can change and reuse its own for
    // the next light. The radius matters for the point light; ambient and directional lights leave
    // it at 0.
    void AddLight(RpLightType eType, const RwRGBAReal& color, const RwMatrix& placement, float fRadius = 0)
    {
        RpLight* pLight = RpLightCreate(eType);
        RpLightSetColor(pLight, &color);
        RpLightSetRadius(pLight, fRadius);
        RwFrame* pFrame = NewFrame();
        RwFrameTransform(pFrame, &placement, rwCOMBINEREPLACE);
        RpLightSetFrame(pLight, pFrame);
        RpWorldAddLight(m_pWorld, pLight);
        m_Lights.push_back(pLight);
    }

    // The world drawn through the camera onto a cleared back buffer.
    std::vector<uint8_t> RenderWorld()
    {
        // Begin returns the camera when it succeeds. Between begin and end the world leaves out
        // what this camera cannot see, and the pixels are read after the end, when the drawing is
        // complete.
        EXPECT_EQ(m_pCamera, RwCameraBeginUpdate(m_pCamera));
        // Depth is cleared with the colour, so a test can render several times without earlier
        // pictures hiding later ones.
        RwCameraClear(m_pCamera, &BACKGROUND, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
        RpWorldRender(m_pWorld);
        RwCameraEndUpdate(m_pCamera);
        return Platform::DisplayReadBackBuffer();
    }

    RpWorld* m_pWorld = nullptr;
    RwRaster* m_pRaster = nullptr;
    RwRaster* m_pZRaster = nullptr;
    RwCamera* m_pCamera = nullptr;
    // Frames the fixture must destroy; those made in AddAtomic go with their clumps.
    std::vector<RwFrame*> m_Frames;
    std::vector<RpClump*> m_Clumps;
    std::vector<RpLight*> m_Lights;
};

// A clump written by the model writer, with a cube whose material names the texture "checker",
// read back while a dictionary holding that texture is current.
RpClump* WriteAndReadTexturedCube(RwTexture* pTexture)
{
    RpMaterial* pMaterial = RpMaterialCreate();
    pMaterial->color = {255, 255, 230, 255};
    pMaterial->surfaceProps = {1.0f, 0.0f, 1.0f};
    RpMaterialSetTexture(pMaterial, pTexture);
    RpGeometry* pGeometry = CreateCubeGeometry(rpGEOMETRYPOSITIONS | rpGEOMETRYTEXTURED | rpGEOMETRYNORMALS |
                                                   rpGEOMETRYLIGHT | rpGEOMETRYMODULATEMATERIALCOLOR,
                                               pMaterial);
    // The geometry's material list keeps its own reference, so the local one can go.
    RpMaterialDestroy(pMaterial);
    RpClump* pSource = RpClumpCreate();
    RwFrame* pFrame = RwFrameCreate();
    const RwV3d up{0, 1, 0};
    const RwV3d right{1, 0, 0};
    // The turn about x is applied after the turn about y. Together they show the camera three
    // faces of the cube, each lit differently.
    RwFrameRotate(pFrame, &up, 35, rwCOMBINEREPLACE);
    RwFrameRotate(pFrame, &right, -25, rwCOMBINEPOSTCONCAT);
    RpClumpSetFrame(pSource, pFrame);
    RpAtomic* pAtomic = RpAtomicCreate();
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    RpGeometryDestroy(pGeometry);
    RpAtomicSetFrame(pAtomic, pFrame);
    RpClumpAddAtomic(pSource, pAtomic);
    ChunkWriter writer;
    EXPECT_TRUE(WriteClump(writer, pSource));
    // The source is gone before the reading starts, so the clump returned must be built from the
    // written bytes alone.
    RpClumpDestroy(pSource);

    RwTexDictionary* pDictionary = RwTexDictionaryCreate();
    RwTexDictionaryAddTexture(pDictionary, pTexture);
    // The dictionary has to be current during the read, for that is where the material looks up
    // its texture by name.
    RwTexDictionarySetCurrent(pDictionary);
    MemoryStream stream(writer.Data());
    RpClump* pClump = nullptr;
    // Puts the stream at the clump's chunk. If there is none, the function returns null, and the
    // caller must check for it.
    if (RwStreamFindChunk(stream, rwID_CLUMP, nullptr, nullptr))
        pClump = RpClumpStreamRead(stream);
    // Cleared before the dictionary is destroyed, so that no later read looks into a dead one.
    RwTexDictionarySetCurrent(nullptr);
    RwTexDictionaryDestroy(pDictionary);
    return pClump;
}

TEST_F(AtomicRender, LitTexturedModelFromAModelFileMatchesItsReference)
{
    RwTexture* pTexture = CreateCheckerTexture("checker");
    RpClump* pClump = WriteAndReadTexturedCube(pTexture);
    RwTextureDestroy(pTexture);
    ASSERT_NE(nullptr, pClump);
    ASSERT_EQ(1, RpClumpGetNumAtomics(pClump));
    ASSERT_NE(nullptr, RpGeometryGetMaterial(RpAtomicGetGeometry(pClump->atomics[0]), 0)->texture)
        << "the material found its texture in the dictionary";
    AddClump(pClump);

    // One matrix serves all the lights in turn; it is set anew or replaced before each use.
    RwMatrix placement;
    RwMatrixSetIdentity(&placement);
    AddLight(rpLIGHTAMBIENT, {0.15f, 0.15f, 0.2f, 1}, placement);
    // Sunlight from the upper left, in front of the cube.
    const RwV3d sunAxis{1, 0, 0};
    // A directional light shines along its frame's z axis. Turned 40 degrees about x and then -30
    // about y, (0, 0, 1) becomes about (-0.38, -0.64, 0.66): downwards, away from the camera and
    // towards -x, the right of the picture.
    const RwV3d sunTurn{0, 1, 0};
    RwMatrixRotate(&placement, &sunAxis, 40, rwCOMBINEREPLACE);
    RwMatrixRotate(&placement, &sunTurn, -30, rwCOMBINEPOSTCONCAT);
    AddLight(rpLIGHTDIRECTIONAL, {0.7f, 0.7f, 0.6f, 1}, placement);
    // A reddish point light close to the cube's right side.
    RwMatrixSetIdentity(&placement);
    // Minus x is the right side on the screen, and z = -2.5 lies between cube and camera. The
    // light is about 2.96 from the cube's centre, within its radius of 3.5.
    placement.pos = {-1.5f, -0.5f, -2.5f};
    AddLight(rpLIGHTPOINT, {1.0f, 0.2f, 0.1f, 1}, placement, 3.5f);

    const std::vector<uint8_t> pixels = RenderWorld();
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Kits/RenderWare/golden/lit_textured_cube.png", pixels, 720, 480));
    // A corner pixel must keep the background colour, which the camera's clear and not the cube
    // has put there.
    EXPECT_TRUE(PixelNear(PixelAt(pixels, 720, 5, 5), BACKGROUND_PIXEL)) << "the cube stays in the middle";
}

// What the callbacks below saw. They are plain functions with no pointer to a test, so they write
// to one global log.
struct CallLog {
    // Counted by both LoggingRender and CountingAtomicRender, so a test that uses both sees their
    // sum.
    int nRender = 0;
    int nLighting = 0;
    int nOrder = 0; // 1: lighting came first
    // The arguments of the latest call; each call overwrites them.
    RxXboxInstanceData* pData = nullptr;
    void* pObject = nullptr;
    uint8_t nType = 0;
    uint32_t nFlags = 0;
    // Must be set before LoggingRender runs, which calls it without a check.
    RxXboxAllInOneRenderCallBack pStandardRender = nullptr;
};
// A test that uses the log resets it first. The reset also clears pStandardRender, so that is
// filled in afterwards.
CallLog g_Log;

void LoggingRender(RxXboxInstanceData* pData, void* pObject, uint8_t nType, uint32_t nFlags)
{
    ++g_Log.nRender;
    // Lighting counts as first if it has run at any time since the log was reset, so this tells
    // the order just for the first render after a reset.
    g_Log.nOrder = g_Log.nLighting > 0 ? 1 : 0;
    g_Log.pData = pData;
    g_Log.pObject = pObject;
    g_Log.nType = nType;
    g_Log.nFlags = nFlags;
    // Passes the call on, so the object is still drawn and the pixel checks hold with the
    // replacement in place.
    g_Log.pStandardRender(pData, pObject, nType, nFlags);
}

// Counts and does not call the standard lighting. The quad it is used with is unlit and stays
// white all the same.
void LoggingLighting(void*) { ++g_Log.nLighting; }

// Stands in for an atomic's whole render: it draws nothing and the pipeline is not run, so the
// background stays visible.
RpAtomic* CountingAtomicRender(RpAtomic* pAtomic)
{
    ++g_Log.nRender;
    return pAtomic;
}

// A quad of side 2 round the origin facing the camera (unlit and white without flags).
RpGeometry* CreateWhiteQuad(RpMaterial* pMaterial, uint32_t nFlags = 0)
{
    // The empty braces set all texture coordinates to zero. Normals, if asked for, stay (0, 0, 1),
    // facing away from the camera; the lit cases use ambient light, for which direction does not
    // matter.
    RpGeometry* pGeometry = CreateQuadGeometry(nFlags, {}, pMaterial);
    // Corner (0, 0) goes to (1, -1) and (1, 1) to (-1, 1). Mirroring also turns the winding round,
    // so the quad shows its front to the camera and is not culled.
    for (RwV3d& v : pGeometry->morphTargets[0].verts)
        v = {1 - 2 * v.x, 2 * v.y - 1, 0}; // mirrored in x: the camera's right points left
    // The corners are 1.414 from the centre, so 1.5 encloses them; the sphere decides whether the
    // quad is in view.
    pGeometry->morphTargets[0].boundingSphere = {{0, 0, 0}, 1.5f};
    return pGeometry;
}

TEST_F(AtomicRender, PipelineCallbacksAreReplacedAndRestored)
{
    // A pipeline built as a plug-in builds its own, with the standard callbacks swapped out.
    RxPipeline* pPipeline = RxPipelineCreate();
    ASSERT_NE(nullptr, pPipeline);
    pPipeline->pluginId = 0xACDE00;
    // Nodes can be added only while the pipeline is locked, and unlocking finishes it. The null at
    // the end of the add call closes its list of nodes.
    ASSERT_EQ(pPipeline, RxPipelineLock(pPipeline));
    ASSERT_EQ(pPipeline, RxLockedPipeAddFragment(pPipeline, nullptr, RxNodeDefinitionGetXboxAtomicAllInOne(), nullptr));
    ASSERT_EQ(pPipeline, RxLockedPipeUnlock(pPipeline));
    int32_t nIndex = -1;
    RxPipelineNode* pNode =
        RxPipelineFindNodeByName(pPipeline, RxNodeDefinitionGetXboxAtomicAllInOne()->name, nullptr, &nIndex);
    ASSERT_NE(nullptr, pNode);
    EXPECT_EQ(0, nIndex);
    // Reset first, then the standard callback is stored, because the reset would wipe it.
    g_Log = {};
    g_Log.pStandardRender = RxXboxAllInOneGetRenderCallBack(pNode);
    // Kept in a local so that it can be put back later; LoggingLighting has no use for it.
    RxXboxAllInOneLightingCallBack pStandardLighting = RxXboxAllInOneGetLightingCallBack(pNode);
    ASSERT_NE(nullptr, g_Log.pStandardRender);
    ASSERT_NE(nullptr, pStandardLighting);
    RxXboxAllInOneSetRenderCallBack(pNode, LoggingRender);
    RxXboxAllInOneSetLightingCallBack(pNode, LoggingLighting);
    EXPECT_EQ(LoggingRender, RxXboxAllInOneGetRenderCallBack(pNode));

    RpMaterial* pMaterial = RpMaterialCreate();
    RpGeometry* pGeometry = CreateWhiteQuad(pMaterial);
    RpAtomic* pAtomic = AddAtomic(pGeometry, {0, 0, 0});
    RpAtomicSetPipeline(pAtomic, pPipeline);
    EXPECT_EQ(pPipeline, RpAtomicGetPipeline(pAtomic));
    std::vector<uint8_t> pixels = RenderWorld();
    EXPECT_EQ(1, g_Log.nRender);
    EXPECT_EQ(1, g_Log.nLighting);
    EXPECT_EQ(1, g_Log.nOrder) << "lighting before rendering";
    // Read after rendering, as the instance data is made for the geometry when it is drawn.
    EXPECT_EQ(pGeometry->instance, g_Log.pData);
    EXPECT_EQ(pAtomic, g_Log.pObject);
    EXPECT_EQ(rpATOMIC, g_Log.nType);
    EXPECT_EQ(RpGeometryGetFlags(pGeometry), g_Log.nFlags);
    // Pixel (360, 240) is the middle of the picture, where the origin and so the quad appear.
    EXPECT_TRUE(PixelNear(PixelAt(pixels, 720, 360, 240), {255, 255, 255, 255}))
        << "the standard callback, called by the replacement, drew";

    // The atomic's own render callback comes before the pipeline; NULL puts the default back.
    const RpAtomicCallBackRender pDefault = RpAtomicGetRenderCallBack(pAtomic);
    RpAtomicSetRenderCallBack(pAtomic, CountingAtomicRender);
    EXPECT_EQ(CountingAtomicRender, RpAtomicGetRenderCallBack(pAtomic));
    pixels = RenderWorld();
    // The second count comes from CountingAtomicRender. Lighting stays at 1 because the pipeline
    // was not reached.
    EXPECT_EQ(2, g_Log.nRender);
    EXPECT_EQ(1, g_Log.nLighting);
    EXPECT_TRUE(PixelNear(PixelAt(pixels, 720, 360, 240), BACKGROUND_PIXEL));
    RpAtomicSetRenderCallBack(pAtomic, nullptr);
    EXPECT_EQ(pDefault, RpAtomicGetRenderCallBack(pAtomic));

    // Restored callbacks draw through the pipeline as before; the default pipeline and a skinned
    // pipeline too.
    RxXboxAllInOneSetRenderCallBack(pNode, g_Log.pStandardRender);
    RxXboxAllInOneSetLightingCallBack(pNode, pStandardLighting);
    RxPipeline* pSkinned = RxPipelineCreate();
    RxPipelineLock(pSkinned);
    RxLockedPipeAddFragment(pSkinned, nullptr, RxNodeDefinitionGetXboxSkinAtomicAllInOne(), nullptr);
    RxLockedPipeUnlock(pSkinned);
    EXPECT_NE(nullptr, RxPipelineFindNodeByName(pSkinned, RxNodeDefinitionGetXboxSkinAtomicAllInOne()->name,
                                                nullptr, nullptr));
    // Null stands for the default pipeline; the cast gives the list one element type.
    for (RxPipeline* pUsed : {pPipeline, pSkinned, static_cast<RxPipeline*>(nullptr)}) {
        RpAtomicSetPipeline(pAtomic, pUsed);
        pixels = RenderWorld();
        EXPECT_TRUE(PixelNear(PixelAt(pixels, 720, 360, 240), {255, 255, 255, 255}));
    }
    // Still 2 after three more pictures, so neither the logging nor the counting callback is in
    // use any longer.
    EXPECT_EQ(2, g_Log.nRender);
    // The atomic lives until TearDown, so it must let go of the pipeline before that is destroyed.
    RpAtomicSetPipeline(pAtomic, nullptr);
    _rxPipelineDestroy(pSkinned);
    _rxPipelineDestroy(pPipeline);
    RpGeometryDestroy(pGeometry);
    RpMaterialDestroy(pMaterial);
}

TEST_F(AtomicRender, MaterialColourPrelightAndLightsColourTheMeshes)
{
    RwMatrix placement;
    RwMatrixSetIdentity(&placement);
    AddLight(rpLIGHTAMBIENT, {0.5f, 0.5f, 0.5f, 1}, placement);
    const uint32_t LIT = rpGEOMETRYLIGHT | rpGEOMETRYNORMALS;
    // The light gives 0.5 in each colour. Lit with ambient 0.5, red is 255 * 0.5 * 0.5 = 64 and
    // green 128 * 0.25 = 32. In the last case the black material is not applied, its flag being
    // absent: 128 comes from the light and the prelight adds 64 to red, about 191. Unlit tinting
    // multiplies: 0x80 * 128 / 255 gives 0x40.
    const struct Case {
        const char* pName;
        uint32_t nFlags;
        RwRGBA materialColor;
        float fAmbient;
        // Used just by the cases with the prelit flag; without it the geometry has no colours and
        // the loop that sets them does nothing.
        RwRGBA prelight;
        Pixel expected;
    } cases[] = {
        {"unlit shows its prelight colours", rpGEOMETRYPRELIT, {255, 0, 0, 255}, 1, {0x40, 0x80, 0xC0, 255},
         {0x40, 0x80, 0xC0, 255}},
        {"unlit prelight tinted by the material", rpGEOMETRYPRELIT | rpGEOMETRYMODULATEMATERIALCOLOR,
         {255, 128, 0, 255}, 1, {0x40, 0x80, 0xC0, 255}, {0x40, 0x40, 0, 255}},
        {"unlit without colours shows the tint", rpGEOMETRYMODULATEMATERIALCOLOR, {255, 128, 0, 255}, 1, {},
         {255, 128, 0, 255}},
        {"lit by the ambient light and surface", LIT | rpGEOMETRYMODULATEMATERIALCOLOR, {255, 128, 0, 255}, 0.5f, {},
         {64, 32, 0, 255}},
        {"lit, prelight adds as emitted light", LIT | rpGEOMETRYPRELIT, {0, 0, 0, 255}, 1, {0x40, 0, 0, 255},
         {191, 128, 128, 255}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pName);
        RpMaterial* pMaterial = RpMaterialCreate();
        pMaterial->color = test.materialColor;
        pMaterial->surfaceProps = {test.fAmbient, 0, 1};
        RpGeometry* pGeometry = CreateWhiteQuad(pMaterial, test.nFlags);
        for (RwRGBA& color : pGeometry->preLitLum)
            color = test.prelight;
        AddAtomic(pGeometry, {0, 0, 0});
        const Pixel pixel = PixelAt(RenderWorld(), 720, 360, 240);
        EXPECT_TRUE(PixelNear(pixel, test.expected)) << pixel << " instead of " << test.expected;
        // The clump is taken off the list and out of the world here, so that the next case's quad
        // is seen alone and TearDown does not destroy this one again.
        RpClump* pClump = m_Clumps.back();
        m_Clumps.pop_back();
        RpWorldRemoveClump(m_pWorld, pClump);
        RpClumpDestroy(pClump);
        RpGeometryDestroy(pGeometry);
        RpMaterialDestroy(pMaterial);
    }
}

TEST_F(AtomicRender, PipelineMisuseIsRefused)
{
    TestSupport::KitMessages messages;
    RxPipeline* pPipeline = RxPipelineCreate();
    // Adding and unlocking both need a locked pipeline. These two refusals and the second lock
    // below make the three messages counted later.
    EXPECT_EQ(nullptr, RxLockedPipeAddFragment(pPipeline, nullptr, RxNodeDefinitionGetXboxAtomicAllInOne(), nullptr));
    EXPECT_EQ(nullptr, RxLockedPipeUnlock(pPipeline));
    ASSERT_EQ(pPipeline, RxPipelineLock(pPipeline));
    EXPECT_EQ(nullptr, RxPipelineLock(pPipeline));
    // Starts at a value that is not a valid result here, so the 0 checked below must have been
    // written by the call.
    uint32_t nFirst = 99;
    RxLockedPipeAddFragment(pPipeline, &nFirst, RxNodeDefinitionGetXboxAtomicAllInOne(),
                            RxNodeDefinitionGetXboxAtomicAllInOne(), nullptr);
    EXPECT_EQ(0u, nFirst);
    RxLockedPipeUnlock(pPipeline);
    const char* pName = RxNodeDefinitionGetXboxAtomicAllInOne()->name;
    RxPipelineNode* pFirst = RxPipelineFindNodeByName(pPipeline, pName, nullptr, nullptr);
    int32_t nIndex = -1;
    // A search given a node goes on behind it, so the second of two nodes with the same name is
    // found, at index 1.
    EXPECT_EQ(&pPipeline->nodes[1], RxPipelineFindNodeByName(pPipeline, pName, pFirst, &nIndex));
    EXPECT_EQ(1, nIndex);
    EXPECT_EQ(nullptr, RxPipelineFindNodeByName(pPipeline, "nodeNothing.csl", nullptr, nullptr));
    // Looking for an unknown name returns null and adds no message to the three refusals.
    EXPECT_EQ(3u, messages.Count());

    // An atomic whose pipeline has no all-in-one node is not drawn, and the kit says why.
    RxPipeline* pEmpty = RxPipelineCreate();
    RpMaterial* pMaterial = RpMaterialCreate();
    RpGeometry* pGeometry = CreateWhiteQuad(pMaterial);
    RpAtomic* pAtomic = AddAtomic(pGeometry, {0, 0, 0});
    RpAtomicSetPipeline(pAtomic, pEmpty);
    const std::vector<uint8_t> pixels = RenderWorld();
    EXPECT_TRUE(PixelNear(PixelAt(pixels, 720, 360, 240), BACKGROUND_PIXEL));
    // One more message for one picture: the empty pipeline is reported once when the atomic is
    // drawn.
    EXPECT_EQ(4u, messages.Count());
    RpAtomicSetPipeline(pAtomic, nullptr);
    _rxPipelineDestroy(pEmpty);
    _rxPipelineDestroy(pPipeline);
    RpGeometryDestroy(pGeometry);
    RpMaterialDestroy(pMaterial);
}

TEST_F(AtomicRender, WorldRenderLeavesOutHiddenAndUnflaggedAtomics)
{
    RpMaterial* pMaterial = RpMaterialCreate();
    RpGeometry* pGeometry = CreateWhiteQuad(pMaterial);
    RpAtomic* pSeen = AddAtomic(pGeometry, {0, 0, 0});
    // Six units behind the camera at z = -14, so it fails the view test but not the flag test.
    RpAtomic* pBehind = AddAtomic(pGeometry, {0, 0, -20});
    RpAtomic* pUnflagged = AddAtomic(pGeometry, {1, 0, 0});
    // Replaces the flags with the collision one alone. The atomic stands in view, so the missing
    // render flag is what keeps it out.
    RpAtomicSetFlags(pUnflagged, rpATOMICCOLLISIONTEST);
    for (RpAtomic* pAtomic : {pSeen, pBehind, pUnflagged})
        RpAtomicSetRenderCallBack(pAtomic, CountingAtomicRender);
    g_Log = {};
    RenderWorld();
    EXPECT_EQ(1, g_Log.nRender);
    // Outside a camera's update nothing is left out for being out of view.
    RpWorldRender(m_pWorld);
    // The seen atomic and the one behind the camera add two to the earlier one. The unflagged one
    // is still left out.
    EXPECT_EQ(3, g_Log.nRender);
    RpGeometryDestroy(pGeometry);
    RpMaterialDestroy(pMaterial);
}

TEST_F(AtomicRender, BoundingSphereFollowsTheFrame)
{
    RpMaterial* pMaterial = RpMaterialCreate();
    RpGeometry* pGeometry = CreateQuadGeometry(0, {}, pMaterial); // sphere (0.5, 0.5, 0), radius 0.75
    RpAtomic* pAtomic = AddAtomic(pGeometry, {0, 0, 0});
    RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
    // The rows are where the x, y and z axes go, then the position; the zeros between them are not
    // part of the placement. For the quarter turn, 0.5 * (0, 1, 0) + 0.5 * (-1, 0, 0) + (0, 0, -1)
    // gives (-0.5, 0.5, -1). Scaling by two doubles the radius too, from 0.75 to 1.5.
    const struct Case {
        const char* pName;
        RwMatrix matrix;
        RwSphere expected;
    } cases[] = {
        {"in place", {{1, 0, 0}, 0, {0, 1, 0}, 0, {0, 0, 1}, 0, {0, 0, 0}, 0}, {{0.5f, 0.5f, 0}, 0.75f}},
        {"moved", {{1, 0, 0}, 0, {0, 1, 0}, 0, {0, 0, 1}, 0, {1, 2, 3}, 0}, {{1.5f, 2.5f, 3}, 0.75f}},
        {"turned a quarter about z and moved", {{0, 1, 0}, 0, {-1, 0, 0}, 0, {0, 0, 1}, 0, {0, 0, -1}, 0},
         {{-0.5f, 0.5f, -1}, 0.75f}},
        {"scaled twice", {{2, 0, 0}, 0, {0, 2, 0}, 0, {0, 0, 2}, 0, {0, 0, 0}, 0}, {{1, 1, 0}, 1.5f}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pName);
        // Each matrix replaces the one before, so the cases do not add up. The sphere is asked for
        // again after the change and must follow it.
        RwFrameTransform(pFrame, &test.matrix, rwCOMBINEREPLACE);
        const RwSphere* pSphere = RpAtomicGetBoundingSphere(pAtomic);
        ASSERT_NE(nullptr, pSphere);
        EXPECT_NEAR(test.expected.center.x, pSphere->center.x, 1e-5f);
        EXPECT_NEAR(test.expected.center.y, pSphere->center.y, 1e-5f);
        EXPECT_NEAR(test.expected.center.z, pSphere->center.z, 1e-5f);
        EXPECT_NEAR(test.expected.radius, pSphere->radius, 1e-5f);
    }
    // A frame under a moved parent is placed by both.
    RwFrame* pParent = NewFrame();
    const RwV3d up{0, 10, 0};
    RwFrameTranslate(pParent, &up, rwCOMBINEREPLACE);
    // Back to the first case's matrix, so that the 10 comes from the parent alone: 0.5 + 10 =
    // 10.5.
    RwFrameTransform(pFrame, &cases[0].matrix, rwCOMBINEREPLACE);
    RwFrameAddChild(pParent, pFrame);
    EXPECT_NEAR(10.5f, RpAtomicGetBoundingSphere(pAtomic)->center.y, 1e-5f);
    // Unlinked before the test ends, because the frame goes with its clump and the parent with the
    // fixture's own frames.
    RwFrameRemoveChild(pFrame);
    // Without a geometry there is nothing to bound, and the answer is null instead of the last
    // sphere.
    RpAtomicSetGeometry(pAtomic, nullptr, 0);
    EXPECT_EQ(nullptr, RpAtomicGetBoundingSphere(pAtomic));
    RpGeometryDestroy(pGeometry);
    RpMaterialDestroy(pMaterial);
}

} // namespace
