#pragma once
// Animation hierarchies: the nodes (joints) of an animated model in depth-first order, each with
// its identifier (the tag of the frame it drives), its index and its flags, the frames they are
// attached to, an interpolator that plays an animation on them and the matrix array that holds
// every node's matrix relative to the space the hierarchy's root hangs in. Node flags say how
// the depth-first order climbs back: a node with a sibling after it keeps its parent's matrix for
// that sibling (push), a node without children hands the kept matrix to the node after it (pop).
//
// The hierarchy of a model travels on the frame at its root (plug-in 0x11E); every frame carries
// its node identifier. The frame owns the hierarchy read with it.
#include "Kits/RenderWare/RpHAnimKeyFrame.h"
#include "Kits/RenderWare/RwFrame.h"

#include <vector>

enum RpHAnimHierarchyFlag : int32_t {
    rpHANIMHIERARCHYSUBHIERARCHY = 0x1,
    rpHANIMHIERARCHYNOMATRICES = 0x2,
    rpHANIMHIERARCHYUPDATEMODELLINGMATRICES = 0x1000,
    rpHANIMHIERARCHYUPDATELTMS = 0x2000,
    rpHANIMHIERARCHYLOCALSPACEMATRICES = 0x4000,
};

enum RpHAnimNodeFlag : int32_t {
    rpHANIMPOPPARENTMATRIX = 0x1,
    rpHANIMPUSHPARENTMATRIX = 0x2,
};

constexpr int32_t rpHANIMSTREAMCURRENTVERSION = 0x100;
constexpr int32_t rpHANIMDEFAULTFRAMEID = -1; // a frame that drives no node

struct RpHAnimNodeInfo {
    int32_t nodeID;
    int32_t nodeIndex;
    int32_t flags;
    RwFrame* pFrame; // attached frame, not owned; NULL until attached
};

struct RpHAnimHierarchy {
    int32_t flags = 0;
    int32_t numNodes = 0;
    std::vector<RwMatrix> matrixArray; // empty with rpHANIMHIERARCHYNOMATRICES
    std::vector<RpHAnimNodeInfo> nodeInfo;
    RwFrame* parentFrame = nullptr; // the frame that carries the hierarchy, when one does
    RtAnimInterpolator* currentAnim = nullptr;
};

// A hierarchy of the nodes with an interpolator for keyframes of up to the size; NULL for a
// negative count or size. pNodeFlags and pNodeIDs hold one entry per node (NULL: all 0).
RpHAnimHierarchy* RpHAnimHierarchyCreate(int32_t nNumNodes, const int32_t* pNodeFlags, const int32_t* pNodeIDs,
                                         int32_t nFlags, int32_t nMaxKeyFrameSize);
// A hierarchy shaped like another: the same nodes, unattached, with its own interpolator.
RpHAnimHierarchy* RpHAnimHierarchyCreateFromHierarchy(const RpHAnimHierarchy* pHierarchy, int32_t nFlags,
                                                      int32_t nMaxKeyFrameSize);
// Destroys the hierarchy; the frame that carries it lets go of it.
bool RpHAnimHierarchyDestroy(RpHAnimHierarchy* pHierarchy);

RpHAnimHierarchy* RpHAnimHierarchySetCurrentAnim(RpHAnimHierarchy* pHierarchy, RtAnimAnimation* pAnimation);
RpHAnimHierarchy* RpHAnimHierarchySetCurrentAnimTime(RpHAnimHierarchy* pHierarchy, float fTime);
// Every node's matrix from its interpolated keyframe, composed down the tree into the matrix
// array; with rpHANIMHIERARCHYUPDATEMODELLINGMATRICES the attached frames take their node's
// local matrix.
RpHAnimHierarchy* RpHAnimHierarchyUpdateMatrices(RpHAnimHierarchy* pHierarchy);
const RwMatrix* RpHAnimHierarchyGetMatrixArray(const RpHAnimHierarchy* pHierarchy);
// The poses of the interpolators, node by node (see RtAnimInterpolatorCopy and friends).
bool RpHAnimHierarchyCopy(RpHAnimHierarchy* pOut, const RpHAnimHierarchy* pIn);
bool RpHAnimHierarchyBlend(RpHAnimHierarchy* pOut, RpHAnimHierarchy* pIn1, RpHAnimHierarchy* pIn2, float fAlpha);
bool RpHAnimHierarchyAddTogether(RpHAnimHierarchy* pOut, RpHAnimHierarchy* pIn1, RpHAnimHierarchy* pIn2);

// Links each node to the frame of its identifier, searched from the frame that carries the
// hierarchy down; nodes without such a frame stay unattached.
RpHAnimHierarchy* RpHAnimHierarchyAttach(RpHAnimHierarchy* pHierarchy);
RpHAnimHierarchy* RpHAnimHierarchyDetach(RpHAnimHierarchy* pHierarchy);
// The index of the last node with the identifier, or -1.
int32_t RpHAnimIDGetIndex(const RpHAnimHierarchy* pHierarchy, int32_t nID);

// The frame's part (plug-in 0x11E): its node identifier and the hierarchy it carries.
bool RpHAnimFrameSetHierarchy(RwFrame* pFrame, RpHAnimHierarchy* pHierarchy);
RpHAnimHierarchy* RpHAnimFrameGetHierarchy(RwFrame* pFrame);
bool RpHAnimFrameSetID(RwFrame* pFrame, int32_t nID);
// rpHANIMDEFAULTFRAMEID for a frame without one.
int32_t RpHAnimFrameGetID(RwFrame* pFrame);

// Registers the frame plug-in, its stream reader and the keyframe scheme; RpHAnimPluginAttach
// calls it.
bool _rpHAnimRegisterPlugins();
