/*
 * Writes RenderWare animation, hierarchy, skin and user data as stream chunks, and builds small
 * jointed models to be written. The chunk functions each open a chunk, write its fields in stream
 * order and close it; two of them are handed to the clump writer as callbacks through
 * AnimatedClumpWriteOptions. For a model, the joint frames get their hierarchy first, since the
 * skin matrices are computed from its nodes; boxes and keys then refer to bones and nodes by
 * number.
 */
#include "AnimationWriter.h"

#include "Kits/RenderWare/RpPluginAttach.h"

#include <array>

namespace {

// The fourth column, not taken from the matrix, is 0 for the three axes and 1 for the position.
void WriteMatrix(ChunkWriter& writer, const RwMatrix& m)
{
    for (const RwV3d* pRow : {&m.right, &m.up, &m.at, &m.pos}) {
        writer.Real(pRow->x);
        writer.Real(pRow->y);
        writer.Real(pRow->z);
        writer.Real(pRow == &m.pos ? 1.0f : 0.0f);
    }
}

} // namespace

void WriteAnimation(ChunkWriter& writer, const RtAnimAnimation* pAnimation)
{
    writer.Begin(rwID_ANIMANIMATION);
    writer.Int32(rtANIMSTREAMCURRENTVERSION);
    writer.Int32(pAnimation->interpInfo->typeID);
    writer.Int32(pAnimation->numFrames);
    writer.Int32(pAnimation->flags);
    writer.Real(pAnimation->duration);
    // The keys are read as RpHAnimKeyFrame whatever the type number says, so only animations with
    // such keys may be passed.
    const auto* pFrames = static_cast<const RpHAnimKeyFrame*>(pAnimation->pFrames);
    for (int32_t i = 0; i < pAnimation->numFrames; ++i) {
        const RpHAnimKeyFrame& frame = pFrames[i];
        writer.Real(frame.time);
        writer.Real(frame.q.imag.x);
        writer.Real(frame.q.imag.y);
        writer.Real(frame.q.imag.z);
        writer.Real(frame.q.real);
        writer.Real(frame.t.x);
        writer.Real(frame.t.y);
        writer.Real(frame.t.z);
        // A pointer means nothing in a file, so the previous key is stored as a byte offset: its
        // index times the size of a key in the stream. A key without a predecessor gets 0, the
        // same as one that follows the first key.
        const int32_t nPrevious = frame.prevFrame != nullptr ? static_cast<int32_t>(frame.prevFrame - pFrames) : 0;
        writer.Int32(nPrevious * static_cast<int32_t>(rpHANIMSTREAMKEYFRAMESIZE));
    }
    writer.End();
}

void WriteHAnimFrameData(ChunkWriter& writer, const RwFrame* pFrame)
{
    RwFrame* pMutable = const_cast<RwFrame*>(pFrame);
    const RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(pMutable);
    const int32_t nID = RpHAnimFrameGetID(pMutable);
    // A frame with neither a hierarchy nor an ID of its own gets no chunk at all.
    if (pHierarchy == nullptr && nID == rpHANIMDEFAULTFRAMEID)
        return;
    writer.Begin(rwID_HANIMPLUGIN);
    writer.Int32(rpHANIMSTREAMCURRENTVERSION);
    writer.Int32(nID);
    // A count of 0 marks a frame with just an ID; the flags, key size and nodes are then left out.
    writer.Int32(pHierarchy != nullptr ? pHierarchy->numNodes : 0);
    if (pHierarchy != nullptr) {
        writer.Int32(pHierarchy->flags);
        writer.Int32(static_cast<int32_t>(rpHANIMSTREAMKEYFRAMESIZE));
        for (const RpHAnimNodeInfo& node : pHierarchy->nodeInfo) {
            writer.Int32(node.nodeID);
            writer.Int32(node.nodeIndex);
            writer.Int32(node.flags);
        }
    }
    writer.End();
}

void WriteSkinGeometryData(ChunkWriter& writer, const RpGeometry* pGeometry)
{
    const RpSkin* pSkin = RpSkinGeometryGetSkin(const_cast<RpGeometry*>(pGeometry));
    if (pSkin == nullptr)
        return;
    writer.Begin(rwID_SKINPLUGIN);
    // Three counts share one word, a byte each, so each must stay below 256: 40 bones, 38 used and
    // 4 weights give 0x042628.
    writer.UInt32(static_cast<uint32_t>(pSkin->numBones) | static_cast<uint32_t>(pSkin->numUsedBones) << 8 |
                  static_cast<uint32_t>(pSkin->maxWeightsPerVertex) << 16);
    writer.Bytes(pSkin->usedBones.data(), pSkin->usedBones.size());
    writer.Bytes(pSkin->vertexBoneIndices.data(), pSkin->vertexBoneIndices.size() * 4);
    for (const RwMatrixWeights& weights : pSkin->vertexBoneWeights)
        for (float fWeight : {weights.w0, weights.w1, weights.w2, weights.w3})
            writer.Real(fWeight);
    for (const RwMatrix& matrix : pSkin->skinToBoneMatrices)
        WriteMatrix(writer, matrix);
    writer.Int32(pSkin->boneLimit);
    writer.Int32(pSkin->numMeshes);
    writer.Int32(pSkin->numRLE);
    // The three numbers above are written in any case; the tables follow only when the skin is
    // split into meshes.
    if (pSkin->numMeshes > 0) {
        writer.Bytes(pSkin->meshBoneRemapIndices.data(), pSkin->meshBoneRemapIndices.size());
        writer.Bytes(pSkin->meshBoneRLECount.data(), pSkin->meshBoneRLECount.size() * 2);
        writer.Bytes(pSkin->meshBoneRLE.data(), pSkin->meshBoneRLE.size() * 2);
    }
    writer.End();
}

void WriteUserData(ChunkWriter& writer, const RpUserDataList& list)
{
    // The length includes the closing zero: "ab" is written as 3 and three bytes.
    auto text = [&](const std::string& sText) {
        writer.Int32(static_cast<int32_t>(sText.size() + 1));
        writer.Bytes(sText.c_str(), sText.size() + 1);
    };
    writer.Begin(rwID_USERDATAPLUGIN);
    writer.Int32(static_cast<int32_t>(list.size()));
    for (const RpUserDataArray& array : list) {
        text(array.name);
        writer.Int32(array.format);
        // The loops below write whatever the three vectors hold, so the one that fits the format
        // must have numElements entries and the others none.
        writer.Int32(array.numElements);
        for (int32_t nValue : array.ints)
            writer.Int32(nValue);
        for (float fValue : array.reals)
            writer.Real(fValue);
        for (const std::optional<std::string>& element : array.strings) {
            if (element)
                text(*element);
            else
                writer.Int32(0);
        }
    }
    writer.End();
}

ClumpWriteOptions AnimatedClumpWriteOptions()
{
    ClumpWriteOptions options;
    options.fnFrameData = WriteHAnimFrameData;
    options.fnGeometryData = WriteSkinGeometryData;
    return options;
}

namespace {

// Lists the joints parent first, children in order, with both vectors in step. A joint with a
// later sibling pushes the parent matrix and a leaf pops one. For a root with children A and B,
// where A has a child C, the order is root, A, C, B with the flags none, push, pop, pop.
void ListJoints(RwFrame* pFrame, bool bRoot, std::vector<int32_t>& ids, std::vector<int32_t>& flags)
{
    int32_t nFlags = 0;
    // The root's own siblings do not belong to the hierarchy, so they must not cause a push that
    // nothing pops.
    if (!bRoot && pFrame->next != nullptr)
        nFlags |= rpHANIMPUSHPARENTMATRIX;
    if (pFrame->child == nullptr)
        nFlags |= rpHANIMPOPPARENTMATRIX;
    ids.push_back(RpHAnimFrameGetID(pFrame));
    flags.push_back(nFlags);
    for (RwFrame* pChild = pFrame->child; pChild != nullptr; pChild = pChild->next)
        ListJoints(pChild, false, ids, flags);
}

} // namespace

// The joints need their IDs before this call, since the nodes are made from them. Returns null on
// failure; a hierarchy that cannot be set on the root is destroyed here.
RpHAnimHierarchy* CreateJointHierarchy(RwFrame* pRootJoint)
{
    std::vector<int32_t> ids, flags;
    ListJoints(pRootJoint, true, ids, flags);
    RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(static_cast<int32_t>(ids.size()), flags.data(), ids.data(),
                                                          0, static_cast<int32_t>(sizeof(RpHAnimInterpFrame)));
    if (pHierarchy != nullptr && !RpHAnimFrameSetHierarchy(pRootJoint, pHierarchy)) {
        RpHAnimHierarchyDestroy(pHierarchy);
        return nullptr;
    }
    if (pHierarchy != nullptr)
        RpHAnimHierarchyAttach(pHierarchy);
    return pHierarchy;
}

// Gives one matrix per node, in node order, from the pose the frames have at the call; the joints
// must therefore stand in the pose the skin was modelled in. Each node's pFrame must be set.
std::vector<RwMatrix> SkinToBoneMatrices(RpHAnimHierarchy* pHierarchy, RwFrame* pSkinFrame)
{
    RwMatrix skinSpace;
    RwMatrixInvert(&skinSpace, RwFrameGetLTM(pSkinFrame));
    std::vector<RwMatrix> matrices;
    for (const RpHAnimNodeInfo& node : pHierarchy->nodeInfo) {
        RwMatrix bone; // the bone in the skin's space
        // Bone to world, then world to skin. The inverse below leads from skin to bone: a bone
        // moved 5 along x without a turn gives a shift of -5.
        RwMatrixMultiply(&bone, RwFrameGetLTM(node.pFrame), &skinSpace);
        RwMatrix inverse;
        RwMatrixSetIdentity(&inverse);
        RwMatrixInvert(&inverse, &bone);
        matrices.push_back(inverse);
    }
    return matrices;
}

// Overwrites eight vertices and twelve triangles in arrays that must already be large enough.
// nFirst has to be a multiple of 8, as the triangles' place is derived from it: 16 is the third
// box and starts at triangle 24.
void AddSkinnedBox(RpGeometry* pGeometry, RpSkin& skin, int32_t nFirst, RwV3d low, RwV3d high, RwRGBA colour,
                   const SkinnedVertexBones& bones)
{
    RpMorphTarget& target = pGeometry->morphTargets[0];
    for (int32_t i = 0; i < 8; ++i) {
        const auto v = static_cast<size_t>(nFirst + i);
        // The bits of i choose the corner, bit 0 for x, bit 1 for y and bit 2 for z: corner 5 is
        // high x, low y, high z.
        target.verts[v] = {i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z};
        // Shade the box's corners apart so that its turns show.
        const auto nShade = static_cast<uint8_t>(155 + 25 * (i % 5));
        pGeometry->preLitLum[v] = {static_cast<uint8_t>(colour.red * nShade / 255),
                                   static_cast<uint8_t>(colour.green * nShade / 255),
                                   static_cast<uint8_t>(colour.blue * nShade / 255), 255};
        skin.vertexBoneIndices[v] = bones.nIndices;
        skin.vertexBoneWeights[v] = bones.weights;
    }
    // Corners go round each face so that the triangles turn counter-clockwise seen from outside,
    // provided low lies below high on every axis. Each face is cut from its first to its third
    // corner: 0, 2, 3, 1 gives 0, 2, 3 and 0, 3, 1.
    constexpr std::array<std::array<int, 4>, 6> FACES{
        {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}}};
    const size_t nTriangle = static_cast<size_t>(nFirst / 8) * 12;
    for (size_t f = 0; f < FACES.size(); ++f) {
        const auto& q = FACES[f];
        auto index = [&](size_t n) { return static_cast<uint16_t>(nFirst + q[n]); };
        pGeometry->triangles[nTriangle + 2 * f] = {{index(0), index(1), index(2)}, 0};
        pGeometry->triangles[nTriangle + 2 * f + 1] = {{index(0), index(2), index(3)}, 0};
    }
}

// Keys keep the order given, so a node's keys must be listed by rising time for the links to run
// backwards in time.
RtAnimAnimation* CreateJointAnimation(const std::vector<JointKey>& keys, float fDuration)
{
    RtAnimAnimation* pAnimation =
        RtAnimAnimationCreate(rpHANIMSTDKEYFRAMETYPEID, static_cast<int32_t>(keys.size()), 0, fDuration);
    if (pAnimation == nullptr)
        return nullptr;
    auto* pFrames = static_cast<RpHAnimKeyFrame*>(pAnimation->pFrames);
    for (size_t i = 0; i < keys.size(); ++i) {
        const JointKey& key = keys[i];
        RpHAnimKeyFrame& frame = pFrames[i];
        frame.time = key.fTime;
        RtQuatRotate(&frame.q, &key.axis, key.fAngle);
        frame.t = key.place;
        frame.prevFrame = nullptr;
        // Searches back for the nearest earlier key of the same node; for nodes 0, 1, 0, 1 the
        // last key links to the second. The test comes before the decrement, so the unsigned index
        // does not wrap at 0, and a node's first key keeps its null.
        for (size_t j = i; j-- > 0;)
            if (keys[j].nNode == key.nNode) {
                frame.prevFrame = &pFrames[j];
                break;
            }
    }
    return pAnimation;
}
