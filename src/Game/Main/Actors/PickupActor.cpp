/*
 * Moves, turns, scales and finally removes a pickup, working in the local frame of its parent. An
 * update copies the local transform, passes it through the position and orientation steps, and
 * writes it back once. The time alive drives wobble, fade and removal; it advances in EndFrame, so
 * everything within one update sees the same time.
 */
#include "Game/Main/Actors/PickupActor.h"

#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/SceneElements/SceneBodyOnPlane.h"
#include "Game/SolidSupport/CollisionObject.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>
#include <cmath>

namespace {

float ToDegrees(float fRadians) { return fRadians * 180.0f / 3.1415927f; }

// The size of the pickup at time t of its life: growing until the fade-in ends, full, then
// shrinking until the life ends; always within 0..1.
float FadeScale(float t, const TPickupCategory& category)
{
    // With a fade-in end of 0.5, t = 0.25 gives 0.5; with a fade-out from 4 to a life of 5, t =
    // 4.5 gives 0.5 again. A fade-in end of 0 skips the first branch and so its division. The
    // clamp catches a last frame that runs past the life time.
    float fScale = 1.0f;
    if (t < category.GetFadeInEndTime())
        fScale = t / category.GetFadeInEndTime();
    else if (t > category.GetFadeOutBeginTime())
        fScale = 1.0f - (t - category.GetFadeOutBeginTime()) /
                            (category.GetLifeTime() - category.GetFadeOutBeginTime());
    return std::clamp(fScale, 0.0f, 1.0f);
}

} // namespace

TAV_IMPLEMENT_CLASS(TPickupActor, TPhysicalActor, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TPickupActor, TPhysicalActor);

TAV_PROPERTIES(TPickupActor) {
    TAV_PROPERTY(POINTER, "PickupCategory", GetPickupCategory);
    TAV_PROPERTY(REAL, "TimeAlive", GetTimeAlive);
}

template <class TArchive>
void TPickupActor::ExchangeProperties(TArchive* pArchive)
{
    // The fade scale is not stored, so a newly loaded pickup is drawn at 0.001 for one update
    // before it takes the size for its time.
    ExchangeNamedValue(pArchive, "PickupCategory", m_pPickupCategory);
    ExchangeNamedValue(pArchive, "TimeAlive", m_fTimeAlive);
}

void TPickupActor::UpdateSelf(float fFrameTime)
{
    const TPickupCategory* pCategory = GetPickupCategory();
    const RwMatrix* pLocal = GetLocalTransform();
    if (pCategory != nullptr && pLocal != nullptr) {
        const float t = m_fTimeAlive;
        RwMatrix matrix = *pLocal;
        UpdatePosition(fFrameTime, matrix);
        // Scaled by the previous update's fade: the first update draws the pickup at 0.001.
        UpdateOrientation(fFrameTime, matrix);
        m_fFadeScale = FadeScale(t, *pCategory);
        SetLocalTransform(&matrix);
        // The distance is passed as a signed fraction of the activation distance: 5 units at an
        // activation distance of 10 give 0.5.
        if (auto* pBody = Cast<TSceneBodyOnPlane>(GetSceneElement()))
            pBody->SetRelativeDistanceToPlane(GetDistanceToGamePlane() / pCategory->GetGamePlaneActivationDistance());
        // Tested after the transform is written; the base class step below still runs on a pickup
        // that was just marked.
        if (pCategory->GetLifeTime() <= t)
            MarkAsGarbage(this);
    }
    TPhysicalActor::UpdateSelf(fFrameTime);
}

void TPickupActor::EndFrame(float fFrameTime)
{
    m_fTimeAlive += fFrameTime;
    TPhysicalActor::EndFrame(fFrameTime);
}

void TPickupActor::OnCollision(TCollisionObject*) {}

void TPickupActor::UpdatePosition(float fFrameTime, RwMatrix& matrix)
{
    const TPickupCategory* pCategory = GetPickupCategory();
    if (pCategory == nullptr)
        return;
    const float t = m_fTimeAlive;
    RwV3d& position = matrix.pos;
    // Removes a fraction of the remaining distance, so the pull weakens near the plane: an
    // attraction of 2 over 0.05 seconds takes z from 10 to 9.
    position.z += position.z * (-fFrameTime * pCategory->GetGamePlaneAttraction());
    const float fCenterPull = -fFrameTime * pCategory->GetCenterAttraction();
    position.x += position.x * fCenterPull;
    position.y += position.y * fCenterPull;
    // The wobble is a step per update, not an offset from a rest position.
    const float r = pCategory->GetPositionWobbleRadius();
    // Each sum of sine and cosine stays within -2 and 2, so a step moves an axis by at most twice
    // the radius.
    position.x += r * (std::sin(6.5f * t) + std::cos(7.2f * t + 1.2f));
    position.y += r * (std::sin(6.0f * t + 2.0f) + std::cos(6.9f * t + 0.2f));
}

void TPickupActor::UpdateOrientation(float, RwMatrix& matrix)
{
    const TPickupCategory* pCategory = GetPickupCategory();
    if (pCategory == nullptr)
        return;
    const float t = m_fTimeAlive;
    // The category's radius is in radians, while RwMatrixRotate expects degrees.
    const float k = ToDegrees(pCategory->GetOrientationWobbleRadius());
    const RwV3d zAxis = {0.0f, 0.0f, 1.0f};
    const RwV3d yAxis = {0.0f, 1.0f, 0.0f};
    // Pre-concatenation turns the pickup about its own axes and leaves its position alone.
    RwMatrixRotate(&matrix, &zAxis, k * (std::sin(6.5f * t) + std::cos(6.9f * t + 1.2f)), rwCOMBINEPRECONCAT);
    RwMatrixRotate(&matrix, &yAxis, k * (std::sin(6.2f * t) + std::cos(6.3f * t + 1.1f)), rwCOMBINEPRECONCAT);
    // Drops the previous scale; a matrix scaled to nothing gets axes back from the kit.
    RwMatrixOrthoNormalize(&matrix, &matrix);
    // Scaling just the three axes shrinks the pickup about its own origin. RwMatrixUpdate must
    // follow, since the axes were written directly and the matrix's internal flags would otherwise
    // be out of date.
    const float s = m_fFadeScale;
    for (RwV3d* pAxis : {&matrix.right, &matrix.up, &matrix.at})
        *pAxis = {pAxis->x * s, pAxis->y * s, pAxis->z * s};
    RwMatrixUpdate(&matrix);
}

float TPickupActor::GetDistanceToGamePlane()
{
    TGamePlaneActor* pGamePlane = TGameLevel::GetCurrentGamePlane();
    const RwMatrix* pPlane = pGamePlane != nullptr ? pGamePlane->GetWorldTransform() : nullptr;
    const RwMatrix* pWorld = GetWorldTransform();
    // Pickups live only on a running game plane.
    if (!TAV_ASSERT(pPlane != NULL && pWorld != NULL))
        return 0.0f;
    RwV3d offset;
    // Plane minus pickup, so a pickup 3 units behind along the at axis yields +3; sideways offset
    // drops out in the dot product.
    RwV3dSub(&offset, &pPlane->pos, &pWorld->pos);
    return RwV3dDotProduct(&offset, &pPlane->at);
}
