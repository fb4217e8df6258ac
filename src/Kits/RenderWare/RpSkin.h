#pragma once
// Skins: how the vertices of a geometry follow the bones of an animation hierarchy. Each vertex
// names four bones and weighs them; each bone has the inverse of its matrix in the pose the model
// was built in (the skin-to-bone matrix). Drawn, a vertex goes to the weighted sum of its places
// under its bones' current matrices (the hierarchy's matrix array) in the atomic's space.
//
// The skin travels on the geometry (plug-in 0x116; in older files on the atomic); the atomic
// names the hierarchy that moves it.
#include "Kits/RenderWare/RpAtomic.h"
#include "Kits/RenderWare/RwMatrix.h"

#include <cstdint>
#include <vector>

struct RpHAnimHierarchy;
struct RxXboxInstanceData;

struct RwMatrixWeights {
    float w0, w1, w2, w3;
};

struct RpSkin {
    int32_t numBones = 0;
    int32_t numUsedBones = 0;
    int32_t maxWeightsPerVertex = 0;
    std::vector<uint8_t> usedBones;
    std::vector<uint32_t> vertexBoneIndices; // per vertex four bone indices, one per byte
    std::vector<RwMatrixWeights> vertexBoneWeights;
    std::vector<RwMatrix> skinToBoneMatrices;
    // How the console split the skin into meshes of at most boneLimit bones; kept, not used.
    int32_t boneLimit = 0;
    int32_t numMeshes = 0;
    int32_t numRLE = 0;
    std::vector<uint8_t> meshBoneRemapIndices;
    std::vector<uint16_t> meshBoneRLECount;
    std::vector<uint16_t> meshBoneRLE;
};

constexpr int32_t rpSKINMAXWEIGHTS = 4;

RpSkin* RpSkinGeometryGetSkin(RpGeometry* pGeometry);
// The geometry takes the skin over (NULL removes its skin); false when the plug-in is not attached.
bool RpSkinGeometrySetSkin(RpGeometry* pGeometry, RpSkin* pSkin);
RpAtomic* RpSkinAtomicSetHAnimHierarchy(RpAtomic* pAtomic, RpHAnimHierarchy* pHierarchy);
RpHAnimHierarchy* RpSkinAtomicGetHAnimHierarchy(const RpAtomic* pAtomic);
int32_t RpSkinGetNumBones(const RpSkin* pSkin);
const RwMatrix* RpSkinGetSkinToBoneMatrices(const RpSkin* pSkin);

// The skinned positions and normals of the geometry's first morph target under the hierarchy's
// matrix array; false when a vertex names a bone the hierarchy lacks.
bool _rpSkinComputeVertices(const RpGeometry* pGeometry, const RpSkin* pSkin, const RpHAnimHierarchy* pHierarchy,
                            std::vector<RwV3d>& positions, std::vector<RwV3d>& normals);
// Before the atomic is drawn: puts its geometry's vertices into the instance as its hierarchy
// poses them (or, without a hierarchy, as they were built).
void _rpSkinAtomicPrepareInstance(RpAtomic* pAtomic, RxXboxInstanceData* pData);

// Registers the geometry and atomic plug-ins with their stream readers; RpSkinPluginAttach calls it.
bool _rpSkinRegisterPlugins();
