#pragma once
// Writes the kit's animation data: animation files (an animation chunk of hierarchy keyframes,
// each keyframe's link to the one before it of its node as a byte offset), the hierarchy data of
// frames, skins of geometries and user-data arrays, each as the sub-chunk of its plug-in. Hand
// WriteKitAnimationData's functions to ClumpWriteOptions to write a clump's hierarchy and skins.
#include "ChunkWriter.h"
#include "ClumpWriter.h"

#include "Kits/RenderWare/RpHAnim.h"
#include "Kits/RenderWare/RpSkin.h"
#include "Kits/RenderWare/RpUserData.h"

// The animation chunk of an animation of hierarchy keyframes.
void WriteAnimation(ChunkWriter& writer, const RtAnimAnimation* pAnimation);
// The frame's hierarchy sub-chunk: its node identifier and, when it carries one, its hierarchy.
// Frames whose identifier is rpHANIMDEFAULTFRAMEID and that carry none get no sub-chunk.
void WriteHAnimFrameData(ChunkWriter& writer, const RwFrame* pFrame);
// The geometry's skin sub-chunk, when it has a skin.
void WriteSkinGeometryData(ChunkWriter& writer, const RpGeometry* pGeometry);
// The user-data sub-chunk of the arrays.
void WriteUserData(ChunkWriter& writer, const RpUserDataList& list);
// Clump options that write every frame's hierarchy data and every geometry's skin.
ClumpWriteOptions AnimatedClumpWriteOptions();

// A hierarchy of the joint frame and every frame below it, in depth-first order, each node
// with its frame's identifier and the flags that climb the tree back; carried by the joint frame.
// NULL when the hierarchy plug-in is not attached.
RpHAnimHierarchy* CreateJointHierarchy(RwFrame* pRootJoint);
// The skin-to-bone matrices of the hierarchy's nodes as their frames stand now, relative to the
// frame that the skinned atomic hangs on.
std::vector<RwMatrix> SkinToBoneMatrices(RpHAnimHierarchy* pHierarchy, RwFrame* pSkinFrame);

// The bones of a vertex: four bone indices, one per byte from the lowest, and their weights.
struct SkinnedVertexBones {
    uint32_t nIndices;
    RwMatrixWeights weights;
};
// A box from the low to the high corner into the geometry's eight vertices from nFirst and its
// twelve triangles from (nFirst / 8) * 12, material 0, its faces wound anticlockwise seen from
// outside and its corners shaded apart in the colour (the geometry must be prelit); every vertex
// on the bones.
void AddSkinnedBox(RpGeometry* pGeometry, RpSkin& skin, int32_t nFirst, RwV3d low, RwV3d high, RwRGBA colour,
                   const SkinnedVertexBones& bones);

// One keyframe of a joint animation: the node turned by the angle (degrees) about the axis and
// placed in its parent.
struct JointKey {
    int32_t nNode;
    float fTime;
    RwV3d axis;
    float fAngle;
    RwV3d place;
};
// An animation of hierarchy keyframes in the keys' order, each linked to the key before it of its
// node; the keys begin with one per node at time 0. NULL when the scheme is not registered.
RtAnimAnimation* CreateJointAnimation(const std::vector<JointKey>& keys, float fDuration);
