/*
 * Keeps lights as plugin objects of one registry: they are created, copied and destroyed through
 * it, and plugin registration goes to the same one. RpLightCreate lets in only known types, and
 * RpLightClone builds on it before copying the fields and the plugins' data. The link to a frame
 * goes through _rwObjectHasFrameSetFrame, while the link to a world is a bare pointer that the
 * world's side sets. RpLightDestroy undoes both links before it frees the light.
 */
#include "Kits/RenderWare/RpLight.h"

#include "Kits/RenderWare/RpWorld.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwPluginObject.h"

namespace {

RwPluginRegistry g_LightRegistry("lights", sizeof(RpLight));

// Callers and streams pass the type as a plain number, so it is checked before the cast to
// RpLightType. The empty type 0 is refused too.
bool IsLightType(int32_t nType)
{
    return nType == rpLIGHTDIRECTIONAL || nType == rpLIGHTAMBIENT || nType == rpLIGHTPOINT || nType == rpLIGHTSPOT ||
           nType == rpLIGHTSPOTSOFT;
}

} // namespace

RpLight* RpLightCreate(int32_t nType)
{
    if (!IsLightType(nType)) {
        RwDebugSendMessage(rwDEBUGERROR, "RpLightCreate", "no light of type 0x%x", nType);
        return nullptr;
    }
    RpLight* pLight = _rwPluginObjectCreate<RpLight>(g_LightRegistry);
    if (pLight != nullptr)
        pLight->type = static_cast<RpLightType>(nType);
    return pLight;
}

bool RpLightDestroy(RpLight* pLight)
{
    // The light must leave its world while it still exists, or the world would be left naming a
    // freed light.
    if (pLight->world != nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RpLightDestroy", "the light is still in a world: it leaves it now");
        RpWorldRemoveLight(pLight->world, pLight);
    }
    // Only the link to the frame ends here; the frame itself is not destroyed.
    _rwObjectHasFrameSetFrame(pLight, nullptr);
    _rwPluginObjectDestroy(g_LightRegistry, pLight);
    return true;
}

// The world is not copied, so the copy keeps the NULL it was created with and has to be added to a
// world separately.
RpLight* RpLightClone(const RpLight* pLight)
{
    RpLight* pCopy = RpLightCreate(pLight->type);
    if (pCopy == nullptr)
        return nullptr;
    pCopy->radius = pLight->radius;
    pCopy->color = pLight->color;
    pCopy->coneAngle = pLight->coneAngle;
    pCopy->flags = pLight->flags;
    _rwObjectHasFrameSetFrame(pCopy, pLight->frame);
    // Plugin data is copied last, when the copy's own fields and frame are in place. On failure
    // RpLightDestroy takes the half-made copy off the frame again.
    if (!_rwPluginRegistryCopyObject(g_LightRegistry, pCopy, pLight)) {
        RpLightDestroy(pCopy);
        return nullptr;
    }
    return pCopy;
}

RpLightType RpLightGetType(const RpLight* pLight) { return pLight->type; }

RpLight* RpLightSetRadius(RpLight* pLight, float fRadius)
{
    pLight->radius = fRadius;
    return pLight;
}

float RpLightGetRadius(const RpLight* pLight) { return pLight->radius; }

RpLight* RpLightSetColor(RpLight* pLight, const RwRGBAReal* pColor)
{
    pLight->color = *pColor;
    return pLight;
}

// The answer points into the light: it shows later colour changes and ends with the light.
const RwRGBAReal* RpLightGetColor(const RpLight* pLight) { return &pLight->color; }

RpLight* RpLightSetConeAngle(RpLight* pLight, float fAngle)
{
    pLight->coneAngle = fAngle;
    return pLight;
}

float RpLightGetConeAngle(const RpLight* pLight) { return pLight->coneAngle; }

RpLight* RpLightSetFlags(RpLight* pLight, uint32_t nFlags)
{
    pLight->flags = nFlags;
    return pLight;
}

uint32_t RpLightGetFlags(const RpLight* pLight) { return pLight->flags; }

RpLight* RpLightSetFrame(RpLight* pLight, RwFrame* pFrame)
{
    _rwObjectHasFrameSetFrame(pLight, pFrame);
    return pLight;
}

RwFrame* RpLightGetFrame(const RpLight* pLight) { return pLight->frame; }

RpWorld* RpLightGetWorld(const RpLight* pLight) { return pLight->world; }

// Stores the pointer only; it neither adds the light to a world nor removes it from one.
void _rpLightSetWorld(RpLight* pLight, RpWorld* pWorld) { pLight->world = pWorld; }

int32_t RpLightRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                              RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy)
{
    return _rwPluginRegistryAddPlugin(g_LightRegistry, "RpLightRegisterPlugin", nSize, nPluginID, pConstructor,
                                      pDestructor, pCopy);
}

int32_t RpLightRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                    RwPluginDataChunkWriteCallBack pWrite, RwPluginDataChunkGetSizeCallBack pGetSize)
{
    return _rwPluginRegistryAddPluginStream(g_LightRegistry, "RpLightRegisterPluginStream", nPluginID, pRead, pWrite,
                                            pGetSize);
}

const RwPluginRegistry& _rpLightGetPluginRegistry() { return g_LightRegistry; }
