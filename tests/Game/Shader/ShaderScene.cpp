/*
 * Builds a small scene of unit spheres and draws it either through the shader's passes or through
 * the plain pipeline. AddMaterial and AddSphere put what they create into the scene's lists; the
 * render methods walk the atomic list, and the destructor releases all three. RenderFrame moves
 * one global rendering mode through depth, point light and base, drawing the same spheres each
 * time, and switches it off before the fog pass. A material must exist before the sphere that uses
 * it. The two texture makers are static and keep no record in the scene, so their results are not
 * released by it.
 */
#include "Game/Shader/ShaderScene.h"

#include "Game/Shader/Shader.h"
#include "Game/Shader/ShaderRenderState.h"
#include "Game/Shader/Xbox/ShaderXboxFogPass.h"
#include "Game/Shader/Xbox/ShaderXboxSkin.h"
#include "Kits/RenderWare/RpGeometry.h"
#include "Kits/RenderWare/RpMaterialList.h"
#include "Kits/RenderWare/RwFrame.h"
#include "Kits/RenderWare/RwImage.h"
#include "Kits/RenderWare/RwRaster.h"
#include "Kits/RenderWare/RwRenderState.h"

#include <cmath>
#include <numbers>

namespace TestSupport {

namespace {

// Shared by both ways of drawing, so that pixels no sphere covers start out alike in the two
// pictures.
constexpr RwRGBA BACKGROUND{16, 24, 48, 255};

RwTexture* TextureOf(RwImage* pImage, const char* pName)
{
    RwTexture* pTexture = RwTextureCreate(pImage);
    RwTextureSetName(pTexture, pName);
    pTexture->filterAddressing = 0x1102; // linear, repeated
    return pTexture;
}

RwV3d Sub(const RwV3d& a, const RwV3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
RwV3d Cross(const RwV3d& a, const RwV3d& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const RwV3d& a, const RwV3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A unit sphere, rings from the top down, its texture wrapped twice round; triangles wound so
// that the cross product of their first two edges points outwards.
RpGeometry* CreateSphereGeometry(int nRings, int nSegments, RpMaterial* pMaterial)
{
    // The seam has its vertices twice: columns 0 and nSegments share a position but need u = 0 and
    // u = 2. With 12 rings and 16 segments this makes 17 columns, 13 * 17 = 221 vertices and 384
    // triangles.
    const int nColumns = nSegments + 1;
    // Both counts must be above zero, since they are divisors below, and the vertex total must
    // stay within 65536, since the triangles store 16-bit indices.
    RpGeometry* pGeometry = RpGeometryCreate((nRings + 1) * nColumns, 2 * nRings * nSegments,
                                             rpGEOMETRYPOSITIONS | rpGEOMETRYNORMALS | rpGEOMETRYTEXTURED |
                                                 rpGEOMETRYLIGHT);
    RpMorphTarget& target = pGeometry->morphTargets[0];
    for (int i = 0; i <= nRings; ++i) {
        const float fTheta = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(nRings);
        for (int j = 0; j <= nSegments; ++j) {
            const float fPhi = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(nSegments);
            const size_t n = static_cast<size_t>(i * nColumns + j);
            // The angle fTheta runs from 0 at the +y pole to pi at the -y pole. On a unit sphere
            // about the origin the position is also the outward normal, so the same vector serves
            // for both.
            const RwV3d p{std::sin(fTheta) * std::cos(fPhi), std::cos(fTheta), std::sin(fTheta) * std::sin(fPhi)};
            target.verts[n] = p;
            target.normals[n] = p;
            pGeometry->texCoords[0][n] = {2.0f * static_cast<float>(j) / static_cast<float>(nSegments),
                                          static_cast<float>(i) / static_cast<float>(nRings)};
        }
    }
    size_t nTriangle = 0;
    // Stores one triangle, swapping its last two corners if it would face inwards, so callers may
    // pass the corners in either winding.
    auto addTriangle = [&](int a, int b, int c) {
        const RwV3d& pa = target.verts[static_cast<size_t>(a)];
        // The sum of the corners is left undivided: it points the same way as their true centre,
        // and the test below uses nothing but the sign of the dot product.
        const RwV3d centre = {(pa.x + target.verts[static_cast<size_t>(b)].x + target.verts[static_cast<size_t>(c)].x),
                              (pa.y + target.verts[static_cast<size_t>(b)].y + target.verts[static_cast<size_t>(c)].y),
                              (pa.z + target.verts[static_cast<size_t>(b)].z + target.verts[static_cast<size_t>(c)].z)};
        const RwV3d normal = Cross(Sub(target.verts[static_cast<size_t>(b)], pa), Sub(target.verts[static_cast<size_t>(c)], pa));
        // At a pole one triangle of the quad has two corners at the same point and next to no
        // area. Its winding does not matter, but it is still stored, which keeps the number
        // written equal to the 2 * nRings * nSegments allocated.
        if (Dot(normal, centre) < 0.0f)
            std::swap(b, c);
        pGeometry->triangles[nTriangle++] = {{static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c)}, 0};
    };
    for (int i = 0; i < nRings; ++i)
        for (int j = 0; j < nSegments; ++j) {
            // Corner a is on the upper ring and b directly below it. With 17 columns, i = 1 and j
            // = 2 give a = 19 and b = 36, hence the triangles 19, 36, 37 and 19, 37, 20.
            const int a = i * nColumns + j;
            const int b = a + nColumns;
            addTriangle(a, b, b + 1);
            addTriangle(a, b + 1, a + 1);
        }
    // RpAtomicSetGeometry takes the atomic's bounding sphere from here, so it has to match the
    // vertices.
    target.boundingSphere = {{0, 0, 0}, 1.0f};
    // The first entry of the list, which is what the material index 0 in the triangles refers to.
    _rpMaterialListAppendMaterial(&pGeometry->matList, pMaterial);
    return pGeometry;
}

} // namespace

TShaderScene::TShaderScene()
{
    m_pRaster = RwRasterCreate(720, 480, 0, rwRASTERTYPECAMERA);
    m_pZRaster = RwRasterCreate(720, 480, 0, rwRASTERTYPEZBUFFER);
    m_pCamera = RwCameraCreate();
    m_pCameraFrame = RwFrameCreate();
    // The camera keeps its default direction along +z, so a sphere at the origin is 8 units in
    // front of it.
    const RwV3d back{0, 0, -8};
    RwFrameTranslate(m_pCameraFrame, &back, rwCOMBINEREPLACE);
    RwCameraSetFrame(m_pCamera, m_pCameraFrame);
    RwCameraSetRaster(m_pCamera, m_pRaster);
    RwCameraSetZRaster(m_pCamera, m_pZRaster);
    // Half extents of the view at distance 1, in the proportion of the raster so that spheres look
    // round. At the origin, 8 units away, the view reaches 3.2 to either side and about 2.13 up
    // and down.
    const RwV2d window{0.4f, 0.4f * 480 / 720};
    RwCameraSetViewWindow(m_pCamera, &window);
    RwCameraSetFarClipPlane(m_pCamera, 50);
}

TShaderScene::~TShaderScene()
{
    // The atomics go first because they still refer to the frames and, through their geometry, to
    // the materials.
    for (RpAtomic* pAtomic : m_Atomics)
        RpAtomicDestroy(pAtomic);
    for (RwFrame* pFrame : m_Frames)
        RwFrameDestroy(pFrame);
    for (RpMaterial* pMaterial : m_Materials)
        RpMaterialDestroy(pMaterial);
    // Destroying a camera does not destroy its frame or rasters, so these are released separately
    // afterwards.
    RwCameraDestroy(m_pCamera);
    RwFrameDestroy(m_pCameraFrame);
    RwRasterDestroy(m_pRaster);
    RwRasterDestroy(m_pZRaster);
}

RpMaterial* TShaderScene::AddMaterial(RwTexture* pTexture, RwTexture* pNormalMap, float fSpecularPower,
                                      const RwRGBAReal& specularColor)
{
    RpMaterial* pMaterial = RpMaterialCreate();
    RpMaterialSetTexture(pMaterial, pTexture);
    RpShaderMaterialSetNormMap(pMaterial, pNormalMap);
    RpShaderMaterialSetSpecularPower(pMaterial, fSpecularPower);
    RpShaderMaterialSetSpecularColor(pMaterial, &specularColor);
    // The scene keeps the creator's reference and drops it in the destructor; the caller must not
    // destroy the returned material.
    m_Materials.push_back(pMaterial);
    return pMaterial;
}

RpAtomic* TShaderScene::AddSphere(const RwV3d& position, RpMaterial* pMaterial, int nRings, int nSegments)
{
    RpGeometry* pGeometry = CreateSphereGeometry(nRings, nSegments, pMaterial);
    RwFrame* pFrame = RwFrameCreate();
    RwFrameTranslate(pFrame, &position, rwCOMBINEREPLACE);
    RpAtomic* pAtomic = RpAtomicCreate();
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    // The atomic holds its own reference by now. This drops the creator's, so the geometry goes
    // away together with the atomic.
    RpGeometryDestroy(pGeometry);
    RpAtomicSetFrame(pAtomic, pFrame);
    RpNormMapAtomicInitialize(pAtomic, eShaderAtomicPipeline_Static);
    m_Frames.push_back(pFrame);
    m_Atomics.push_back(pAtomic);
    return pAtomic;
}

// Draws under whatever rendering mode is set at the moment, so the caller has to choose the mode
// first.
void TShaderScene::RenderShaded()
{
    for (RpAtomic* pAtomic : m_Atomics)
        RpAtomicRender(pAtomic);
}

void TShaderScene::RenderFrame(bool bFog)
{
    RwCameraBeginUpdate(m_pCamera);
    RwCameraClear(m_pCamera, &BACKGROUND, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    // Culling relies on the uniform winding that CreateSphereGeometry enforces. The state's value
    // travels in the pointer argument itself, hence the cast.
    RwRenderStateSet(rwRENDERSTATECULLMODE, reinterpret_cast<void*>(rwCULLMODECULLBACK));
    ShaderClearFogTexture();
    RpShaderSetRenderingMode(eShaderRenderingMode_Depth);
    RenderShaded();
    for (const TScenePointLight& light : m_Lights) {
        // The fourth component carries the reciprocal of the radius, 0.25 for a radius of 4, so a
        // light's radius must not be zero.
        const float aPosition[4] = {light.position.x, light.position.y, light.position.z, 1.0f / light.fRadius};
        RpShaderSetRS(eShaderRS_LightPosition, aPosition);
        // Passing the address of red relies on the four floats of the colour lying next to one
        // another.
        RpShaderSetRS(eShaderRS_LightColor, &light.color.red);
        RpShaderSetRS(eShaderRS_LightSpecColor, &light.specularColor.red);
        // The light's three states are set before its pass is drawn, as the next light overwrites
        // them. With no lights the base pass follows the depth pass directly.
        RpShaderSetRenderingMode(eShaderRenderingMode_PointLight);
        RenderShaded();
    }
    RpShaderSetRenderingMode(eShaderRenderingMode_Base);
    RenderShaded();
    // The mode is global and would otherwise stay at base for whatever is drawn next, beginning
    // with the fog pass.
    RpShaderSetRenderingMode(eShaderRenderingMode_Disabled);
    if (bFog)
        ShaderRenderFogPass();
    RwCameraEndUpdate(m_pCamera);
}

void TShaderScene::RenderPlainFrame()
{
    RwCameraBeginUpdate(m_pCamera);
    RwCameraClear(m_pCamera, &BACKGROUND, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    RwRenderStateSet(rwRENDERSTATECULLMODE, reinterpret_cast<void*>(rwCULLMODECULLBACK));
    for (RpAtomic* pAtomic : m_Atomics) {
        RxPipeline* pPipeline = RpAtomicGetPipeline(pAtomic);
        // Without a pipeline of its own an atomic falls back to RenderWare's default one. The
        // saved pipeline is put back after drawing, so a later RenderFrame still goes through the
        // shader.
        RpAtomicSetPipeline(pAtomic, nullptr);
        RpAtomicRender(pAtomic);
        RpAtomicSetPipeline(pAtomic, pPipeline);
    }
    RwCameraEndUpdate(m_pCamera);
}

RwTexture* TShaderScene::CreateCheckerTexture(const char* pName, const RwRGBA& a, const RwRGBA& b)
{
    RwImage* pImage = RwImageCreate(8, 8, 32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Halving the coordinates makes squares of two by two texels: (3, 0) gives 1 + 0, odd,
            // and takes b, while (3, 2) gives 1 + 1, even, and takes a.
            const RwRGBA& c = ((x / 2 + y / 2) & 1) == 0 ? a : b;
            // Rows are stepped by the image's stride, which need not equal the width times four
            // bytes.
            uint8_t* p = pImage->pixels.data() + y * pImage->stride + 4 * x;
            p[0] = c.red;
            p[1] = c.green;
            p[2] = c.blue;
            p[3] = c.alpha;
        }
    return TextureOf(pImage, pName);
}

RwTexture* TShaderScene::CreateRidgedNormalMap(const char* pName)
{
    constexpr int SIZE = 32;
    RwImage* pImage = RwImageCreate(SIZE, SIZE, 32);
    for (int y = 0; y < SIZE; ++y) {
        // Ridges across v: the normal leans along the binormal with the slope of a sine.
        const float fSlope = 0.8f * std::cos(4.0f * std::numbers::pi_v<float> * static_cast<float>(y) / SIZE);
        const float fLength = std::sqrt(1.0f + fSlope * fSlope);
        const float n[3] = {0.0f, fSlope / fLength, 1.0f / fLength};
        for (int x = 0; x < SIZE; ++x) {
            uint8_t* p = pImage->pixels.data() + y * pImage->stride + 4 * x;
            // Maps -1..1 to 0..255, rounding to nearest. Row 0 has the normal (0, 0.625, 0.781),
            // which is stored as 128, 207, 227.
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<uint8_t>((n[i] * 0.5f + 0.5f) * 255.0f + 0.5f);
            p[3] = 255;
        }
    }
    return TextureOf(pImage, pName);
}

} // namespace TestSupport
