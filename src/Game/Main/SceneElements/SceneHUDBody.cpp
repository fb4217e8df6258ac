#include "Game/Main/SceneElements/SceneHUDBody.h"

#include "Game/Graphics/Graphics.h"
#include "Game/Shader/Shader.h"
#include "Game/Shader/ShaderRenderState.h"
#include "Kits/RenderWare/RpGeometryInstance.h"
#include "Platform/Device/DeviceTypes.h"
#include "TAV/Core/Assert.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>

TAV_IMPLEMENT_CLASS(TSceneHUDBody, TSceneBody, FACTORY_PRIORITY_SCENE_NODE, 1);
TAV_IMPLEMENT_FIELDS(TSceneHUDBody, TSceneBody);

TAV_PROPERTIES(TSceneHUDBody) {
    TAV_PROPERTY(COLOR, "BlendColor", GetBlendColor, SetBlendColor);
    TAV_PROPERTY(REAL, "TextureShift", GetTextureShift, SetTextureShift);
}

namespace {

// The one material of the atomic's geometry; asserts and answers NULL for another count.
RpMaterial* SingleMaterial(RpAtomic* pAtomic)
{
    RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    if (pGeometry == nullptr || RpGeometryGetNumMaterials(pGeometry) != 1) {
        AssertFailed(__FILE__, __LINE__, "pAtomic->geometry->matList.numMaterials == 1", nullptr);
        return nullptr;
    }
    return RpGeometryGetMaterial(pGeometry, 0);
}

// A colour byte times a blend factor, the factor kept within 0..1, cut towards zero.
uint8_t Tinted(uint8_t nChannel, float fFactor)
{
    return static_cast<uint8_t>(static_cast<float>(nChannel) * std::clamp(fFactor, 0.0f, 1.0f));
}

} // namespace

template <class TArchive>
void TSceneHUDBody::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "BlendColor", m_BlendColor);
    ExchangeNamedValue(pArchive, "TextureShift", m_fTextureShift);
}

void TSceneHUDBody::Initialize(bool bPropertiesRead)
{
    TSceneBody::Initialize(bPropertiesRead);
    HookAtomics();
}

void TSceneHUDBody::OnAtomicHooked(RpAtomic* pAtomic)
{
    TDrawnAtomic drawn{pAtomic, {}, 0.0f};
    // The clone shares its geometry with the asset and every other clone: the shift needs its own.
    if (RpGeometry* pShared = RpAtomicGetGeometry(pAtomic)) {
        if (RpGeometry* pOwn = RpGeometryClone(pShared)) {
            RpAtomicSetGeometry(pAtomic, pOwn, 0);
            RpGeometryDestroy(pOwn);
            if (!pOwn->texCoords.empty())
                for (const RwTexCoords& uv : pOwn->texCoords[0])
                    drawn.aModelU.push_back(uv.u);
        }
    }
    m_DrawnAtomics.push_back(std::move(drawn));
}

TSceneHUDBody::TDrawnAtomic* TSceneHUDBody::FindDrawnAtomic(const RpAtomic* pAtomic)
{
    for (TDrawnAtomic& drawn : m_DrawnAtomics)
        if (drawn.pAtomic == pAtomic)
            return &drawn;
    return nullptr;
}

void TSceneHUDBody::RenderAtomic(RpAtomic* pAtomic)
{
    if (!GetVisible())
        return;
    TDrawnAtomic* pDrawn = FindDrawnAtomic(pAtomic);
    if (pDrawn == nullptr) {
        AtomicDefaultRenderCallBack(pAtomic);
        return;
    }
    namespace RS = Platform::RenderState;
    RpShaderSetRenderingMode(eShaderRenderingMode_Disabled);
    GraphicsSetRenderState(RS::ALPHA_BLEND_ENABLE, 1);
    GraphicsSetRenderState(RS::BLEND_OP, Platform::BLEND_OP_ADD);
    GraphicsSetRenderState(RS::SRC_BLEND, Platform::BLEND_SRC_ALPHA);
    GraphicsSetRenderState(RS::DEST_BLEND, Platform::BLEND_ONE);
    GraphicsSetRenderState(RS::Z_ENABLE, 0);
    GraphicsSetRenderState(RS::CULL_MODE, Platform::CULL_NONE);
    GraphicsSetRenderState(RS::FOG_ENABLE, 0);
    ApplyTextureShift(pAtomic, *pDrawn);
    DrawTinted(pAtomic);
}

void TSceneHUDBody::ApplyTextureShift(RpAtomic* pAtomic, TDrawnAtomic& drawn) const
{
    RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    if (m_fTextureShift == drawn.fAppliedShift || pGeometry == nullptr || pGeometry->texCoords.empty())
        return;
    std::vector<RwTexCoords>& uvs = pGeometry->texCoords[0];
    RpGeometryLock(pGeometry, rpGEOMETRYLOCKTEXCOORDS);
    // Reckoned from the model's own coordinates, so that many small shifts never drift.
    for (size_t i = 0; i < uvs.size() && i < drawn.aModelU.size(); ++i)
        uvs[i].u = drawn.aModelU[i] + m_fTextureShift;
    RpGeometryUnlock(pGeometry);
    drawn.fAppliedShift = m_fTextureShift;
}

void TSceneHUDBody::DrawTinted(RpAtomic* pAtomic) const
{
    RpMaterial* pMaterial = SingleMaterial(pAtomic);
    if (pMaterial == nullptr)
        return;
    const RwRGBA own = pMaterial->color;
    pMaterial->color = {Tinted(own.red, m_BlendColor.red), Tinted(own.green, m_BlendColor.green),
                        Tinted(own.blue, m_BlendColor.blue), Tinted(own.alpha, m_BlendColor.alpha)};
    RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    RpGeometrySetFlags(pGeometry, RpGeometryGetFlags(pGeometry) | rpGEOMETRYMODULATEMATERIALCOLOR);
    DrawAsBefore(pAtomic);
    if (SingleMaterial(pAtomic) == pMaterial)
        pMaterial->color = own;
}
