#include "Kits/RenderWare/RpAtomic.h"

#include "Kits/RenderWare/RpClump.h"
#include "Kits/RenderWare/RwPluginObject.h"

namespace {

RwPluginRegistry g_AtomicRegistry("atomics", sizeof(RpAtomic));

} // namespace

RpAtomic* RpAtomicCreate() { return _rwPluginObjectCreate<RpAtomic>(g_AtomicRegistry); }

bool RpAtomicDestroy(RpAtomic* pAtomic)
{
    if (pAtomic->clump != nullptr)
        RpClumpRemoveAtomic(pAtomic->clump, pAtomic);
    _rwObjectHasFrameSetFrame(pAtomic, nullptr);
    RpAtomicSetGeometry(pAtomic, nullptr, 0);
    _rwPluginObjectDestroy(g_AtomicRegistry, pAtomic);
    return true;
}

RpAtomic* RpAtomicClone(const RpAtomic* pAtomic)
{
    RpAtomic* pCopy = RpAtomicCreate();
    if (pCopy == nullptr)
        return nullptr;
    pCopy->flags = pAtomic->flags;
    RpAtomicSetGeometry(pCopy, pAtomic->geometry, 0);
    _rwObjectHasFrameSetFrame(pCopy, pAtomic->frame);
    if (!_rwPluginRegistryCopyObject(g_AtomicRegistry, pCopy, pAtomic)) {
        RpAtomicDestroy(pCopy);
        return nullptr;
    }
    return pCopy;
}

RpAtomic* RpAtomicSetFrame(RpAtomic* pAtomic, RwFrame* pFrame)
{
    _rwObjectHasFrameSetFrame(pAtomic, pFrame);
    return pAtomic;
}

RwFrame* RpAtomicGetFrame(const RpAtomic* pAtomic) { return pAtomic->frame; }

RpAtomic* RpAtomicSetGeometry(RpAtomic* pAtomic, RpGeometry* pGeometry, uint32_t /*nFlags*/)
{
    if (pGeometry != nullptr)
        RpGeometryAddRef(pGeometry);
    if (pAtomic->geometry != nullptr)
        RpGeometryDestroy(pAtomic->geometry);
    pAtomic->geometry = pGeometry;
    return pAtomic;
}

RpGeometry* RpAtomicGetGeometry(const RpAtomic* pAtomic) { return pAtomic->geometry; }

RpAtomic* RpAtomicSetFlags(RpAtomic* pAtomic, uint32_t nFlags)
{
    pAtomic->flags = nFlags;
    return pAtomic;
}

uint32_t RpAtomicGetFlags(const RpAtomic* pAtomic) { return pAtomic->flags; }

RpClump* RpAtomicGetClump(const RpAtomic* pAtomic) { return pAtomic->clump; }

int32_t RpAtomicRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                               RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy)
{
    return _rwPluginRegistryAddPlugin(g_AtomicRegistry, "RpAtomicRegisterPlugin", nSize, nPluginID, pConstructor,
                                      pDestructor, pCopy);
}

int32_t RpAtomicRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                     RwPluginDataChunkWriteCallBack pWrite, RwPluginDataChunkGetSizeCallBack pGetSize)
{
    return _rwPluginRegistryAddPluginStream(g_AtomicRegistry, "RpAtomicRegisterPluginStream", nPluginID, pRead, pWrite,
                                            pGetSize);
}

int32_t RpAtomicSetStreamAlwaysCallBack(uint32_t nPluginID, RwPluginDataChunkAlwaysCallBack pAlways)
{
    return _rwPluginRegistryAddPlgnStrmlwysCB(g_AtomicRegistry, "RpAtomicSetStreamAlwaysCallBack", nPluginID, pAlways);
}

int32_t RpAtomicSetStreamRightsCallBack(uint32_t nPluginID, RwPluginDataChunkRightsCallBack pRights)
{
    return _rwPluginRegistryAddPlgnStrmRightsCB(g_AtomicRegistry, "RpAtomicSetStreamRightsCallBack", nPluginID,
                                                pRights);
}

int32_t RpAtomicGetPluginOffset(uint32_t nPluginID)
{
    return _rwPluginRegistryGetPluginOffset(g_AtomicRegistry, nPluginID);
}

const RwPluginRegistry& _rpAtomicGetPluginRegistry() { return g_AtomicRegistry; }
