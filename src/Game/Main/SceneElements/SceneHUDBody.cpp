/*
 * Draws display models as tinted, additive overlays with a sliding texture. Hooking gives each
 * atomic its own geometry and records the model's u coordinates; each visible draw then sets the
 * render states, brings the coordinates to the current shift and draws with temporarily tinted
 * materials. The setters only store values, so the draw is where colour and shift take effect.
 */
#include "Game/Main/SceneElements/SceneHUDBody.h"

#include "Game/Graphics/Graphics.h"
#include "Game/Shader/Shader.h"
#include "Game/Shader/ShaderRenderState.h"
#include "Kits/RenderWare/RpGeometryInstance.h"
#include "Platform/Device/DeviceTypes.h"
#include "Platform/System/DebugOutput.h"
#include "Platform/System/RepeatedReports.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>
#include <string>

TAV_IMPLEMENT_CLASS(TSceneHUDBody, TSceneBody, FACTORY_PRIORITY_SCENE_NODE, 1);
TAV_IMPLEMENT_FIELDS(TSceneHUDBody, TSceneBody);

TAV_PROPERTIES(TSceneHUDBody) {
    TAV_PROPERTY(COLOR, "BlendColor", GetBlendColor, SetBlendColor);
    TAV_PROPERTY(REAL, "TextureShift", GetTextureShift, SetTextureShift);
}

namespace {

// The display draws one material a part. A model with a part of another count is named once,
// however many bodies show it (the repeats are counted).
void NameModelOfManyMaterials(const TClumpAsset* pAsset, int32_t nMaterials)
{
    // Without an asset or a path the line still reads well, with a general phrase in place of the
    // name.
    const std::string sModel = pAsset != nullptr ? pAsset->GetPath() : "";
    const std::string sLine = "HUD: the model " + (sModel.empty() ? std::string("of a display body") : sModel) +
                              " has a part of " + std::to_string(nMaterials) +
                              " materials where the display draws one; the part is drawn with each material tinted\n";
    if (Platform::FirstReport("HUD model materials", sLine))
        Platform::DebugOutput(sLine.c_str());
}

// A colour byte times a blend factor, the factor kept within 0..1, cut towards zero.
uint8_t Tinted(uint8_t nChannel, float fFactor)
{
    // For example, 200 at 0.5 gives 100, and 255 at 0.999 gives 254. The clamp keeps the product
    // within a byte, so a factor of 2 leaves the channel unchanged.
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
    // The base class must run first, since the atomics to hook belong to the clone that it brings
    // into the world.
    TSceneBody::Initialize(bPropertiesRead);
    HookAtomics();
}

void TSceneHUDBody::OnAtomicHooked(RpAtomic* pAtomic)
{
    TDrawnAtomic drawn{pAtomic, {}, 0.0f};
    if (const RpGeometry* pModel = RpAtomicGetGeometry(pAtomic); pModel != nullptr && RpGeometryGetNumMaterials(pModel) != 1)
        NameModelOfManyMaterials(GetClumpAsset(), RpGeometryGetNumMaterials(pModel));
    // The clone shares its geometry with the asset and every other clone: the shift needs its own.
    if (RpGeometry* pShared = RpAtomicGetGeometry(pAtomic)) {
        if (RpGeometry* pOwn = RpGeometryClone(pShared)) {
            RpAtomicSetGeometry(pAtomic, pOwn, 0);
            // The atomic holds its own reference to the geometry after the set, so this drops only
            // the one that the clone call gave.
            RpGeometryDestroy(pOwn);
            // Only u is recorded, because the shift never touches v. A geometry without texture
            // coordinates leaves the list empty.
            if (!pOwn->texCoords.empty())
                for (const RwTexCoords& uv : pOwn->texCoords[0])
                    drawn.aModelU.push_back(uv.u);
        }
    }
    m_DrawnAtomics.push_back(std::move(drawn));
}

// The pointer leads into the vector, so it must not be kept across another hooking, which may move
// the entries.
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
    // An atomic that was never recorded has no model coordinates to shift from, so it gets the
    // kit's default draw, without tint or display states.
    if (pDrawn == nullptr) {
        AtomicDefaultRenderCallBack(pAtomic);
        return;
    }
    namespace RS = Platform::RenderState;
    RpShaderSetRenderingMode(eShaderRenderingMode_Disabled);
    GraphicsSetRenderState(RS::ALPHA_BLEND_ENABLE, 1);
    GraphicsSetRenderState(RS::BLEND_OP, Platform::BLEND_OP_ADD);
    // The picture gains the source colour times its alpha and loses nothing: a source of 100 at
    // half alpha adds about 50 to what is there, and black adds nothing.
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
    // A recorded shift of 0 matches the untouched model coordinates, so a body that is never
    // shifted never locks its geometry. The exact comparison is enough because the applied value
    // is a plain copy of the body's.
    if (m_fTextureShift == drawn.fAppliedShift || pGeometry == nullptr || pGeometry->texCoords.empty())
        return;
    std::vector<RwTexCoords>& uvs = pGeometry->texCoords[0];
    // The lock names the texture coordinates as what changes, so that the kit refreshes its
    // prepared vertex data; writing without it could leave the old coordinates on screen.
    RpGeometryLock(pGeometry, rpGEOMETRYLOCKTEXCOORDS);
    // Reckoned from the model's own coordinates, so that many small shifts never drift.
    for (size_t i = 0; i < uvs.size() && i < drawn.aModelU.size(); ++i)
        uvs[i].u = drawn.aModelU[i] + m_fTextureShift;
    RpGeometryUnlock(pGeometry);
    drawn.fAppliedShift = m_fTextureShift;
}

void TSceneHUDBody::DrawTinted(RpAtomic* pAtomic) const
{
    RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    if (pGeometry == nullptr)
        return;
    std::vector<RpMaterial*> materials;
    std::vector<RwRGBA> ownColours;
    for (int32_t i = 0; i < RpGeometryGetNumMaterials(pGeometry); ++i) {
        RpMaterial* pMaterial = RpGeometryGetMaterial(pGeometry, i);
        // A second visit would save the already tinted colour as the material's own and tint it
        // again.
        if (std::find(materials.begin(), materials.end(), pMaterial) != materials.end())
            continue; // a material that two slots share is tinted once
        const RwRGBA own = pMaterial->color;
        materials.push_back(pMaterial);
        ownColours.push_back(own);
        pMaterial->color = {Tinted(own.red, m_BlendColor.red), Tinted(own.green, m_BlendColor.green),
                            Tinted(own.blue, m_BlendColor.blue), Tinted(own.alpha, m_BlendColor.alpha)};
    }
    // Without this flag the geometry ignores the material colour and the tint would not show.
    RpGeometrySetFlags(pGeometry, RpGeometryGetFlags(pGeometry) | rpGEOMETRYMODULATEMATERIALCOLOR);
    DrawAsBefore(pAtomic);
    // Every draw must start from the model's own colours: left tinted at 0.5, a channel of 200
    // would be drawn at 100, then 50, then 25.
    for (size_t i = 0; i < materials.size(); ++i)
        materials[i]->color = ownColours[i];
}
