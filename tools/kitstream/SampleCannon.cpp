/*
 * Builds a skinned clump and matching animations by hand. CreateSampleCannon hangs four joint
 * frames under the root, makes a hierarchy of them and binds two boxes to the first two bones.
 * CreateAnimation addresses the same joints by their place in that hierarchy, so the order in
 * which frames are attached, the bone numbers and the keys' node numbers must change together.
 */
#include "SampleCannon.h"

#include "AnimationWriter.h"

#include <algorithm>
#include <array>

namespace {

constexpr RwV3d X_AXIS{1.0f, 0.0f, 0.0f};
constexpr RwV3d Y_AXIS{0.0f, 1.0f, 0.0f};

// The joints' places in their parents.
constexpr RwV3d BASE_PLACE{0.0f, 0.0f, 0.0f};
constexpr RwV3d BARREL_PLACE{0.0f, 0.5f, 0.0f};
constexpr RwV3d MUZZLE_PLACE{0.0f, 0.0f, 1.5f};
constexpr RwV3d SIGHT_PLACE{0.5f, 0.5f, 0.0f};

// Creates the frame, replaces its matrix by a pure translation, gives it the identifier and
// attaches it to the parent. NULL when no frame could be created; the parent is then untouched.
RwFrame* AddJoint(RwFrame* pParent, int32_t nID, RwV3d place)
{
    RwFrame* pFrame = RwFrameCreate();
    if (pFrame == nullptr)
        return nullptr;
    RwFrameTranslate(pFrame, &place, rwCOMBINEREPLACE);
    RpHAnimFrameSetID(pFrame, nID);
    RwFrameAddChild(pParent, pFrame);
    return pFrame;
}

// Each pair is a time and an angle in degrees. Both lists need a first pair, whose angle sets the
// pose at time 0; its time is not read.
RtAnimAnimation* CreateAnimation(const std::vector<std::array<float, 2>>& baseTurns,
                                 const std::vector<std::array<float, 2>>& barrelTurns, float fDuration)
{
    // Every node's keys: the leading ones at time 0, then the moving nodes' later ones.
    std::vector<JointKey> keys = {{0, 0.0f, Y_AXIS, baseTurns[0][1], BASE_PLACE},
                                  {1, 0.0f, X_AXIS, barrelTurns[0][1], BARREL_PLACE},
                                  {2, 0.0f, X_AXIS, 0.0f, MUZZLE_PLACE},
                                  {3, 0.0f, X_AXIS, 0.0f, SIGHT_PLACE}};
    // Starts at 1 because the first pairs are already among the leading keys. The shorter list
    // simply drops out: RotateY adds base 0.5, barrel 2.0, then base 1.0, 1.5 and 2.0.
    for (size_t i = 1; i < std::max(baseTurns.size(), barrelTurns.size()); ++i) {
        if (i < baseTurns.size())
            keys.push_back({0, baseTurns[i][0], Y_AXIS, baseTurns[i][1], BASE_PLACE});
        if (i < barrelTurns.size())
            keys.push_back({1, barrelTurns[i][0], X_AXIS, barrelTurns[i][1], BARREL_PLACE});
    }
    // Muzzle and sight do not move, yet each gets a second key with the same pose so that its
    // track spans the whole duration.
    keys.push_back({2, fDuration, X_AXIS, 0.0f, MUZZLE_PLACE});
    keys.push_back({3, fDuration, X_AXIS, 0.0f, SIGHT_PLACE});
    return CreateJointAnimation(keys, fDuration);
}

} // namespace

RpClump* CreateSampleCannon()
{
    RpClump* pClump = RpClumpCreate();
    RwFrame* pRoot = RwFrameCreate();
    if (pClump == nullptr || pRoot == nullptr) {
        RpClumpDestroy(pClump);
        RwFrameDestroy(pRoot);
        return nullptr;
    }
    RpClumpSetFrame(pClump, pRoot);
    RwFrame* pBase = AddJoint(pRoot, CANNON_BASE, BASE_PLACE);
    RwFrame* pBarrel = pBase != nullptr ? AddJoint(pBase, CANNON_BARREL, BARREL_PLACE) : nullptr;
    RpHAnimHierarchy* pHierarchy = nullptr;
    // The muzzle goes below the barrel and the sight below the base after the barrel; the
    // depth-first node order depends on this.
    if (pBarrel != nullptr && AddJoint(pBarrel, CANNON_MUZZLE, MUZZLE_PLACE) != nullptr &&
        AddJoint(pBase, CANNON_SIGHT, SIGHT_PLACE) != nullptr)
        pHierarchy = CreateJointHierarchy(pBase);
    // Two boxes of 8 vertices and 12 triangles each.
    RpGeometry* pGeometry = RpGeometryCreate(16, 24, rpGEOMETRYPOSITIONS | rpGEOMETRYPRELIT);
    RpMaterial* pMaterial = RpMaterialCreate();
    RpAtomic* pAtomic = RpAtomicCreate();
    auto* pSkin = new RpSkin;
    // The skin is attached last in this condition, so if anything failed the geometry does not
    // hold it and it is deleted here.
    if (pHierarchy == nullptr || pGeometry == nullptr || pMaterial == nullptr || pAtomic == nullptr ||
        !RpSkinGeometrySetSkin(pGeometry, pSkin)) {
        delete pSkin;
        RpAtomicDestroy(pAtomic);
        if (pMaterial != nullptr)
            RpMaterialDestroy(pMaterial);
        if (pGeometry != nullptr)
            RpGeometryDestroy(pGeometry);
        RpClumpDestroy(pClump);
        return nullptr;
    }
    _rpMaterialListAppendMaterial(&pGeometry->matList, pMaterial);
    // Drops the creating reference; the material list keeps its own.
    RpMaterialDestroy(pMaterial);
    pSkin->numBones = pSkin->numUsedBones = 4;
    pSkin->maxWeightsPerVertex = 1;
    pSkin->usedBones = {0, 1, 2, 3};
    pSkin->vertexBoneIndices.resize(16);
    pSkin->vertexBoneWeights.resize(16);
    AddSkinnedBox(pGeometry, *pSkin, 0, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.4f, 0.5f}, {90, 140, 220, 255}, {0, {1, 0, 0, 0}});
    // First vertex 8 puts this box's triangles at (8 / 8) * 12 = 12, right behind the base's. Bone
    // 1 with the full weight makes it follow the barrel alone.
    AddSkinnedBox(pGeometry, *pSkin, 8, {-0.15f, 0.4f, -0.15f}, {0.15f, 0.7f, 1.5f}, {230, 170, 60, 255},
                  {1, {1, 0, 0, 0}});
    // Must be taken while the joints stand in their rest pose, and relative to the root, because
    // the atomic is put on that frame below.
    pSkin->skinToBoneMatrices = SkinToBoneMatrices(pHierarchy, pRoot);
    pGeometry->morphTargets[0].boundingSphere = {{0.0f, 0.4f, 0.5f}, 1.6f};
    RpAtomicSetFrame(pAtomic, pRoot);
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    RpGeometryDestroy(pGeometry);
    RpClumpAddAtomic(pClump, pAtomic);
    return pClump;
}

RtAnimAnimation* CreateSampleCannonRotateY()
{
    // Quarter turns keep neighbouring keys well under 180 degrees apart. With only 0 and 360 both
    // keys would hold the same orientation and the base would not turn.
    return CreateAnimation({{0.0f, 0.0f}, {0.5f, 90.0f}, {1.0f, 180.0f}, {1.5f, 270.0f}, {2.0f, 360.0f}},
                           {{0.0f, 0.0f}, {2.0f, 0.0f}}, 2.0f);
}

RtAnimAnimation* CreateSampleCannonRotateX()
{
    // The barrel points along z, and a negative angle about x swings z towards y, so -45 raises
    // it.
    return CreateAnimation({{0.0f, 0.0f}, {1.0f, 0.0f}}, {{0.0f, 0.0f}, {0.5f, -45.0f}, {1.0f, 0.0f}}, 1.0f);
}
