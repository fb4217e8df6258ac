/*
 * Creates, copies, destroys and draws atomics, and holds the registry through which plug-ins add
 * their own data to them. Creation, cloning and destruction go through that one registry, so an
 * atomic made here has to end in RpAtomicDestroy. Drawing goes from RpAtomicRender to the atomic's
 * callback and, with the default callback, on to _rpAtomicRenderThroughPipeline. An atomic counts
 * as a holder of its geometry, so that pointer is changed through RpAtomicSetGeometry, which keeps
 * the count right.
 */
#include "Kits/RenderWare/RpAtomic.h"

#include "Kits/RenderWare/RpClump.h"
#include "Kits/RenderWare/RpPTank.h"
#include "Kits/RenderWare/RwPluginObject.h"
#include "Kits/RenderWare/RxXboxAllInOne.h"

#include <algorithm>

namespace {

RwPluginRegistry g_AtomicRegistry("atomics", sizeof(RpAtomic));

} // namespace

RpAtomic* RpAtomicCreate() { return _rwPluginObjectCreate<RpAtomic>(g_AtomicRegistry); }

bool RpAtomicDestroy(RpAtomic* pAtomic)
{
    // RpClumpRemoveAtomic takes the atomic out of the clump's list. RpClumpDestroy relies on this:
    // it destroys the last atomic again and again until that list is empty.
    if (pAtomic->clump != nullptr)
        RpClumpRemoveAtomic(pAtomic->clump, pAtomic);
    _rwObjectHasFrameSetFrame(pAtomic, nullptr);
    RpAtomicSetGeometry(pAtomic, nullptr, 0);
    _rpPTankDataDestroy(pAtomic->ptank);
    // The struct goes last, because the steps above still read its fields.
    _rwPluginObjectDestroy(g_AtomicRegistry, pAtomic);
    return true;
}

RpAtomic* RpAtomicClone(const RpAtomic* pAtomic)
{
    RpAtomic* pCopy = RpAtomicCreate();
    if (pCopy == nullptr)
        return nullptr;
    // The clump is not copied, so the field keeps its NULL and the caller decides where the copy
    // goes.
    pCopy->flags = pAtomic->flags;
    pCopy->pipeline = pAtomic->pipeline;
    pCopy->renderCallBack = pAtomic->renderCallBack;
    RpAtomicSetGeometry(pCopy, pAtomic->geometry, 0);
    _rwObjectHasFrameSetFrame(pCopy, pAtomic->frame);
    // By now the copy holds a geometry reference and sits on a frame, so a failed plug-in copy is
    // undone by the full RpAtomicDestroy.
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
    // The new reference is taken before the old one is dropped. Setting the geometry the atomic
    // already holds then takes a count of 1 to 2 and back to 1; the other way round it would reach
    // 0 and the geometry would be gone before it is stored.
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
    // Replaces the whole set: passing rpATOMICRENDER alone turns the default 0x05 into 0x04 and so
    // clears the collision flag.
    pAtomic->flags = nFlags;
    return pAtomic;
}

uint32_t RpAtomicGetFlags(const RpAtomic* pAtomic) { return pAtomic->flags; }

RpClump* RpAtomicGetClump(const RpAtomic* pAtomic) { return pAtomic->clump; }

RpAtomic* AtomicDefaultRenderCallBack(RpAtomic* pAtomic)
{
    _rpAtomicRenderThroughPipeline(pAtomic);
    return pAtomic;
}

// There is no null check here: the field starts with the default callback, and
// RpAtomicSetRenderCallBack puts the default in place of NULL.
RpAtomic* RpAtomicRender(RpAtomic* pAtomic) { return pAtomic->renderCallBack(pAtomic); }

RpAtomic* RpAtomicSetRenderCallBack(RpAtomic* pAtomic, RpAtomicCallBackRender pCallBack)
{
    pAtomic->renderCallBack = pCallBack != nullptr ? pCallBack : AtomicDefaultRenderCallBack;
    return pAtomic;
}

RpAtomicCallBackRender RpAtomicGetRenderCallBack(const RpAtomic* pAtomic) { return pAtomic->renderCallBack; }

RpAtomic* RpAtomicSetPipeline(RpAtomic* pAtomic, RxPipeline* pPipeline)
{
    // Only the pointer is kept. RpAtomicDestroy does not free the pipeline, so it has to outlive
    // its use by the atomic.
    pAtomic->pipeline = pPipeline;
    return pAtomic;
}

RxPipeline* RpAtomicGetPipeline(const RpAtomic* pAtomic) { return pAtomic->pipeline; }

RwSphere* RpAtomicGetBoundingSphere(RpAtomic* pAtomic)
{
    const RpGeometry* pGeometry = pAtomic->geometry;
    if (pGeometry == nullptr || pGeometry->morphTargets.empty())
        return nullptr;
    // Works on a copy, because the geometry may be shared by several atomics and its own sphere
    // has to stay in model space. Without a frame the copy is answered untransformed.
    RwSphere sphere = pGeometry->morphTargets[0].boundingSphere;
    if (RwFrame* pFrame = pAtomic->frame) {
        const RwMatrix* pLTM = RwFrameGetLTM(pFrame);
        const RwV3d center = sphere.center;
        RwV3dTransformPoint(&sphere.center, &center, pLTM);
        // The lengths of the matrix's three axes are its scales. With lengths 1, 2 and 1 a radius
        // of 3 becomes 6, so the sphere still encloses the model along its most stretched axis.
        const float fScale = std::max({RwV3dLength(&pLTM->right), RwV3dLength(&pLTM->up), RwV3dLength(&pLTM->at)});
        sphere.radius *= fScale;
    }
    pAtomic->worldBoundingSphere = sphere;
    return &pAtomic->worldBoundingSphere;
}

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

// The clump reader uses this to read an atomic's plug-in chunks and then to invoke its rights
// callbacks.
const RwPluginRegistry& _rpAtomicGetPluginRegistry() { return g_AtomicRegistry; }
