/*
 * Draws an atomic's instanced meshes through the shader effects, in the pass that the current
 * rendering mode names. ShaderRenderCallBack uploads the matrices and shader values, sets the
 * effect once for the depth and base passes, and lets DrawMesh choose one per mesh for a point
 * light. In the disabled mode the atomic gets the depth effect first and is then drawn by the
 * kit's own callback through DrawWithKit. Its lighting counterpart runs the kit's lighting in that
 * mode alone.
 */
#include "Game/Shader/Xbox/ShaderXboxRender.h"

#include "Game/Graphics/Graphics.h"
#include "Game/Shader/Shader.h"
#include "Game/Shader/ShaderRenderState.h"
#include "Game/Shader/Xbox/ShaderXboxEffects.h"
#include "Game/Shader/Xbox/ShaderXboxGlow.h"
#include "Kits/RenderWare/RpAtomic.h"
#include "Kits/RenderWare/RpGeometryInstance.h"
#include "Kits/RenderWare/RpGeometryTexCoordSets.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "Kits/RenderWare/RwXboxDraw.h"
#include "Kits/RenderWare/RwXboxTextureState.h"
#include "TAV/Core/Assert.h"

// The kit's own callbacks, to which the disabled mode hands over; both must be set before an
// atomic is drawn or lit in that mode, or the calls assert.
RxXboxAllInOneRenderCallBack s_pStdRenderCallBack = nullptr;
RxXboxAllInOneLightingCallBack s_pStdLightingCallBack = nullptr;

namespace {

namespace RS = Platform::RenderState;
namespace TSS = Platform::TextureStageState;

// The specular light of a mesh with a normal map is kept brighter: its highlight is sharper.
constexpr float SPECULAR_SCALE_NORMAL_MAP = 0.125f;
constexpr float SPECULAR_SCALE_PLAIN = 0.03125f;
// Dense enough that the whole model takes the glow colour.
constexpr float GLOW_FOG_DENSITY = 100.0f;

// Four registers holding the matrix's transpose: its columns, as dp4 reads them.
void SetTransposed(int nRegister, const Platform::DeviceMatrix& matrix)
{
    // Row i of the copy is column i of the matrix, so m[3][0] ends up as the fourth component of
    // the first register.
    float aTransposed[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            aTransposed[i][j] = matrix.m[j][i];
    GraphicsSetVertexShaderConstant(nRegister, &aTransposed[0][0], 4);
}

// Registers 0 to 3 take world x view x projection, 4 to 7 world, and 8 to 11 world x view. Each is
// four registers wide, so the next free one is 12, where ShaderRenderCallBack goes on.
void SetTransformConstants()
{
    Platform::DeviceMatrix world, view, projection;
    GraphicsGetTransform(Platform::Transform::WORLD, &world);
    GraphicsGetTransform(Platform::Transform::VIEW, &view);
    GraphicsGetTransform(Platform::Transform::PROJECTION, &projection);
    const Platform::DeviceMatrix worldView = Multiply(world, view);
    SetTransposed(4, world);
    SetTransposed(8, worldView);
    SetTransposed(0, Multiply(worldView, projection));
}

// The light pass's effect of a material; writes c15 for a specular one.
uint32_t ChooseLightEffect(const RpMaterial* pMaterial, const float (&afLightSpecColor)[4])
{
    const bool bNormalMap = RpShaderMaterialGetNormMap(pMaterial) != nullptr;
    // A power of exactly 0 means no highlight: the plain effect is chosen and c15 keeps its old
    // value.
    if (RpShaderMaterialGetSpecularPower(pMaterial) == 0.0f)
        return bNormalMap ? eShaderEffect_PointAttNmap : eShaderEffect_PointAtt;
    const RwRGBAReal* pSpecular = RpShaderMaterialGetSpecularColor(pMaterial);
    const RwRGBAReal white = {1.0f, 1.0f, 1.0f, 1.0f};
    const RwRGBAReal& specular = pSpecular != nullptr ? *pSpecular : white;
    // The light's specular colour is tinted by the material's, white when it has none: 0.8 x 0.5
    // gives 0.4. The fourth component carries the scale, 0.125 with a normal map and a quarter of
    // that, 0.03125, without; the light's own fourth value is not used.
    const float afC15[4] = {afLightSpecColor[0] * specular.red, afLightSpecColor[1] * specular.green,
                            afLightSpecColor[2] * specular.blue,
                            bNormalMap ? SPECULAR_SCALE_NORMAL_MAP : SPECULAR_SCALE_PLAIN};
    GraphicsSetVertexShaderConstant(15, afC15, 1);
    return bNormalMap ? eShaderEffect_PointAttNmapSpec : eShaderEffect_PointAttSpec;
}

void BindNormalizeCubeMap(uint32_t nStage)
{
    RwXboxSetCachedTextureStageState(nStage, TSS::MIN_FILTER, Platform::TEXF_POINT);
    RwXboxSetCachedTextureStageState(nStage, TSS::MAG_FILTER, Platform::TEXF_POINT);
    RwXboxSetCachedTextureStageState(nStage, TSS::MIP_FILTER, Platform::TEXF_NONE);
    RwXboxSetCachedTextureStageState(nStage, TSS::ADDRESS_U, Platform::TADDRESS_CLAMP);
    RwXboxSetCachedTextureStageState(nStage, TSS::ADDRESS_V, Platform::TADDRESS_CLAMP);
    RwXboxSetCachedTextureStageState(nStage, TSS::ADDRESS_W, Platform::TADDRESS_CLAMP);
    RwXboxSetCachedTexture(nStage, _pNormalizeCubeMap != nullptr ? _pNormalizeCubeMap->GetD3DCubeTexture() : 0);
}

void DrawMesh(const RxXboxInstanceData& data, const RxXboxInstanceMesh& mesh, RpShaderRenderingMode eMode,
              const float (&afLightSpecColor)[4])
{
    // In a light pass the effect depends on the mesh's material, so it is set here, before the
    // textures; in the other modes the caller has set one effect for all meshes.
    if (eMode == eShaderRenderingMode_PointLight)
        ShaderSetEffect(ChooseLightEffect(mesh.material, afLightSpecColor));
    RwXboxRenderStateSetTexture(RpShaderMaterialGetNormMap(mesh.material), 1);
    RwXboxRenderStateSetTexture(mesh.material != nullptr ? mesh.material->texture : nullptr, 0);
    BindNormalizeCubeMap(2);
    BindNormalizeCubeMap(3);
    GraphicsSetRenderState(RS::ALPHA_TEST_ENABLE, 0);
    // Set after the texture calls, so that these values are the ones that reach the draw. The base
    // and light passes keep the blending that their effect switched on.
    if (eMode == eShaderRenderingMode_Disabled || eMode == eShaderRenderingMode_Depth)
        GraphicsSetRenderState(RS::ALPHA_BLEND_ENABLE, 0);
    // Stage 3 keeps the cube map's filter and addressing, but no texture.
    RwXboxRenderStateSetTexture(nullptr, 3);
    // The states above wait in a cache; they must be on the device before the vertices are drawn.
    GraphicsFlushRenderStates();
    RwXboxDrawIndexedVertices(data.primType, static_cast<uint32_t>(mesh.indices.size()), mesh.indices.data());
}

// The kit's fog states as DrawWithKit found them. The density is handed back by address, the other
// three as values packed into the pointer argument.
struct TSavedFog {
    int32_t nEnable = 0;
    uint32_t nColor = 0;
    int32_t nType = 0;
    float fDensity = 0.0f;
};

// The kit's own draw of the atomic on top of its depth, with the glow when it is on.
void DrawWithKit(RxXboxInstanceData* pInstanceData, void* pObject, uint8_t nType, uint32_t nFlags)
{
    // The bias goes up by one for this draw, from 0 to 1 for instance, so that the same surface
    // passes the test against the depth it has just written itself. The old value is put back at
    // the end.
    const uint32_t nZBias = GraphicsGetRenderState(RS::Z_BIAS);
    GraphicsSetRenderState(RS::ALPHA_TEST_ENABLE, 0);
    GraphicsSetRenderState(RS::ALPHA_BLEND_ENABLE, 0);
    GraphicsSetRenderState(RS::Z_ENABLE, 1);
    GraphicsSetRenderState(RS::Z_WRITE_ENABLE, 0);
    GraphicsSetRenderState(RS::Z_FUNC, Platform::CMP_LESS_EQUAL);
    GraphicsSetRenderState(RS::Z_BIAS, nZBias + 1);
    const bool bGlow = ShaderIsGlowEnabled();
    TSavedFog saved;
    if (bGlow) {
        RwRenderStateGet(rwRENDERSTATEFOGENABLE, &saved.nEnable);
        RwRenderStateGet(rwRENDERSTATEFOGCOLOR, &saved.nColor);
        RwRenderStateGet(rwRENDERSTATEFOGTYPE, &saved.nType);
        RwRenderStateGet(rwRENDERSTATEFOGDENSITY, &saved.fDensity);
        float fDensity = GLOW_FOG_DENSITY;
        RwRenderStateSet(rwRENDERSTATEFOGENABLE, reinterpret_cast<void*>(uintptr_t{1}));
        // Intensity 200 gives red 100, green 60 and blue 160, so the colour is 0x80643CA0.
        RwRenderStateSet(rwRENDERSTATEFOGCOLOR, reinterpret_cast<void*>(uintptr_t{ShaderGetGlowColor()}));
        RwRenderStateSet(rwRENDERSTATEFOGTYPE, reinterpret_cast<void*>(uintptr_t{rwFOGTYPEEXPONENTIAL}));
        RwRenderStateSet(rwRENDERSTATEFOGDENSITY, &fDensity);
        // Replaces the unblended draw set up above with a plain sum: a glow of 0.4 on a frame of
        // 0.3 gives 0.7.
        GraphicsSetRenderState(RS::ALPHA_BLEND_ENABLE, 1);
        GraphicsSetRenderState(RS::SRC_BLEND, Platform::BLEND_ONE);
        GraphicsSetRenderState(RS::DEST_BLEND, Platform::BLEND_ONE);
    }
    if (TAV_ASSERT(s_pStdRenderCallBack != NULL))
        s_pStdRenderCallBack(pInstanceData, pObject, nType, nFlags);
    if (bGlow) {
        RwRenderStateSet(rwRENDERSTATEFOGENABLE, reinterpret_cast<void*>(static_cast<uintptr_t>(saved.nEnable)));
        RwRenderStateSet(rwRENDERSTATEFOGCOLOR, reinterpret_cast<void*>(uintptr_t{saved.nColor}));
        RwRenderStateSet(rwRENDERSTATEFOGTYPE, reinterpret_cast<void*>(static_cast<uintptr_t>(saved.nType)));
        RwRenderStateSet(rwRENDERSTATEFOGDENSITY, &saved.fDensity);
        GraphicsSetRenderState(RS::ALPHA_BLEND_ENABLE, 0);
    }
    GraphicsSetRenderState(RS::Z_BIAS, nZBias);
}

} // namespace

void ShaderRenderCallBack(RxXboxInstanceData* pInstanceData, void* pObject, uint8_t nType, uint32_t nFlags)
{
    if (!TAV_ASSERT(nType == rpATOMIC) || pInstanceData == nullptr)
        return;
    const RpShaderRenderingMode eMode = RpShaderGetRenderingMode();
    RpGeometry* pGeometry = RpAtomicGetGeometry(static_cast<RpAtomic*>(pObject));
    // The effects read a single set of texture coordinates, so one set gives 0 and passes. Two
    // sets give 1 and an atomic without geometry -1, and both assert unless the mode is disabled.
    const int32_t normalmapTexCoors = pGeometry != nullptr ? RpGeometryGetNumTexCoordSets(pGeometry) - 1 : -1;
    TAV_ASSERT(normalmapTexCoors == 0 || RpShaderGetRenderingMode() == eShaderRenderingMode_Disabled);

    SetTransformConstants();
    float aRS[4];
    // Each value goes to register 12 plus its own index, so the order of the RpShaderRS values is
    // also the register layout that the shaders read.
    for (uint32_t nRS = eShaderRS_Reserved; nRS <= eShaderRS_LightColor; ++nRS) {
        RpShaderGetRS(static_cast<RpShaderRS>(nRS), aRS);
        GraphicsSetVertexShaderConstant(12 + static_cast<int>(nRS), aRS, 1);
    }
    // Not uploaded as it stands: ChooseLightEffect multiplies it by each material's specular
    // colour first.
    float lightSpecColor[4];
    RpShaderGetRS(eShaderRS_LightSpecColor, lightSpecColor);

    GraphicsSetStreamSource(pInstanceData->vertexBuffer, 0, pInstanceData->stride);
    switch (eMode) {
    case eShaderRenderingMode_Disabled:
    case eShaderRenderingMode_Depth: ShaderSetEffect(eShaderEffect_Depth); break;
    case eShaderRenderingMode_Base: ShaderSetEffect(eShaderEffect_Base); break;
    default: break; // per mesh
    }
    for (const RxXboxInstanceMesh& mesh : pInstanceData->meshes)
        DrawMesh(*pInstanceData, mesh, eMode, lightSpecColor);
    // One reset serves all the meshes. It must come before DrawWithKit, because it takes the
    // shaders off and, after the depth effect, normally makes the frame the render target again.
    ShaderResetEffect();

    if (eMode == eShaderRenderingMode_Disabled)
        DrawWithKit(pInstanceData, pObject, nType, nFlags);
}

// The other modes light the model in the shaders, so the kit's lighting is needed just where
// DrawWithKit follows.
void ShaderAtomicLightingCallBack(void* pObject)
{
    if (RpShaderGetRenderingMode() != eShaderRenderingMode_Disabled)
        return;
    if (TAV_ASSERT(s_pStdLightingCallBack != NULL))
        s_pStdLightingCallBack(pObject);
}
