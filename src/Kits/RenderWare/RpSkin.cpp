/*
 * Poses skinned geometries on the processor. A skin hangs on a geometry and a hierarchy on an
 * atomic, both as plug-in data found by offset; before a draw, _rpSkinAtomicPrepareInstance brings
 * the two together, has the vertices computed and writes them into the geometry's instance.
 * Atomics can share that instance, so its posed mark tells whether the built vertices must be
 * written back. A geometry owns its skin, while an atomic only points at its hierarchy. The
 * plug-ins must be registered first, or the lookups find nothing.
 */
#include "Kits/RenderWare/RpSkin.h"

#include "Kits/RenderWare/RpGeometryInstance.h"
#include "Kits/RenderWare/RpHAnim.h"
#include "Kits/RenderWare/RpPluginAttach.h"

#include <algorithm>

namespace {

struct SkinGeometryData {
    RpSkin* pSkin; // owned
};

struct SkinAtomicData {
    RpHAnimHierarchy* pHierarchy; // not owned
};

template <class TData>
TData* PluginData(const void* pObject, int32_t nOffset)
{
    // A negative offset means the plug-in is not registered for this kind of object; callers see
    // the same null as for a missing object.
    if (pObject == nullptr || nOffset < 0)
        return nullptr;
    return reinterpret_cast<TData*>(const_cast<uint8_t*>(static_cast<const uint8_t*>(pObject)) + nOffset);
}

SkinGeometryData* GeometryData(const RpGeometry* pGeometry)
{
    return PluginData<SkinGeometryData>(pGeometry, _rwPluginRegistryGetPluginOffset(_rpGeometryGetPluginRegistry(),
                                                                                     rwID_SKINPLUGIN));
}

SkinAtomicData* AtomicData(const RpAtomic* pAtomic)
{
    return PluginData<SkinAtomicData>(pAtomic, RpAtomicGetPluginOffset(rwID_SKINPLUGIN));
}

void* DestructGeometryData(void* pObject, int32_t nOffset, int32_t)
{
    SkinGeometryData* pData = PluginData<SkinGeometryData>(pObject, nOffset);
    delete pData->pSkin;
    pData->pSkin = nullptr;
    return pObject;
}

// A copied geometry gets a skin of its own.
void* CopyGeometryData(void* pDstObject, const void* pSrcObject, int32_t nOffset, int32_t)
{
    const RpSkin* pSkin = PluginData<SkinGeometryData>(pSrcObject, nOffset)->pSkin;
    PluginData<SkinGeometryData>(pDstObject, nOffset)->pSkin = pSkin != nullptr ? new RpSkin(*pSkin) : nullptr;
    return pDstObject;
}

RwV3d Weighted(const RwV3d& sum, const RwV3d& v, float w) { return {sum.x + v.x * w, sum.y + v.y * w, sum.z + v.z * w}; }

} // namespace

bool _rpSkinStreamRegister(); // RpSkinStream.cpp

RpSkin* RpSkinGeometryGetSkin(RpGeometry* pGeometry)
{
    SkinGeometryData* pData = GeometryData(pGeometry);
    return pData != nullptr ? pData->pSkin : nullptr;
}

bool RpSkinGeometrySetSkin(RpGeometry* pGeometry, RpSkin* pSkin)
{
    SkinGeometryData* pData = GeometryData(pGeometry);
    if (pData == nullptr)
        return false;
    // Setting the skin the geometry already has must not delete it, as the pointer is stored again
    // just below.
    if (pData->pSkin != pSkin)
        delete pData->pSkin;
    pData->pSkin = pSkin;
    return true;
}

RpAtomic* RpSkinAtomicSetHAnimHierarchy(RpAtomic* pAtomic, RpHAnimHierarchy* pHierarchy)
{
    SkinAtomicData* pData = AtomicData(pAtomic);
    if (pData == nullptr)
        return nullptr;
    // No ownership is taken: the hierarchy has to outlive its use here or be replaced by another
    // or NULL first.
    pData->pHierarchy = pHierarchy;
    return pAtomic;
}

RpHAnimHierarchy* RpSkinAtomicGetHAnimHierarchy(const RpAtomic* pAtomic)
{
    SkinAtomicData* pData = AtomicData(pAtomic);
    return pData != nullptr ? pData->pHierarchy : nullptr;
}

int32_t RpSkinGetNumBones(const RpSkin* pSkin) { return pSkin->numBones; }

const RwMatrix* RpSkinGetSkinToBoneMatrices(const RpSkin* pSkin) { return pSkin->skinToBoneMatrices.data(); }

bool _rpSkinComputeVertices(const RpGeometry* pGeometry, const RpSkin* pSkin, const RpHAnimHierarchy* pHierarchy,
                            std::vector<RwV3d>& positions, std::vector<RwV3d>& normals)
{
    const RwMatrix* pBones = RpHAnimHierarchyGetMatrixArray(pHierarchy);
    if (pBones == nullptr || pGeometry->morphTargets.empty())
        return false;
    // Bone i of the skin is matched with matrix i of the hierarchy. A skin of 30 bones on 28 nodes
    // gets 28 matrices, and a vertex that weighs bone 28 or 29 makes the call fail below.
    const size_t nBones = std::min<size_t>(static_cast<size_t>(pSkin->numBones), static_cast<size_t>(pHierarchy->numNodes));
    std::vector<RwMatrix> skinning(nBones);
    for (size_t i = 0; i < nBones; ++i)
        RwMatrixMultiply(&skinning[i], &pSkin->skinToBoneMatrices[i], &pBones[i]);
    const RpMorphTarget& target = pGeometry->morphTargets[0];
    const size_t nVertices = std::min(target.verts.size(), pSkin->vertexBoneWeights.size());
    // Copies the whole target, so vertices beyond the last weights keep their built position and
    // normal.
    positions.assign(target.verts.begin(), target.verts.end());
    normals.assign(target.normals.begin(), target.normals.end());
    for (size_t v = 0; v < nVertices; ++v) {
        const float* pWeights = &pSkin->vertexBoneWeights[v].w0;
        RwV3d position{0, 0, 0}, normal{0, 0, 0};
        for (int32_t n = 0; n < rpSKINMAXWEIGHTS; ++n) {
            // Skipped before the index is looked at, so an unused slot may name any bone.
            if (pWeights[n] == 0.0f)
                continue;
            // The lowest byte is the first bone: indices 0x00000703 with weights 0.75 and 0.25
            // blend bone 3 at three quarters with bone 7 at one quarter.
            const size_t nBone = (pSkin->vertexBoneIndices[v] >> (8 * n)) & 0xFF;
            // The output vectors are partly posed by now, so a caller must not use them after a
            // false result.
            if (nBone >= nBones)
                return false;
            RwV3d moved;
            RwV3dTransformPoint(&moved, &target.verts[v], &skinning[nBone]);
            position = Weighted(position, moved, pWeights[n]);
            if (!target.normals.empty()) {
                RwV3dTransformVector(&moved, &target.normals[v], &skinning[nBone]);
                normal = Weighted(normal, moved, pWeights[n]);
            }
        }
        positions[v] = position;
        // A weighted sum of unit normals that point different ways is shorter than 1, so its
        // length is restored.
        if (!target.normals.empty())
            RwV3dNormalize(&normals[v], &normal);
    }
    return true;
}

void _rpSkinAtomicPrepareInstance(RpAtomic* pAtomic, RxXboxInstanceData* pData)
{
    RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    const RpSkin* pSkin = RpSkinGeometryGetSkin(pGeometry);
    if (pSkin == nullptr)
        return;
    const RpHAnimHierarchy* pHierarchy = RpSkinAtomicGetHAnimHierarchy(pAtomic);
    std::vector<RwV3d> positions, normals;
    // A skin without a hierarchy, or one that cannot be computed, falls through to the built
    // vertices.
    if (pHierarchy != nullptr && _rpSkinComputeVertices(pGeometry, pSkin, pHierarchy, positions, normals)) {
        _rpGeometryInstanceWriteVertices(pData, positions, normals, true);
        return;
    }
    // Another atomic may have left the shared instance in its own pose.
    const RpMorphTarget& target = pGeometry->morphTargets[0];
    // An instance that still holds the built vertices needs no write.
    if (pData->posed)
        _rpGeometryInstanceWriteVertices(pData, target.verts, target.normals, false);
}

bool _rpSkinRegisterPlugins()
{
    // No constructor is given, so both structures rely on plug-in data starting zeroed: the
    // destructor deletes whatever pSkin holds. The stream readers come last, as they need the
    // geometry's data in place.
    return RpGeometryRegisterPlugin(sizeof(SkinGeometryData), rwID_SKINPLUGIN, nullptr, DestructGeometryData,
                                    CopyGeometryData) >= 0 &&
           RpAtomicRegisterPlugin(sizeof(SkinAtomicData), rwID_SKINPLUGIN, nullptr, nullptr, nullptr) >= 0 &&
           _rpSkinStreamRegister();
}
