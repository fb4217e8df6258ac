/*
 * Keeps the membership of clumps, cameras and lights in a world, and draws its clumps. Membership
 * is held twice, in the world's list and in the object's own world pointer; Add and Remove change
 * both together and refuse when the pointer says otherwise. Destroying a world clears the pointers
 * of its members but leaves the objects alive. Rendering walks the same clump list and uses the
 * current camera, if there is one, to leave out atomics.
 */
#include "Kits/RenderWare/RpWorld.h"

#include "Kits/RenderWare/RpAtomic.h"
#include "Kits/RenderWare/RpClump.h"
#include "Kits/RenderWare/RpLight.h"
#include "Kits/RenderWare/RwCamera.h"
#include "Kits/RenderWare/RwDebug.h"

#include <algorithm>
#include <new>

namespace {

// Where each kind of object keeps its world.
RpWorld* WorldOf(const RpClump* pClump) { return RpClumpGetWorld(pClump); }
RpWorld* WorldOf(const RwCamera* pCamera) { return RwCameraGetWorld(pCamera); }
RpWorld* WorldOf(const RpLight* pLight) { return RpLightGetWorld(pLight); }
// Overloads chosen by pointer type let the one pair of templates below serve all three kinds of
// object.
void SetWorld(RpClump* pClump, RpWorld* pWorld) { _rpClumpSetWorld(pClump, pWorld); }
void SetWorld(RwCamera* pCamera, RpWorld* pWorld) { _rwCameraSetWorld(pCamera, pWorld); }
void SetWorld(RpLight* pLight, RpWorld* pWorld) { _rpLightSetWorld(pLight, pWorld); }

template <class T>
RpWorld* Add(RpWorld* pWorld, std::vector<T*>& members, T* pObject, const char* pFunction)
{
    if (WorldOf(pObject) != nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, pFunction, "the object is in a world already");
        return nullptr;
    }
    // The list grows first: should push_back throw, the object still counts as being in no world.
    // Appending at the end gives the order of addition that the walks and the renderer follow.
    members.push_back(pObject);
    SetWorld(pObject, pWorld);
    return pWorld;
}

template <class T>
RpWorld* Remove(RpWorld* pWorld, std::vector<T*>& members, T* pObject, const char* pFunction)
{
    // This test also guards the erase below: a member's pointer names this world only while it is
    // in the list, so std::find succeeds. Erasing the end iterator would be undefined.
    if (WorldOf(pObject) != pWorld) {
        RwDebugSendMessage(rwDEBUGERROR, pFunction, "the object is not in this world");
        return nullptr;
    }
    members.erase(std::find(members.begin(), members.end(), pObject));
    SetWorld(pObject, nullptr);
    return pWorld;
}

} // namespace

RpWorld* RpWorldCreate(const RwBBox* pBoundingBox)
{
    const RwBBox& box = *pBoundingBox;
    // Equal corners pass, so a flat box or a single point is accepted.
    if (box.sup.x < box.inf.x || box.sup.y < box.inf.y || box.sup.z < box.inf.z) {
        RwDebugSendMessage(rwDEBUGERROR, "RpWorldCreate", "the box's upper corner lies below its lower corner");
        return nullptr;
    }
    return new (std::nothrow) RpWorld{box, {}, {}, {}};
}

bool RpWorldDestroy(RpWorld* pWorld)
{
    // The pointers must be cleared before the delete; otherwise the members would point to freed
    // memory and Add would refuse them for any other world.
    for (RpClump* pClump : pWorld->clumps)
        SetWorld(pClump, nullptr);
    for (RwCamera* pCamera : pWorld->cameras)
        SetWorld(pCamera, nullptr);
    for (RpLight* pLight : pWorld->lights)
        SetWorld(pLight, nullptr);
    delete pWorld;
    return true;
}

const RwBBox* RpWorldGetBBox(const RpWorld* pWorld) { return &pWorld->boundingBox; }

RpWorld* RpWorldAddClump(RpWorld* pWorld, RpClump* pClump)
{
    return Add(pWorld, pWorld->clumps, pClump, "RpWorldAddClump");
}

RpWorld* RpWorldRemoveClump(RpWorld* pWorld, RpClump* pClump)
{
    return Remove(pWorld, pWorld->clumps, pClump, "RpWorldRemoveClump");
}

RpWorld* RpWorldAddCamera(RpWorld* pWorld, RwCamera* pCamera)
{
    return Add(pWorld, pWorld->cameras, pCamera, "RpWorldAddCamera");
}

RpWorld* RpWorldRemoveCamera(RpWorld* pWorld, RwCamera* pCamera)
{
    return Remove(pWorld, pWorld->cameras, pCamera, "RpWorldRemoveCamera");
}

RpWorld* RpWorldAddLight(RpWorld* pWorld, RpLight* pLight)
{
    return Add(pWorld, pWorld->lights, pLight, "RpWorldAddLight");
}

RpWorld* RpWorldRemoveLight(RpWorld* pWorld, RpLight* pLight)
{
    return Remove(pWorld, pWorld->lights, pLight, "RpWorldRemoveLight");
}

RpWorld* RpWorldForAllClumps(RpWorld* pWorld, RpClumpCallBack pCallBack, void* pData)
{
    // A copy: the callback may take its clump out of the world.
    const std::vector<RpClump*> clumps = pWorld->clumps;
    // Clumps added during the walk are not visited. The world is returned even when the callback
    // ends the walk early.
    for (RpClump* pClump : clumps)
        if (pCallBack(pClump, pData) == nullptr)
            break;
    return pWorld;
}

RpWorld* RpWorldForAllLights(RpWorld* pWorld, RpLightCallBack pCallBack, void* pData)
{
    const std::vector<RpLight*> lights = pWorld->lights;
    for (RpLight* pLight : lights)
        if (pCallBack(pLight, pData) == nullptr)
            break;
    return pWorld;
}

int32_t RpWorldGetNumClumps(const RpWorld* pWorld) { return static_cast<int32_t>(pWorld->clumps.size()); }

int32_t RpWorldGetNumCameras(const RpWorld* pWorld) { return static_cast<int32_t>(pWorld->cameras.size()); }

int32_t RpWorldGetNumLights(const RpWorld* pWorld) { return static_cast<int32_t>(pWorld->lights.size()); }

RpWorld* RpWorldRender(RpWorld* pWorld)
{
    const RwCamera* pCamera = RwCameraGetCurrentCamera();
    // Unlike the walks above, this goes over the live lists, so clumps and atomics must stay in
    // place while drawing.
    for (RpClump* pClump : pWorld->clumps)
        for (RpAtomic* pAtomic : pClump->atomics) {
            if ((RpAtomicGetFlags(pAtomic) & rpATOMICRENDER) == 0)
                continue;
            // An atomic without a sphere cannot be tested and is drawn, as is every flagged atomic
            // when no camera is current.
            const RwSphere* pSphere = RpAtomicGetBoundingSphere(pAtomic);
            if (pCamera != nullptr && pSphere != nullptr &&
                RwCameraFrustumTestSphere(pCamera, pSphere) == rwSPHEREOUTSIDE)
                continue;
            RpAtomicRender(pAtomic);
        }
    return pWorld;
}
