/*
 * Builds, copies, walks and destroys clumps, the owners of a frame hierarchy and of the atomics,
 * lights and cameras on it. Cloning copies the hierarchy first, maps each source frame to its
 * copy, then clones the members and moves them onto the mapped frames. Destruction runs the other
 * way: the members go before the frames they sit on. An atomic also points back to its clump, and
 * the add and remove functions keep that pointer and the clump's list in step.
 */
#include "Kits/RenderWare/RpClump.h"

#include "Kits/RenderWare/RpWorld.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwPluginObject.h"

#include <algorithm>
#include <map>

namespace {

RwPluginRegistry g_ClumpRegistry("clumps", sizeof(RpClump));

// Keeps the order of the remaining members and does nothing when the object is not in the list, so
// the add functions can call it without looking first.
template <class T>
void Erase(std::vector<T*>& members, T* pObject)
{
    members.erase(std::remove(members.begin(), members.end(), pObject), members.end());
}

// The frames of a hierarchy and of its copy, walked in step by their links (no call per level of
// a model file's hierarchy), as far as the two have the same shape.
void MapFrames(RwFrame* pSource, RwFrame* pCopy, std::map<const RwFrame*, RwFrame*>& map)
{
    // For a root A with children B and C the walk maps A, goes down to B, across to C, then climbs
    // back to A and ends.
    const RwFrame* pTop = pSource;
    for (;;) {
        map[pSource] = pCopy;
        // Both sides must have a child to go down. Where only one has, that subtree is left out of
        // the map, and Mapped then answers the source's own frame for it.
        if (pSource->child != nullptr && pCopy->child != nullptr) {
            pSource = pSource->child;
            pCopy = pCopy->child;
            continue;
        }
        // Climbs until both sides have a next sibling. The test against pTop comes first, so
        // siblings of the top frame itself are not walked.
        while (pSource != pTop && (pSource->next == nullptr || pCopy->next == nullptr)) {
            pSource = pSource->parent;
            pCopy = pCopy->parent;
        }
        if (pSource == pTop)
            return;
        pSource = pSource->next;
        pCopy = pCopy->next;
    }
}

// An object on a frame outside the clump's hierarchy stays on that frame.
RwFrame* Mapped(const std::map<const RwFrame*, RwFrame*>& map, RwFrame* pFrame)
{
    // A NULL frame is not in the map either, so a member without a frame stays without one.
    auto it = map.find(pFrame);
    return it != map.end() ? it->second : pFrame;
}

// On false the copy is left partly filled. The members made so far are already in it, and
// RpClumpClone destroys them together with it.
bool CloneMembers(const RpClump& source, RpClump* pCopy, const std::map<const RwFrame*, RwFrame*>& frames)
{
    for (const RpAtomic* pAtomic : source.atomics) {
        RpAtomic* pAtomicCopy = RpAtomicClone(pAtomic);
        if (pAtomicCopy == nullptr)
            return false;
        // RpAtomicClone leaves the copy on the source's frame; this moves it to the matching frame
        // of the copied hierarchy.
        RpAtomicSetFrame(pAtomicCopy, Mapped(frames, pAtomic->frame));
        RpClumpAddAtomic(pCopy, pAtomicCopy);
    }
    for (const RpLight* pLight : source.lights) {
        RpLight* pLightCopy = RpLightClone(pLight);
        if (pLightCopy == nullptr)
            return false;
        RpLightSetFrame(pLightCopy, Mapped(frames, pLight->frame));
        RpClumpAddLight(pCopy, pLightCopy);
    }
    for (const RwCamera* pCamera : source.cameras) {
        RwCamera* pCameraCopy = RwCameraClone(pCamera);
        if (pCameraCopy == nullptr)
            return false;
        RwCameraSetFrame(pCameraCopy, Mapped(frames, pCamera->frame));
        RpClumpAddCamera(pCopy, pCameraCopy);
    }
    // Comes last, so the plug-ins' copy functions find the new clump with its frames and members
    // in place.
    return _rwPluginRegistryCopyObject(g_ClumpRegistry, pCopy, &source);
}

} // namespace

RpClump* RpClumpCreate() { return _rwPluginObjectCreate<RpClump>(g_ClumpRegistry); }

bool RpClumpDestroy(RpClump* pClump)
{
    if (pClump->world != nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RpClumpDestroy", "the clump is still in a world: it leaves it now");
        RpWorldRemoveClump(pClump->world, pClump);
    }
    // RpAtomicDestroy removes the atomic from this very list, so iterating over the list would
    // break; taking the last one until none is left does not.
    while (!pClump->atomics.empty())
        RpAtomicDestroy(pClump->atomics.back());
    for (RpLight* pLight : pClump->lights)
        RpLightDestroy(pLight);
    for (RwCamera* pCamera : pClump->cameras)
        RwCameraDestroy(pCamera);
    if (RwFrame* pFrame = pClump->frame) {
        // The clump lets go of its root before the hierarchy is destroyed, so it is not left
        // attached to a freed frame. The pointer was saved in pFrame because this call clears the
        // field.
        _rwObjectHasFrameSetFrame(pClump, nullptr);
        RwFrameDestroyHierarchy(pFrame);
    }
    _rwPluginObjectDestroy(g_ClumpRegistry, pClump);
    return true;
}

RpClump* RpClumpClone(const RpClump* pClump)
{
    RpClump* pCopy = RpClumpCreate();
    if (pCopy == nullptr)
        return nullptr;
    std::map<const RwFrame*, RwFrame*> frames;
    if (pClump->frame != nullptr) {
        RwFrame* pFrames = RwFrameCloneHierarchy(pClump->frame);
        if (pFrames == nullptr) {
            RpClumpDestroy(pCopy);
            return nullptr;
        }
        // The new hierarchy goes to the copy before the next step that can fail, so RpClumpDestroy
        // frees it along with the copy.
        RpClumpSetFrame(pCopy, pFrames);
        MapFrames(pClump->frame, pFrames, frames);
    }
    if (!CloneMembers(*pClump, pCopy, frames)) {
        RpClumpDestroy(pCopy);
        return nullptr;
    }
    return pCopy;
}

RpClump* RpClumpSetFrame(RpClump* pClump, RwFrame* pFrame)
{
    // The clump takes over the frame: RpClumpDestroy destroys the whole hierarchy below it.
    _rwObjectHasFrameSetFrame(pClump, pFrame);
    return pClump;
}

RwFrame* RpClumpGetFrame(const RpClump* pClump) { return pClump->frame; }

RpWorld* RpClumpGetWorld(const RpClump* pClump) { return pClump->world; }

// Sets the back pointer only and does not touch the world's own list. RpClumpDestroy reads this
// pointer to know which world to leave.
void _rpClumpSetWorld(RpClump* pClump, RpWorld* pWorld) { pClump->world = pWorld; }

RpClump* RpClumpAddAtomic(RpClump* pClump, RpAtomic* pAtomic)
{
    // Also covers an atomic already in this clump: it is taken out and added again at the end, so
    // it is listed once.
    if (pAtomic->clump != nullptr)
        RpClumpRemoveAtomic(pAtomic->clump, pAtomic);
    pClump->atomics.push_back(pAtomic);
    pAtomic->clump = pClump;
    return pClump;
}

RpClump* RpClumpRemoveAtomic(RpClump* pClump, RpAtomic* pAtomic)
{
    // An atomic of another clump, or of none, is refused with NULL and nothing changes.
    if (pAtomic->clump != pClump)
        return nullptr;
    Erase(pClump->atomics, pAtomic);
    pAtomic->clump = nullptr;
    return pClump;
}

RpClump* RpClumpAddLight(RpClump* pClump, RpLight* pLight)
{
    // Keeps one entry per light in this list. A light listed twice would be destroyed twice by
    // RpClumpDestroy; adding it again just moves it to the end.
    Erase(pClump->lights, pLight);
    pClump->lights.push_back(pLight);
    return pClump;
}

RpClump* RpClumpRemoveLight(RpClump* pClump, RpLight* pLight)
{
    Erase(pClump->lights, pLight);
    return pClump;
}

RpClump* RpClumpAddCamera(RpClump* pClump, RwCamera* pCamera)
{
    Erase(pClump->cameras, pCamera);
    pClump->cameras.push_back(pCamera);
    return pClump;
}

RpClump* RpClumpRemoveCamera(RpClump* pClump, RwCamera* pCamera)
{
    Erase(pClump->cameras, pCamera);
    return pClump;
}

int32_t RpClumpGetNumAtomics(const RpClump* pClump) { return static_cast<int32_t>(pClump->atomics.size()); }

int32_t RpClumpGetNumLights(const RpClump* pClump) { return static_cast<int32_t>(pClump->lights.size()); }

int32_t RpClumpGetNumCameras(const RpClump* pClump) { return static_cast<int32_t>(pClump->cameras.size()); }

RpClump* RpClumpForAllAtomics(RpClump* pClump, RpAtomicCallBack pCallBack, void* pData)
{
    // Walks a copy of the list, since a callback that removes or destroys its atomic changes the
    // clump's own. Atomics added meanwhile are not visited, and a callback must not destroy one
    // that is still to come, as the copy would hold its stale pointer.
    const std::vector<RpAtomic*> atomics = pClump->atomics;
    for (RpAtomic* pAtomic : atomics)
        if (pCallBack(pAtomic, pData) == nullptr)
            break;
    return pClump;
}

RpClump* RpClumpForAllLights(RpClump* pClump, RpClumpLightCallBack pCallBack, void* pData)
{
    const std::vector<RpLight*> lights = pClump->lights;
    for (RpLight* pLight : lights)
        if (pCallBack(pLight, pData) == nullptr)
            break;
    return pClump;
}

RpClump* RpClumpForAllCameras(RpClump* pClump, RpClumpCameraCallBack pCallBack, void* pData)
{
    const std::vector<RwCamera*> cameras = pClump->cameras;
    for (RwCamera* pCamera : cameras)
        if (pCallBack(pCamera, pData) == nullptr)
            break;
    return pClump;
}

int32_t RpClumpRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                              RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy)
{
    return _rwPluginRegistryAddPlugin(g_ClumpRegistry, "RpClumpRegisterPlugin", nSize, nPluginID, pConstructor,
                                      pDestructor, pCopy);
}

int32_t RpClumpRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                    RwPluginDataChunkWriteCallBack pWrite, RwPluginDataChunkGetSizeCallBack pGetSize)
{
    return _rwPluginRegistryAddPluginStream(g_ClumpRegistry, "RpClumpRegisterPluginStream", nPluginID, pRead, pWrite,
                                            pGetSize);
}

const RwPluginRegistry& _rpClumpGetPluginRegistry() { return g_ClumpRegistry; }
