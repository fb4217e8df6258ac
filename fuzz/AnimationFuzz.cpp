// Fuzz target of the kit's animation readers: every animation chunk of the input is read, played
// at a few times, made into a delta and destroyed; every clump chunk is read with the hierarchy,
// skin and user-data plug-ins attached, its hierarchy attached to its frames, posed by the
// animations read before and its skins computed, cloned and destroyed. No input may crash or leak.
#include "Kits/RenderWare/RpClumpStream.h"
#include "Kits/RenderWare/RpHAnim.h"
#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RpSkin.h"
#include "Kits/RenderWare/RpUserData.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwEngine.h"
#include "Kits/RenderWare/RwStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Swallows the kit's messages, which malformed input would otherwise produce at every turn.
void Quiet(RwDebugType, const char*) {}

// Fractions of an animation's duration: one of 2 seconds is posed at -2, 0, 1, 2 and 200, so
// before its start, at both ends, in the middle and far beyond its end.
constexpr float PLAY_TIMES[] = {-1.0f, 0.0f, 0.5f, 1.0f, 100.0f};

// Poses the hierarchy at each time in turn. An animation that the hierarchy does not take is
// skipped before any time is set.
void Play(RpHAnimHierarchy* pHierarchy, RtAnimAnimation* pAnimation)
{
    if (RpHAnimHierarchySetCurrentAnim(pHierarchy, pAnimation) == nullptr)
        return;
    for (float fTime : PLAY_TIMES) {
        RpHAnimHierarchySetCurrentAnimTime(pHierarchy, fTime * pAnimation->duration);
        RpHAnimHierarchyUpdateMatrices(pHierarchy);
    }
}

// Collects the animations in file order and stops at the first that cannot be read, keeping those
// before it. The caller owns the result and destroys it.
std::vector<RtAnimAnimation*> ReadAnimations(RwMemory& memory)
{
    std::vector<RtAnimAnimation*> animations;
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    while (pStream != nullptr && RwStreamFindChunk(pStream, rwID_ANIMANIMATION, nullptr, nullptr)) {
        RwStreamChunkScope chunk(pStream);
        RtAnimAnimation* pAnimation = RtAnimAnimationStreamRead(pStream);
        if (pAnimation == nullptr || !chunk.Leave()) {
            RtAnimAnimationDestroy(pAnimation);
            break;
        }
        // On a hierarchy of its own nodes, then as a delta of its middle.
        const int32_t nNodes = RtAnimAnimationGetNumNodes(pAnimation);
        // The node count comes from the animation itself, so the two match. Without a hierarchy
        // only the playing is skipped; the delta is still made.
        if (RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(nNodes, nullptr, nullptr, 0, 36)) {
            Play(pHierarchy, pAnimation);
            RpHAnimHierarchyDestroy(pHierarchy);
        }
        // Changes the animation in place, after it was played as read: one of 4 seconds becomes a
        // delta of its pose at 2, and the clumps are later posed by that delta.
        RtAnimAnimationMakeDelta(pAnimation, nNodes, pAnimation->duration / 2.0f);
        animations.push_back(pAnimation);
    }
    if (pStream != nullptr)
        RwStreamClose(pStream, nullptr);
    return animations;
}

// Returning the frame keeps the walk going, so with several hierarchies the last one visited wins,
// a child's over its parent's. pData is left alone when there is none.
RwFrame* FindHierarchy(RwFrame* pFrame, void* pData)
{
    if (RpHAnimHierarchy* pHierarchy = RpHAnimFrameGetHierarchy(pFrame))
        *static_cast<RpHAnimHierarchy**>(pData) = pHierarchy;
    RwFrameForAllChildren(pFrame, FindHierarchy, pData);
    return pFrame;
}

void PoseClump(RpClump* pClump, const std::vector<RtAnimAnimation*>& animations)
{
    RpHAnimHierarchy* pHierarchy = nullptr;
    FindHierarchy(RpClumpGetFrame(pClump), &pHierarchy);
    if (pHierarchy == nullptr)
        return;
    RpHAnimHierarchyAttach(pHierarchy);
    // With this flag the update also writes to the frames attached above, not only to the
    // hierarchy's own matrices.
    pHierarchy->flags |= rpHANIMHIERARCHYUPDATEMODELLINGMATRICES;
    for (RtAnimAnimation* pAnimation : animations)
        Play(pHierarchy, pAnimation);
    // One more update, so that the skins below have matrices even when no animation was read or
    // taken.
    RpHAnimHierarchyUpdateMatrices(pHierarchy);
    for (RpAtomic* pAtomic : pClump->atomics) {
        const RpSkin* pSkin = RpSkinGeometryGetSkin(RpAtomicGetGeometry(pAtomic));
        std::vector<RwV3d> positions, normals;
        if (pSkin != nullptr)
            _rpSkinComputeVertices(RpAtomicGetGeometry(pAtomic), pSkin, pHierarchy, positions, normals);
    }
}

// Opens a stream of its own on the same memory, so clumps are found from the front again, even
// those lying before the animations. The first unreadable clump ends the loop.
void ReadClumps(RwMemory& memory, const std::vector<RtAnimAnimation*>& animations)
{
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    while (pStream != nullptr && RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr)) {
        RpClump* pClump = RpClumpStreamRead(pStream);
        if (pClump == nullptr)
            break;
        PoseClump(pClump, animations);
        // The clone is posed and destroyed while its original still lives, which exercises
        // whatever the two share.
        if (RpClump* pClone = RpClumpClone(pClump)) {
            PoseClump(pClone, animations);
            RpClumpDestroy(pClone);
        }
        RpClumpDestroy(pClump);
    }
    if (pStream != nullptr)
        RwStreamClose(pStream, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Plug-ins enlarge the kit's objects, so they are attached once, after the engine's start and
    // before any input creates a clump.
    RwEngineInit(nullptr, 0, 0);
    RpUserDataPluginAttach();
    RpSkinPluginAttach();
    RpHAnimPluginAttach();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // RwMemory holds a 32-bit length, which the cast below would otherwise cut short.
    if (nSize > UINT32_MAX)
        return 0;
    RwDebugHandler pPrevious = RwDebugSetHandler(Quiet);
    RwMemory memory{const_cast<uint8_t*>(pData), static_cast<uint32_t>(nSize)};
    // The animations must outlive ReadClumps, since hierarchies point to them while being posed;
    // hence they are destroyed last.
    std::vector<RtAnimAnimation*> animations = ReadAnimations(memory);
    ReadClumps(memory, animations);
    for (RtAnimAnimation* pAnimation : animations)
        RtAnimAnimationDestroy(pAnimation);
    RwDebugSetHandler(pPrevious);
    return 0;
}
