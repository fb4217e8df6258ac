/*
 * Drawing an atomic runs in a fixed order: the geometry is instanced, the skin prepared, the world
 * transform set, and then the node's lighting callback is called before its render callback. The
 * two callbacks share no object of their own and meet through device state: the first leaves
 * enabled lights and the AMBIENT state, the second draws the meshes under them. The render
 * callback may overwrite AMBIENT and blending for a mesh, so it saves both first and puts them
 * back after the last mesh.
 */
#include "Kits/RenderWare/RxXboxAllInOne.h"

#include "Kits/RenderWare/RpAtomic.h"
#include "Kits/RenderWare/RpClump.h"
#include "Kits/RenderWare/RpGeometryInstance.h"
#include "Kits/RenderWare/RpLight.h"
#include "Kits/RenderWare/RpSkin.h"
#include "Kits/RenderWare/RpWorld.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwXboxDevice.h"
#include "Kits/RenderWare/RwXboxDraw.h"
#include "Kits/RenderWare/RwXboxRenderState.h"
#include "Kits/RenderWare/RwXboxTextureState.h"
#include "Kits/RenderWare/RxPipeline.h"

#include <algorithm>

namespace {

namespace RS = Platform::RenderState;

// Clamping comes first because summed ambient light may exceed 1. Adding 0.5 rounds to nearest:
// 0.5 becomes 127.5 + 0.5 = 128, and 1.0 stays 255.
uint8_t Channel(float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }

uint32_t Argb(float r, float g, float b)
{
    // Alpha is fixed at full; Argb(1, 0.5, 0) gives 0xFFFF8000.
    return 0xFF000000u | static_cast<uint32_t>(Channel(r)) << 16 | static_cast<uint32_t>(Channel(g)) << 8 |
           Channel(b);
}

// What the light walk gathers. nCount is both the number of lights enabled so far and the next
// free device slot; pDevice has no default and must be set before the walk.
struct LightsFound {
    RwRGBAReal ambient{0, 0, 0, 1};
    uint32_t nCount = 0;
    Platform::Device* pDevice;
};

// Called once per light of the world. Every path returns the light, since by RenderWare's
// convention a null return would end the walk early.
RpLight* AddLight(RpLight* pLight, void* pData)
{
    LightsFound& found = *static_cast<LightsFound*>(pData);
    if ((RpLightGetFlags(pLight) & rpLIGHTLIGHTATOMICS) == 0)
        return pLight;
    const RwRGBAReal& color = *RpLightGetColor(pLight);
    const RpLightType eType = RpLightGetType(pLight);
    if (eType == rpLIGHTAMBIENT) {
        // The sum is left unclamped here: two lights of red 0.7 give 1.4, which is cut to 255 only
        // when the colour is packed.
        found.ambient.red += color.red;
        found.ambient.green += color.green;
        found.ambient.blue += color.blue;
        return pLight;
    }
    // Slots go to the first lights met, without ranking. Ambient lights were handled above, so
    // they still count once the slots are full.
    if ((eType != rpLIGHTDIRECTIONAL && eType != rpLIGHTPOINT) || found.nCount >= Platform::FixedFunction::MAX_LIGHTS)
        return pLight;
    RwMatrix ltm;
    // A light without a frame sits at the origin and shines along +z.
    RwMatrixSetIdentity(&ltm);
    if (RwFrame* pFrame = RpLightGetFrame(pLight))
        ltm = *RwFrameGetLTM(pFrame);
    Platform::DeviceLight light{eType == rpLIGHTPOINT ? Platform::LIGHT_POINT : Platform::LIGHT_DIRECTIONAL,
                                {color.red, color.green, color.blue, 1.0f},
                                {ltm.pos.x, ltm.pos.y, ltm.pos.z},
                                {ltm.at.x, ltm.at.y, ltm.at.z},
                                RpLightGetRadius(pLight)};
    // The count rises only after a slot is filled, so used slots run from 0 without gaps; the
    // caller relies on that when it switches off the rest.
    found.pDevice->SetLight(found.nCount, light);
    found.pDevice->LightEnable(found.nCount, true);
    ++found.nCount;
    return pLight;
}

// The device material of a mesh: white, or the material's colour with the modulate flag, scaled
// by the surface values.
Platform::DeviceMaterial MaterialOf(const RpMaterial& material, bool bModulate)
{
    const RwRGBA white{255, 255, 255, 255};
    const RwRGBA& c = bModulate ? material.color : white;
    const float r = c.red / 255.0f, g = c.green / 255.0f, b = c.blue / 255.0f, a = c.alpha / 255.0f;
    const RwSurfaceProperties& s = material.surfaceProps;
    // Alpha is not scaled by the surface values. Red 255 with diffuse 0.5 and ambient 1 gives a
    // diffuse red of 0.5 and an ambient red of 1.
    return {{r * s.diffuse, g * s.diffuse, b * s.diffuse, a}, {r * s.ambient, g * s.ambient, b * s.ambient, 1.0f}};
}

// Unlit geometry tinted by its material's colour: the device's lighting without lights gives the
// ambient light (the colour) times the vertex colour, or the colour alone.
void TintUnlit(Platform::Device& device, const RpMaterial& material, bool bPrelit)
{
    const RwRGBA& c = material.color;
    // White ambient lets the AMBIENT state through unchanged; the black diffuse entry is there for
    // its alpha.
    device.SetMaterial({{0, 0, 0, c.alpha / 255.0f}, {1, 1, 1, 1}});
    // Replaces the ambient light of the world for this mesh; the render callback restores it after
    // its loop.
    RwXboxSetCachedRenderState(RS::AMBIENT, Argb(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f));
    RwXboxSetCachedRenderState(RS::EMISSIVE_MATERIAL_SOURCE, Platform::MATERIAL_SOURCE_MATERIAL);
    // With prelight, a material red of 0.5 and a vertex red of 0.5 show as 0.25.
    RwXboxSetCachedRenderState(RS::AMBIENT_MATERIAL_SOURCE,
                               bPrelit ? Platform::MATERIAL_SOURCE_COLOR1 : Platform::MATERIAL_SOURCE_MATERIAL);
    // Whether geometry is lit is the same for all meshes of one render call, so no later mesh in
    // the loop needs these lights.
    for (uint32_t i = 0; i < Platform::FixedFunction::MAX_LIGHTS; ++i)
        device.LightEnable(i, false);
}

// The pipeline's first all-in-one node, static or skinned.
RxPipelineNode* AllInOneNode(RxPipeline& pipeline)
{
    // The result points into the pipeline itself, so the caller sees the callbacks currently set
    // on that node.
    for (RxPipelineNode& node : pipeline.nodes)
        if (node.nodeDef == RxNodeDefinitionGetXboxAtomicAllInOne() ||
            node.nodeDef == RxNodeDefinitionGetXboxSkinAtomicAllInOne())
            return &node;
    return nullptr;
}

} // namespace

// Expects an RpAtomic. An atomic outside a clump or world finds no lights, so every slot is
// switched off and the ambient light becomes black.
void _rxXboxAtomicDefaultLightingCallBack(void* pObject)
{
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    if (pDevice == nullptr)
        return;
    auto* pAtomic = static_cast<RpAtomic*>(pObject);
    LightsFound found;
    found.pDevice = pDevice;
    RpClump* pClump = RpAtomicGetClump(pAtomic);
    if (RpWorld* pWorld = pClump != nullptr ? RpClumpGetWorld(pClump) : nullptr)
        RpWorldForAllLights(pWorld, AddLight, &found);
    // Clears slots an earlier atomic may have left on: with three lights found, slots 3 and up are
    // disabled.
    for (uint32_t i = found.nCount; i < Platform::FixedFunction::MAX_LIGHTS; ++i)
        pDevice->LightEnable(i, false);
    RwXboxSetCachedRenderState(RS::AMBIENT, Argb(found.ambient.red, found.ambient.green, found.ambient.blue));
}

void _rxXboxAtomicDefaultRenderCallBack(RxXboxInstanceData* pInstanceData, void* /*pObject*/, uint8_t /*nType*/,
                                        uint32_t nFlags)
{
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    if (pDevice == nullptr || pInstanceData == nullptr)
        return;
    const RxXboxInstanceData& data = *pInstanceData;
    const bool bLit = (nFlags & rpGEOMETRYLIGHT) != 0;
    const bool bModulate = (nFlags & rpGEOMETRYMODULATEMATERIALCOLOR) != 0;
    // Prelight is judged by the instanced vertices, not by the geometry flags.
    const bool bPrelit = (data.vertexFormat & Platform::FORMAT_DIFFUSE) != 0;
    uint32_t nBlend = 0;
    uint32_t nAmbient = 0;
    RwXboxGetCachedRenderState(RS::ALPHA_BLEND_ENABLE, &nBlend);
    RwXboxGetCachedRenderState(RS::AMBIENT, &nAmbient);
    pDevice->SetStreamSource(0, data.vertexBuffer, data.stride);
    RwXboxSetCurrentVertexShader(data.vertexFormat);
    RwXboxSetCurrentPixelShader(0);
    for (const RxXboxInstanceMesh& mesh : data.meshes) {
        const RpMaterial& material = *mesh.material;
        // Tinting needs the device's lighting switched on even though the geometry is unlit; only
        // unlit, unmodulated meshes draw with it off.
        const bool bTinted = !bLit && bModulate;
        RwXboxSetCachedRenderState(RS::LIGHTING, bLit || bTinted ? 1 : 0);
        if (bLit) {
            pDevice->SetMaterial(MaterialOf(material, bModulate));
            RwXboxSetCachedRenderState(RS::EMISSIVE_MATERIAL_SOURCE,
                                       bPrelit ? Platform::MATERIAL_SOURCE_COLOR1 : Platform::MATERIAL_SOURCE_MATERIAL);
            // The material source states are not restored after the loop, so the lit and tinted
            // branches each set both; a tinted draw may have left this one at COLOR1.
            RwXboxSetCachedRenderState(RS::AMBIENT_MATERIAL_SOURCE, Platform::MATERIAL_SOURCE_MATERIAL);
        } else if (bTinted) {
            TintUnlit(*pDevice, material, bPrelit);
        }
        // Decided anew from the saved value for each mesh, so a mesh of alpha 128 does not leave
        // blending on for an opaque one after it.
        RwXboxSetCachedRenderState(RS::ALPHA_BLEND_ENABLE,
                                   nBlend != 0 || (bModulate && material.color.alpha != 255) ? 1 : 0);
        RwXboxRenderStateSetTexture(material.texture, 0);
        // The states above are cached, so they are flushed before the draw that depends on them.
        _rwXbFlushCacheBuffer();
        RwXboxDrawIndexedVertices(data.primType, static_cast<uint32_t>(mesh.indices.size()), mesh.indices.data());
    }
    // Later draws through the fixed-function path are unlit again.
    RwXboxSetCachedRenderState(RS::LIGHTING, 0);
    RwXboxSetCachedRenderState(RS::ALPHA_BLEND_ENABLE, nBlend);
    RwXboxSetCachedRenderState(RS::AMBIENT, nAmbient);
    _rwXbFlushCacheBuffer();
}

void _rpAtomicRenderThroughPipeline(RpAtomic* pAtomic)
{
    RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    if (pGeometry == nullptr)
        return;
    // The atomic's own pipeline wins over the default one.
    RxPipeline* pPipeline = pAtomic->pipeline != nullptr ? pAtomic->pipeline : RpAtomicGetDefaultPipeline();
    if (pPipeline == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RpAtomicRender", "the engine is not started");
        return;
    }
    RxPipelineNode* pNode = AllInOneNode(*pPipeline);
    if (pNode == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RpAtomicRender", "the atomic's pipeline has no all-in-one node");
        return;
    }
    RxXboxInstanceData* pData = _rpGeometryInstance(pGeometry);
    if (pData == nullptr)
        return;
    // Works on the instance data, so it has to come before the render callback draws from it.
    _rpSkinAtomicPrepareInstance(pAtomic, pData);
    RwFrame* pFrame = RpAtomicGetFrame(pAtomic);
    RwXboxGetCurrentD3DDevice()->SetTransform(Platform::Transform::WORLD,
                                              _rwXboxDeviceMatrix(pFrame != nullptr ? RwFrameGetLTM(pFrame) : nullptr));
    // Must run before the render callback, which saves and restores the ambient light set here.
    // Either callback may be null and is then skipped.
    if (pNode->lightingCallBack != nullptr)
        pNode->lightingCallBack(pAtomic);
    if (pNode->renderCallBack != nullptr)
        pNode->renderCallBack(pData, pAtomic, rpATOMIC, RpGeometryGetFlags(pGeometry));
}
