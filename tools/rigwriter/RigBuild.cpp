/*
 * Builds a skinned clump from a rig's joints and boxes, and an animation from a rig's keys. Joints
 * are numbered as the rig lists them, while bones and animation nodes follow the hierarchy's
 * depth-first order; NodeIndices translates between the two. BuildRigClump makes the joint frames
 * and the hierarchy first, because the bone indices need that order. BuildRigAnimation builds such
 * a clump just to learn the order and destroys it before it sorts the keys.
 */
#include "RigBuild.h"

#include "AnimationWriter.h"

#include <algorithm>

namespace {

// The node of each joint in the hierarchy's depth-first order.
std::vector<int32_t> NodeIndices(const Rig& rig, const RpHAnimHierarchy* pHierarchy)
{
    // Indexed by joint. With joints 1 and 2 under 0, and 3 under 1, depth-first order puts 3 right
    // behind 1, so joint numbers and nodes differ.
    std::vector<int32_t> nodes;
    for (const RigJoint& joint : rig.joints)
        nodes.push_back(RpHAnimIDGetIndex(pHierarchy, joint.nID));
    return nodes;
}

// The joints' frames under the root, the hierarchy on the root joint.
RpHAnimHierarchy* BuildJoints(const Rig& rig, RwFrame* pRoot)
{
    // Needs at least one joint, and a parent listed before its children, as it is looked up among
    // the frames already made. A frame is attached at once, so after a failure the caller frees it
    // with the root.
    std::vector<RwFrame*> frames;
    for (const RigJoint& joint : rig.joints) {
        RwFrame* pFrame = RwFrameCreate();
        if (pFrame == nullptr)
            return nullptr;
        RwFrameTranslate(pFrame, &joint.place, rwCOMBINEREPLACE);
        RpHAnimFrameSetID(pFrame, joint.nID);
        RwFrameAddChild(joint.nParent < 0 ? pRoot : frames[static_cast<size_t>(joint.nParent)], pFrame);
        frames.push_back(pFrame);
    }
    return CreateJointHierarchy(frames.front());
}

// Bone i takes byte i of nIndices and weight i, so a box may have at most four. Nodes 2 and 5 with
// weights 1 and 3 give 2 | 5 << 8 = 0x0502 and the weights 0.25 and 0.75.
SkinnedVertexBones BonesOf(const RigBox& box, const std::vector<int32_t>& nodes)
{
    SkinnedVertexBones bones{0, {0.0f, 0.0f, 0.0f, 0.0f}};
    float* pWeights = &bones.weights.w0;
    float fSum = 0.0f;
    for (const RigBone& bone : box.bones)
        fSum += bone.fWeight;
    for (size_t i = 0; i < box.bones.size(); ++i) {
        bones.nIndices |= static_cast<uint32_t>(nodes[static_cast<size_t>(box.bones[i].nJoint)]) << (8 * i);
        pWeights[i] = fSum > 0.0f ? box.bones[i].fWeight / fSum : 0.0f;
    }
    return bones;
}

} // namespace

RpClump* BuildRigClump(const Rig& rig, std::string& sError)
{
    RpClump* pClump = RpClumpCreate();
    RwFrame* pRoot = RwFrameCreate();
    const auto nVertices = static_cast<int32_t>(rig.boxes.size() * 8);
    // A box has 8 vertices and 8 * 3 / 2 = 12 triangles.
    RpGeometry* pGeometry = RpGeometryCreate(nVertices, nVertices * 3 / 2, rpGEOMETRYPOSITIONS | rpGEOMETRYPRELIT);
    RpMaterial* pMaterial = RpMaterialCreate();
    RpAtomic* pAtomic = RpAtomicCreate();
    auto* pSkin = new RpSkin;
    RpHAnimHierarchy* pHierarchy = nullptr;
    if (pClump != nullptr && pRoot != nullptr) {
        RpClumpSetFrame(pClump, pRoot);
        pHierarchy = BuildJoints(rig, pRoot);
    }
    const bool bReady = pHierarchy != nullptr && pGeometry != nullptr && pMaterial != nullptr && pAtomic != nullptr &&
                        RpSkinGeometrySetSkin(pGeometry, pSkin);
    // Setting the skin is the last condition, so after a failed test the skin is still this
    // function's to delete. The clump takes its root and joints along; without a clump the root is
    // destroyed by itself.
    if (!bReady) {
        sError = "out of memory, or the hierarchy and skin plug-ins are not attached";
        delete pSkin;
        if (pAtomic != nullptr)
            RpAtomicDestroy(pAtomic);
        if (pMaterial != nullptr)
            RpMaterialDestroy(pMaterial);
        if (pGeometry != nullptr)
            RpGeometryDestroy(pGeometry);
        if (pClump != nullptr)
            RpClumpDestroy(pClump);
        else if (pRoot != nullptr)
            RwFrameDestroyHierarchy(pRoot);
        return nullptr;
    }
    _rpMaterialListAppendMaterial(&pGeometry->matList, pMaterial);
    // The list holds its own reference, so this gives up the one from creation; the geometry is
    // handed to the atomic likewise.
    RpMaterialDestroy(pMaterial);
    const std::vector<int32_t> nodes = NodeIndices(rig, pHierarchy);
    pSkin->numBones = pSkin->numUsedBones = static_cast<int32_t>(rig.joints.size());
    pSkin->maxWeightsPerVertex = 1;
    for (int32_t i = 0; i < pSkin->numBones; ++i)
        pSkin->usedBones.push_back(static_cast<uint8_t>(i));
    pSkin->vertexBoneIndices.resize(static_cast<size_t>(nVertices));
    pSkin->vertexBoneWeights.resize(static_cast<size_t>(nVertices));
    RwV3d low{0, 0, 0}, high{0, 0, 0};
    for (size_t i = 0; i < rig.boxes.size(); ++i) {
        const RigBox& box = rig.boxes[i];
        pSkin->maxWeightsPerVertex = std::max(pSkin->maxWeightsPerVertex, static_cast<int32_t>(box.bones.size()));
        AddSkinnedBox(pGeometry, *pSkin, static_cast<int32_t>(i * 8), box.low, box.high, box.colour, BonesOf(box, nodes));
        // The first box starts the bounds; starting from zero would draw the origin in.
        low = i == 0 ? box.low : RwV3d{std::min(low.x, box.low.x), std::min(low.y, box.low.y), std::min(low.z, box.low.z)};
        high = i == 0 ? box.high
                      : RwV3d{std::max(high.x, box.high.x), std::max(high.y, box.high.y), std::max(high.z, box.high.z)};
    }
    pSkin->skinToBoneMatrices = SkinToBoneMatrices(pHierarchy, pRoot);
    // A box from (0, 0, 0) to (2, 4, 4) gives the centre (1, 2, 2) and the radius 3.
    RwV3d centre{(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    RwV3d half;
    RwV3dSub(&half, &high, &centre);
    pGeometry->morphTargets[0].boundingSphere = {centre, RwV3dLength(&half)};
    RpAtomicSetFrame(pAtomic, pRoot);
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    RpGeometryDestroy(pGeometry);
    RpClumpAddAtomic(pClump, pAtomic);
    return pClump;
}

RtAnimAnimation* BuildRigAnimation(const RigKeys& keys, std::string& sError)
{
    std::string sUnused;
    RpClump* pClump = BuildRigClump(keys.rig, sUnused);
    if (pClump == nullptr) {
        sError = "out of memory, or the hierarchy plug-in is not attached";
        return nullptr;
    }
    const RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(RpClumpGetFrame(pClump)->child);
    const std::vector<int32_t> nodes = NodeIndices(keys.rig, pHierarchy);
    RpClumpDestroy(pClump);
    // Per node its key at time 0 (or its rest pose), then the later keys in time order.
    std::vector<RigKey> ordered(keys.rig.joints.size());
    // A turn of 0 is the rest pose, so a joint without a key at time 0 still starts with one. Of
    // two keys for a joint at time 0, the later in the list stays.
    for (size_t j = 0; j < keys.rig.joints.size(); ++j)
        ordered[static_cast<size_t>(nodes[j])] = {static_cast<int>(j), 0.0f, {0, 0, 1}, 0.0f, keys.rig.joints[j].place};
    std::vector<RigKey> later;
    for (const RigKey& key : keys.keys) {
        if (key.fTime == 0.0f)
            ordered[static_cast<size_t>(nodes[static_cast<size_t>(key.nJoint)])] = key;
        else
            later.push_back(key);
    }
    // Stable, so that keys of the same time keep the order of the list.
    std::stable_sort(later.begin(), later.end(), [](const RigKey& a, const RigKey& b) { return a.fTime < b.fTime; });
    ordered.insert(ordered.end(), later.begin(), later.end());
    std::vector<JointKey> jointKeys;
    for (const RigKey& key : ordered)
        jointKeys.push_back({key.nJoint, key.fTime, key.axis, key.fAngle, key.place});
    RtAnimAnimation* pAnimation = CreateJointAnimation(jointKeys, keys.fDuration);
    if (pAnimation == nullptr)
        sError = "out of memory";
    return pAnimation;
}
