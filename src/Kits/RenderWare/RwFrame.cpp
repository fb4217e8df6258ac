#include "Kits/RenderWare/RwFrame.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwPluginObject.h"

#include <algorithm>
#include <vector>

namespace {

RwPluginRegistry g_FrameRegistry("frames", sizeof(RwFrame));

// Marks the frame and every frame below it, walking the tree by its links rather than by
// recursion, so that no chain of frames is too deep. Nothing cleans a frame without cleaning the
// dirty frames above it first (RwFrameGetLTM), so every frame below a dirty one is dirty: the walk
// passes over what is dirty already, and a chain that dies from its top down is marked once.
void MarkDirty(RwFrame* pTop)
{
    RwFrame* pFrame = pTop;
    for (;;) {
        const bool bWasClean = !pFrame->bLTMDirty;
        pFrame->bLTMDirty = true;
        if (bWasClean && pFrame->child != nullptr) {
            pFrame = pFrame->child;
            continue;
        }
        while (pFrame != pTop && pFrame->next == nullptr)
            pFrame = pFrame->parent;
        if (pFrame == pTop)
            return;
        pFrame = pFrame->next;
    }
}

void Unlink(RwFrame* pChild)
{
    RwFrame* pParent = pChild->parent;
    if (pParent == nullptr)
        return;
    RwFrame** ppLink = &pParent->child;
    while (*ppLink != pChild)
        ppLink = &(*ppLink)->next;
    *ppLink = pChild->next;
    pChild->next = nullptr;
    pChild->parent = nullptr;
}

void LinkLast(RwFrame* pParent, RwFrame* pChild)
{
    RwFrame** ppLink = &pParent->child;
    while (*ppLink != nullptr)
        ppLink = &(*ppLink)->next;
    *ppLink = pChild;
    pChild->parent = pParent;
}

void ReleaseObjects(RwFrame* pFrame)
{
    for (RwObjectHasFrame* pObject : pFrame->objects)
        pObject->frame = nullptr;
    pFrame->objects.clear();
}

// The world matrix of a dirty frame whose parent is clean.
void CleanLTM(RwFrame* pFrame)
{
    if (pFrame->parent != nullptr)
        RwMatrixMultiply(&pFrame->ltm, &pFrame->modelling, &pFrame->parent->ltm);
    else
        pFrame->ltm = pFrame->modelling;
    pFrame->bLTMDirty = false;
}

// One frame's copy, not yet linked: its matrix and its plugins' data.
RwFrame* CloneFrame(const RwFrame* pSource)
{
    RwFrame* pCopy = _rwPluginObjectCreate<RwFrame>(g_FrameRegistry);
    if (pCopy == nullptr)
        return nullptr;
    pCopy->modelling = pSource->modelling;
    if (!_rwPluginRegistryCopyObject(g_FrameRegistry, pCopy, pSource)) {
        RwFrameDestroy(pCopy);
        return nullptr;
    }
    return pCopy;
}

// The frame after this one in a walk of the tree below the top, children first, by the tree's
// links: no walk as deep as the tree. NULL once the tree is walked.
template <class TFrame>
TFrame* NextBelow(TFrame* pFrame, const RwFrame* pTop)
{
    if (pFrame->child != nullptr)
        return pFrame->child;
    while (pFrame != pTop && pFrame->next == nullptr)
        pFrame = pFrame->parent;
    return pFrame != pTop ? pFrame->next : nullptr;
}

} // namespace

RwFrame* RwFrameCreate()
{
    RwFrame* pFrame = _rwPluginObjectCreate<RwFrame>(g_FrameRegistry);
    if (pFrame == nullptr)
        return nullptr;
    RwMatrixSetIdentity(&pFrame->modelling);
    RwMatrixSetIdentity(&pFrame->ltm);
    return pFrame;
}

bool RwFrameDestroy(RwFrame* pFrame)
{
    Unlink(pFrame);
    while (pFrame->child != nullptr) {
        RwFrame* pChild = pFrame->child;
        Unlink(pChild);
        MarkDirty(pChild);
    }
    ReleaseObjects(pFrame);
    _rwPluginObjectDestroy(g_FrameRegistry, pFrame);
    return true;
}

bool RwFrameDestroyHierarchy(RwFrame* pTop)
{
    // Always a frame without children, from the first one down: no walk as deep as the tree.
    RwFrame* pFrame = pTop;
    for (;;) {
        while (pFrame->child != nullptr)
            pFrame = pFrame->child;
        if (pFrame == pTop)
            return RwFrameDestroy(pTop);
        RwFrame* pParent = pFrame->parent;
        RwFrameDestroy(pFrame);
        pFrame = pParent;
    }
}

RwFrame* RwFrameAddChild(RwFrame* pParent, RwFrame* pChild)
{
    for (const RwFrame* pAbove = pParent; pAbove != nullptr; pAbove = pAbove->parent)
        if (pAbove == pChild) {
            RwDebugSendMessage(rwDEBUGERROR, "RwFrameAddChild", "a frame cannot hang below itself");
            return nullptr;
        }
    Unlink(pChild);
    LinkLast(pParent, pChild);
    MarkDirty(pChild);
    return pParent;
}

RwFrame* RwFrameRemoveChild(RwFrame* pChild)
{
    Unlink(pChild);
    MarkDirty(pChild);
    return pChild;
}

RwFrame* RwFrameGetParent(const RwFrame* pFrame) { return pFrame->parent; }

RwFrame* RwFrameGetRoot(RwFrame* pFrame)
{
    while (pFrame->parent != nullptr)
        pFrame = pFrame->parent;
    return pFrame;
}

RwFrame* RwFrameForAllChildren(RwFrame* pFrame, RwFrameCallBack pCallBack, void* pData)
{
    // The callback may unlink the child it is given.
    for (RwFrame* pChild = pFrame->child; pChild != nullptr;) {
        RwFrame* pNext = pChild->next;
        if (pCallBack(pChild, pData) == nullptr)
            break;
        pChild = pNext;
    }
    return pFrame;
}

int32_t RwFrameCount(RwFrame* pFrame)
{
    int32_t nCount = 0;
    for (const RwFrame* pBelow = pFrame; pBelow != nullptr; pBelow = NextBelow(pBelow, pFrame))
        ++nCount;
    return nCount;
}

RwMatrix* RwFrameGetMatrix(RwFrame* pFrame) { return &pFrame->modelling; }

RwMatrix* RwFrameGetLTM(RwFrame* pFrame)
{
    // The dirty frames above it are cleaned first, from the highest down, each from its parent's
    // matrix just made: a chain read from its bottom takes no call per frame of it.
    if (pFrame->bLTMDirty && pFrame->parent != nullptr && pFrame->parent->bLTMDirty) {
        std::vector<RwFrame*> dirtyAbove;
        for (RwFrame* pAbove = pFrame->parent; pAbove != nullptr && pAbove->bLTMDirty; pAbove = pAbove->parent)
            dirtyAbove.push_back(pAbove);
        for (auto it = dirtyAbove.rbegin(); it != dirtyAbove.rend(); ++it)
            CleanLTM(*it);
    }
    if (pFrame->bLTMDirty)
        CleanLTM(pFrame);
    return &pFrame->ltm;
}

RwFrame* RwFrameUpdateObjects(RwFrame* pFrame)
{
    MarkDirty(pFrame);
    return pFrame;
}

RwFrame* RwFrameTransform(RwFrame* pFrame, const RwMatrix* pMatrix, RwOpCombineType eCombine)
{
    RwMatrixTransform(&pFrame->modelling, pMatrix, eCombine);
    return RwFrameUpdateObjects(pFrame);
}

RwFrame* RwFrameTranslate(RwFrame* pFrame, const RwV3d* pTranslation, RwOpCombineType eCombine)
{
    RwMatrixTranslate(&pFrame->modelling, pTranslation, eCombine);
    return RwFrameUpdateObjects(pFrame);
}

RwFrame* RwFrameRotate(RwFrame* pFrame, const RwV3d* pAxis, float fAngle, RwOpCombineType eCombine)
{
    RwMatrixRotate(&pFrame->modelling, pAxis, fAngle, eCombine);
    return RwFrameUpdateObjects(pFrame);
}

RwFrame* RwFrameCloneHierarchy(RwFrame* pRoot)
{
    RwFrame* pTop = CloneFrame(pRoot);
    if (pTop == nullptr)
        return nullptr;
    // The source tree and its copy are walked in step: the copy of each frame hangs below the
    // copy of its parent, after the copies of its elder brothers.
    const RwFrame* pSource = pRoot;
    RwFrame* pCopy = pTop;
    while (const RwFrame* pNext = NextBelow(pSource, pRoot)) {
        RwFrame* pCopyParent = pCopy;
        if (pNext != pSource->child) {
            while (pSource->next != pNext) {
                pSource = pSource->parent;
                pCopy = pCopy->parent;
            }
            pCopyParent = pCopy->parent;
        }
        RwFrame* pNew = CloneFrame(pNext);
        if (pNew == nullptr) {
            RwFrameDestroyHierarchy(pTop);
            return nullptr;
        }
        LinkLast(pCopyParent, pNew);
        pSource = pNext;
        pCopy = pNew;
    }
    return pTop;
}

int32_t RwFrameRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                              RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy)
{
    return _rwPluginRegistryAddPlugin(g_FrameRegistry, "RwFrameRegisterPlugin", nSize, nPluginID, pConstructor,
                                      pDestructor, pCopy);
}

int32_t RwFrameRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                    RwPluginDataChunkWriteCallBack pWrite, RwPluginDataChunkGetSizeCallBack pGetSize)
{
    return _rwPluginRegistryAddPluginStream(g_FrameRegistry, "RwFrameRegisterPluginStream", nPluginID, pRead, pWrite,
                                            pGetSize);
}

int32_t RwFrameGetPluginOffset(uint32_t nPluginID)
{
    return _rwPluginRegistryGetPluginOffset(g_FrameRegistry, nPluginID);
}

const RwPluginRegistry& _rwFrameGetPluginRegistry() { return g_FrameRegistry; }

void _rwObjectHasFrameSetFrame(RwObjectHasFrame* pObject, RwFrame* pFrame)
{
    if (pObject->frame != nullptr) {
        std::vector<RwObjectHasFrame*>& objects = pObject->frame->objects;
        objects.erase(std::remove(objects.begin(), objects.end(), pObject), objects.end());
    }
    pObject->frame = pFrame;
    if (pFrame != nullptr)
        pFrame->objects.push_back(pObject);
}
