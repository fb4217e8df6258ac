/*
 * Loads the six shader effects and the normalisation cube map, and frames each draw with the
 * render states of its pass. ShaderLoadEffects fills the array that ShaderSetEffect indexes;
 * ShaderSetEffect applies an effect, remembers its index and sets the depth, base or point-light
 * states. ShaderResetEffect then puts the device back to its resting states and uses the
 * remembered index to decide whether the fog texture must be left. The base and point-light states
 * test for equal depth, so the same geometry has to be in the depth buffer first.
 */
#include "Game/Shader/Xbox/ShaderXboxEffects.h"

#include "Game/Graphics/Graphics.h"
#include "Game/Shader/Xbox/ShaderXboxFog.h"
#include "Game/Shader/Xbox/ShaderXboxFogPass.h"
#include "Game/Shader/Xbox/ShaderXboxGlow.h"
#include "Kits/RenderWare/RwCamera.h"
#include "Kits/RenderWare/RwXboxTextureState.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/PathResolver.h"

#include <bit>
#include <string>

TShaderEffect* _pShaderEffects[eShaderEffect_Count] = {};
TCubeTexture* _pNormalizeCubeMap = nullptr;

namespace {

namespace RS = Platform::RenderState;

constexpr const char* NORMALIZE_CUBE_MAP = "data\\normalize.dds";
// The texture cache keeps the file's own format.
constexpr uint32_t FILE_FORMAT = 0xFFFFFFFF;

struct TEffectFile {
    const char* pFileName;
    const char* pLoadedAssertion;
};
// The rows stand in the order of ShaderEffectIndex, because ShaderLoadEffects stores row i in slot
// i; a row out of place would put the wrong shader behind an index.
constexpr TEffectFile EFFECT_FILES[eShaderEffect_Count] = {
    {"data\\shaders\\depth.shd",
     "_pShaderEffects[eShaderEffect_Depth] && _pShaderEffects[eShaderEffect_Depth]->IsOK()"},
    {"data\\shaders\\base.shd", "_pShaderEffects[eShaderEffect_Base] && _pShaderEffects[eShaderEffect_Base]->IsOK()"},
    {"data\\shaders\\pointatt.shd",
     "_pShaderEffects[eShaderEffect_PointAtt] && _pShaderEffects[eShaderEffect_PointAtt]->IsOK()"},
    {"data\\shaders\\pointattnmap.shd",
     "_pShaderEffects[eShaderEffect_PointAttNmap] && _pShaderEffects[eShaderEffect_PointAttNmap]->IsOK()"},
    {"data\\shaders\\pointattspec.shd",
     "_pShaderEffects[eShaderEffect_PointAttSpec] && _pShaderEffects[eShaderEffect_PointAttSpec]->IsOK()"},
    {"data\\shaders\\pointattnmapspec.shd",
     "_pShaderEffects[eShaderEffect_PointAttNmapSpec] && _pShaderEffects[eShaderEffect_PointAttNmapSpec]->IsOK()"},
};

uint32_t s_nCurrentEffect = eShaderEffect_Count;
// The cache's name of the cube map: whoever empties the whole cache destroys it under us.
std::string s_sNormalizeCubeMap;

uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }

void SetDepthStates()
{
    TAV_ASSERT(RwCameraGetCurrentCamera() != NULL);
    GraphicsSetRenderState(RS::FOG_ENABLE, 1);
    GraphicsSetRenderState(RS::FOG_TABLE_MODE, Platform::FOG_EXP2);
    GraphicsSetRenderState(RS::FOG_COLOR, 0xFFFFFFFF);
    GraphicsSetRenderState(RS::FOG_START, FloatBits(ShaderGetFogStart()));
    GraphicsSetRenderState(RS::FOG_END, FloatBits(ShaderGetFogEnd()));
    GraphicsSetRenderState(RS::FOG_DENSITY, FloatBits(ShaderGetFogDensity()));
    GraphicsSetRenderState(RS::ALPHA_BLEND_ENABLE, 0);
    GraphicsSetRenderState(RS::Z_ENABLE, 1);
    // While the glow is on, the body's copies are tested against the depth buffer but leave no
    // mark in it.
    GraphicsSetRenderState(RS::Z_WRITE_ENABLE, ShaderIsGlowEnabled() ? 0 : 1);
    GraphicsSetRenderState(RS::Z_FUNC, Platform::CMP_LESS_EQUAL);
    GraphicsSetPixelShaderConstant(0, &ShaderGetFogNearColor().red, 1);
    GraphicsSetPixelShaderConstant(1, &ShaderGetFogFarColor().red, 1);
    ShaderBeginFogTexture();
}

// The result is source x (1 - source alpha) + frame x source colour. With source 0.5, alpha 1 and
// frame 0.8 that is 0 + 0.4 = 0.4, a plain multiplication; a lower alpha adds part of the source
// itself.
void SetBaseStates()
{
    GraphicsSetRenderState(RS::Z_WRITE_ENABLE, 0);
    GraphicsSetRenderState(RS::Z_FUNC, Platform::CMP_EQUAL);
    GraphicsSetRenderState(RS::Z_ENABLE, 1);
    GraphicsSetRenderState(RS::ALPHA_BLEND_ENABLE, 1);
    GraphicsSetRenderState(RS::SRC_BLEND, Platform::BLEND_INV_SRC_ALPHA);
    GraphicsSetRenderState(RS::DEST_BLEND, Platform::BLEND_SRC_COLOR);
}

void SetPointLightStates(bool bSpecular)
{
    GraphicsSetRenderState(RS::ALPHA_BLEND_ENABLE, 1);
    GraphicsSetRenderState(RS::SRC_BLEND, Platform::BLEND_INV_SRC_ALPHA);
    GraphicsSetRenderState(RS::DEST_BLEND, Platform::BLEND_ONE);
    GraphicsSetRenderState(RS::Z_WRITE_ENABLE, 0);
    GraphicsSetRenderState(RS::Z_FUNC, Platform::CMP_EQUAL);
    GraphicsSetRenderState(RS::SPECULAR_ENABLE, bSpecular ? 1 : 0);
}

} // namespace

void ShaderLoadEffects()
{
    s_sNormalizeCubeMap = GetDataPath(NORMALIZE_CUBE_MAP);
    _pNormalizeCubeMap = GetCubeTexture(s_sNormalizeCubeMap, FILE_FORMAT);
    TAV_ASSERT(_pNormalizeCubeMap != NULL);
    for (uint32_t i = 0; i < eShaderEffect_Count; ++i) {
        _pShaderEffects[i] = new TShaderEffect(GetDataPath(EFFECT_FILES[i].pFileName), SHADER_EFFECT_VERTEX_FORMAT, 0);
        // The handler is called directly because the text differs per row; the macro would report
        // the same loop expression for every effect.
        if (!_pShaderEffects[i]->IsOK())
            AssertFailed(__FILE__, __LINE__, EFFECT_FILES[i].pLoadedAssertion, nullptr);
    }
}

void ShaderReleaseEffects()
{
    for (TShaderEffect*& pEffect : _pShaderEffects) {
        delete pEffect;
        pEffect = nullptr;
    }
    // The pointer is compared with what the cache now holds under that name. If the cache was
    // emptied meanwhile, the texture is already gone and must not be released again.
    if (_pNormalizeCubeMap != nullptr && FindCachedTexture(s_sNormalizeCubeMap) == _pNormalizeCubeMap)
        ReleaseTexture(_pNormalizeCubeMap);
    _pNormalizeCubeMap = nullptr;
}

void ShaderSetEffect(uint32_t nEffect)
{
    // The range itself guards the index below, so that the compiler sees the guard too (the
    // handler's answer lies in another file).
    if (nEffect >= eShaderEffect_Count) {
        TAV_ASSERT(nEffect < eShaderEffect_Count);
        return;
    }
    // A plug-in that is not open has no effects: the states still frame the draw.
    if (_pShaderEffects[nEffect] != nullptr)
        _pShaderEffects[nEffect]->Apply();
    s_nCurrentEffect = nEffect;
    switch (nEffect) {
    case eShaderEffect_Depth: SetDepthStates(); break;
    case eShaderEffect_Base: SetBaseStates(); break;
    case eShaderEffect_PointAtt:
    case eShaderEffect_PointAttNmap: SetPointLightStates(false); break;
    default: SetPointLightStates(true); break;
    }
    GraphicsSetRenderState(RS::ALPHA_TEST_ENABLE, 0);
}

void ShaderResetEffect()
{
    // The index outlives the reset, so it still tells which effect was set last. The frame's
    // render target comes back here, before anything else is drawn.
    if (s_nCurrentEffect == eShaderEffect_Depth)
        ShaderEndFogTexture();
    GraphicsSetRenderState(RS::ALPHA_BLEND_ENABLE, 0);
    GraphicsSetRenderState(RS::Z_ENABLE, 1);
    GraphicsSetRenderState(RS::Z_WRITE_ENABLE, 1);
    GraphicsSetRenderState(RS::Z_FUNC, Platform::CMP_LESS_EQUAL);
    GraphicsSetRenderState(RS::SRC_BLEND, Platform::BLEND_SRC_ALPHA);
    GraphicsSetRenderState(RS::DEST_BLEND, Platform::BLEND_INV_SRC_ALPHA);
    GraphicsSetVertexShader(0);
    GraphicsSetPixelShader(0);
    for (uint32_t nStage = 0; nStage < 4; ++nStage)
        RwXboxRenderStateSetTexture(nullptr, nStage);
}

uint32_t ShaderGetCurrentEffect() { return s_nCurrentEffect; }
