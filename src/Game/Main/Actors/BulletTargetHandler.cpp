/*
 * Turns a fire request into a shot in two steps joined by m_nAimState. RequestFire places the
 * aiming triangle, stores the aim vector and the inverse plane matrix, drops the previous enemy
 * and sets the state to 1. While it is 1, OnCollision narrows the reported enemies down to the
 * nearest; the next Update calls Fire and sets the state back to 0. The collision pass has to run
 * between the two, or the shot leaves without a target.
 */
#include "Game/Main/Actors/BulletTargetHandler.h"

#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Main/Actors/BulletCategory.h"
#include "Game/Main/Actors/BulletSpawnArgs.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/EnemyFinderTriangle.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Kits/RenderWare/RwCamera.h"
#include "Kits/RenderWare/RwIm3D.h"
#include "Kits/RenderWare/RwRaster.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Design/EventHandlerValue.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <cmath>
#include <memory>

namespace {

// The constructor binds row 0 to m_OnEnemyDestructed by its index, so a new row belongs after it
// and before the null row that ends the table.
const TMethodEntry s_aBulletTargetHandlerMethods[] = {
    MethodEntry("OnEnemyDestructed", "MActorDestructed", &TBulletTargetHandler::OnEnemyDestructed),
    {nullptr, nullptr, nullptr, nullptr},
};

// The debug outline's corners, 0xAARRGGBB: the camera green, the near corner blue, the far black.
constexpr uint32_t CAMERA_CORNER_COLOR = 0xFF00FF00;
constexpr uint32_t NEAR_CORNER_COLOR = 0xFF0000FF;
constexpr uint32_t FAR_CORNER_COLOR = 0xFF000000;

// Above this normalised organic level (and without mechanic mutation) the fire is fully organic;
// above this mechanic level (and without organic mutation) fully mechanic.
constexpr float FULL_ORGANIC_ABOVE = 0.6f;
constexpr float FULL_MECHANIC_ABOVE = 0.5f;

} // namespace

// IGeneric is reachable through both bases, so each cast names its way: a caller asking for
// ICollisionObserver needs the pointer to that part of the object, not to the TInstance part.
IGeneric* TBulletTargetHandler::QueryInterface(uint32_t nClassId)
{
    if (nClassId == GetClassId())
        return static_cast<IGeneric*>(static_cast<TInstance*>(this));
    if (nClassId == ICollisionObserver::GetClassId())
        return static_cast<IGeneric*>(static_cast<ICollisionObserver*>(this));
    return TInstance::QueryInterface(nClassId);
}
TAV_IMPLEMENT_CLASS_REGISTRATION(TBulletTargetHandler, TInstance, FACTORY_PRIORITY_DATA, 1,
                                 s_aBulletTargetHandlerMethods, nullptr);
TAV_IMPLEMENT_FIELDS(TBulletTargetHandler, TInstance);

TAV_PROPERTIES(TBulletTargetHandler) {
    TAV_REQUIRED_PROPERTY(POINTER, "Fighter", GetFighter, SetFighter);
    TAV_PROPERTY(POINTER, "NearestEnemy", GetNearestEnemy, SetNearestEnemy);
    TAV_PROPERTY(REAL, "WildVectorDistance", GetWildVectorDistance, SetWildVectorDistance);
    TAV_REQUIRED_PROPERTY(POINTER, "FullMechanicBulletCategory", GetFullMechanicBulletCategory,
                          SetFullMechanicBulletCategory);
    TAV_REQUIRED_PROPERTY(POINTER, "MechanicHybridBulletCategory", GetMechanicHybridBulletCategory,
                          SetMechanicHybridBulletCategory);
    TAV_REQUIRED_PROPERTY(POINTER, "OrganicHybridBulletCategory", GetOrganicHybridBulletCategory,
                          SetOrganicHybridBulletCategory);
    TAV_REQUIRED_PROPERTY(POINTER, "FullOrganicBulletCategory", GetFullOrganicBulletCategory,
                          SetFullOrganicBulletCategory);
}

TBulletTargetHandler::TBulletTargetHandler() : m_OnEnemyDestructed(this, s_aBulletTargetHandlerMethods[0].m_pMethod)
{
    m_pTriangle.Assign(EnemyFinderTriangle::Create());
}

// Undoes the Register call of Initialize. Members are destroyed after this body has run, so
// m_pTriangle can still be read here.
TBulletTargetHandler::~TBulletTargetHandler()
{
    // The triangle dies after the handler.
    if (TTriangleCollisionObject* pTriangle = m_pTriangle.GetLivePtr())
        EnemyFinderTriangle::Unregister(pTriangle, this);
}

// The aim state, the triangle and the aim vector are not exchanged, so a waiting request is not
// part of the archived data.
template <class TArchive>
void TBulletTargetHandler::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Fighter", m_pFighter);
    ExchangeNamedValue(pArchive, "NearestEnemy", m_pNearestEnemy);
    ExchangeNamedValue(pArchive, "WildVectorDistance", m_fWildVectorDistance);
    ExchangeNamedValue(pArchive, "FullMechanicBulletCategory", m_pFullMechanicBulletCategory);
    ExchangeNamedValue(pArchive, "MechanicHybridBulletCategory", m_pMechanicHybridBulletCategory);
    ExchangeNamedValue(pArchive, "OrganicHybridBulletCategory", m_pOrganicHybridBulletCategory);
    ExchangeNamedValue(pArchive, "FullOrganicBulletCategory", m_pFullOrganicBulletCategory);
    ExchangeNamedValue(pArchive, "OnEnemyDestructed", m_OnEnemyDestructed);
}

void TBulletTargetHandler::SetFighter(TFighterActor* pFighter) { m_pFighter.Assign(pFighter); }

void TBulletTargetHandler::SetFullMechanicBulletCategory(TBulletCategory* pCategory)
{
    m_pFullMechanicBulletCategory.Assign(pCategory);
}

void TBulletTargetHandler::SetMechanicHybridBulletCategory(TBulletCategory* pCategory)
{
    m_pMechanicHybridBulletCategory.Assign(pCategory);
}

void TBulletTargetHandler::SetOrganicHybridBulletCategory(TBulletCategory* pCategory)
{
    m_pOrganicHybridBulletCategory.Assign(pCategory);
}

void TBulletTargetHandler::SetFullOrganicBulletCategory(TBulletCategory* pCategory)
{
    m_pFullOrganicBulletCategory.Assign(pCategory);
}

void TBulletTargetHandler::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    m_bReadFromPackage = bPropertiesRead;
    [[maybe_unused]] const TGameLevel* pGameLevel = TGameLevel::GetCurrent();
    TAV_ASSERT(pGameLevel != NULL);
    if (TTriangleCollisionObject* pTriangle = m_pTriangle.GetLivePtr())
        EnemyFinderTriangle::Register(pTriangle, this);
}

// Projects the fighter to the screen, sets the aim point there in pixels and carries both back
// into the world at one common depth. A refused request leaves the earlier triangle, aim vector
// and enemy as they were.
void TBulletTargetHandler::RequestFire(const TVector2& vAim)
{
    // Without its fighter (the package reader named it at load) the handler stands idle.
    TFighterActor* pFighter = m_pFighter.GetLivePtr();
    if (m_nAimState == 1 || pFighter == nullptr)
        return;
    TGameLevel* pGameLevel = TGameLevel::GetCurrent();
    if (!TAV_ASSERT(pGameLevel != NULL))
        return;
    // The aim is taken on the game camera's picture; without the camera or its picture (the
    // package's check named what it lacks) the fighter holds its fire.
    TSceneCamera* pCamera = pGameLevel->GetGameCamera();
    TTriangleCollisionObject* pTriangle = m_pTriangle.GetLivePtr();
    const RwMatrix* pFighterWorld = pFighter->GetWorldTransform();
    if (pCamera == nullptr || !pCamera->HasRaster() || pTriangle == nullptr || pFighterWorld == nullptr)
        return;
    const TMatrix mCamera = TMatrix().Assign(*pCamera->GetWorldTransform());
    TMatrix mView;
    mView.Invert(mCamera);
    const TVector3 vFighterWorld = pFighterWorld->pos;
    const TVector3 vInCamera = mView.TransformPoint(vFighterWorld);
    if (!IsOnPicture(*pFighter, *pCamera, vInCamera.z))
        return;
    // Set only after the last early return, so state 1 does not outlive this call without a newly
    // placed triangle and aim vector.
    m_nAimState = 1;

    // The focal length in pixels, from the horizontal field of view and half the view's width.
    const float fHalfAngle = pCamera->GetFOV() / 2.0f;
    const int32_t nHalfWidth = RwRasterGetWidth(RwCameraGetRaster(pCamera->GetRwCamera())) >> 1;
    // A picture 640 pixels wide with a field of view of 90 degrees gives 320 / tan(45 degrees) =
    // 320 pixels. std::tan works in radians, so GetFOV has to answer in them.
    const float fFocal = static_cast<float>(nHalfWidth) / std::tan(fHalfAngle);

    // The screen's x runs against the camera's right vector. A stick at rest aims nowhere.
    TVector2 vDirection{-vAim.x, vAim.y};
    vDirection.Normalize(vDirection);

    // The fighter and the aim point on the screen, in pixels from its centre, taken down to a
    // depth a little beyond the fighter.
    const TVector2 vScreen{vInCamera.x * fFocal / vInCamera.z, vInCamera.y * fFocal / vInCamera.z};
    // With a focal length of 320, a fighter at x = 2 and depth 40 stands at 2 * 320 / 40 = 16
    // pixels; a direction of x = 1 and a distance of 700 put the aim point at 716.
    const TVector2 vAimPoint{vScreen.x + m_fWildVectorDistance * vDirection.x,
                             vScreen.y + m_fWildVectorDistance * vDirection.y};
    const float fDepth = vInCamera.z + TRIANGLE_DEPTH_BEYOND_FIGHTER;
    // Undoes the projection at the greater depth. In the same example depth 50 gives 16 * 50 / 320
    // = 2.5 for the near corner and 716 * 50 / 320 = 111.875 for the far one, so the near corner
    // lies on the camera's line through the fighter.
    const TVector3 vNear = mCamera.TransformPoint(
        TVector3{vScreen.x * fDepth / fFocal, vScreen.y * fDepth / fFocal, fDepth});
    const TVector3 vFar = mCamera.TransformPoint(
        TVector3{vAimPoint.x * fDepth / fFocal, vAimPoint.y * fDepth / fFocal, fDepth});
    // Measured from the fighter, not from the near corner, so the vector also contains the extra
    // depth.
    m_vAimVector.SetDifference(vFar, vFighterWorld);

    EnemyFinderTriangle::Place(pTriangle, {mCamera.GetPos(), vNear, vFar});

    // With no enemy held, OnCollision takes the first report whatever m_fNearestDistance still
    // contains; an enemy left from the last shot would compete with the new ones.
    SetNearestEnemy(nullptr);
    m_mPlaneInverse = TMatrix();
    if (TGamePlaneActor* pGamePlane = pGameLevel->GetGamePlaneActor())
        if (const RwMatrix* pPlaneWorld = pGamePlane->GetWorldTransform())
            m_mPlaneInverse.Invert(*pPlaneWorld);
}

// The comparison is strict, so a depth equal to the near plane is refused. RequestFire has to call
// this before it divides by the depth. The flag falls back once the fighter passes, so the next
// spell off the picture is reported again.
bool TBulletTargetHandler::IsOnPicture(const TFighterActor& fighter, const TSceneCamera& camera, float fDepth)
{
    // A fighter at the camera's depth stands at infinity on the screen, and its aim is no number
    // (so the fighters stand when the game camera is put at the game plane's origin); one behind
    // the camera would be mirrored onto it.
    const float fNear = camera.GetNearClippingPlane();
    if (fDepth > fNear) {
        m_bOffPictureNamed = false;
        return true;
    }
    if (!m_bOffPictureNamed)
        DebugPrint("%s holds its fire: it stands %.3g in front of the game camera %s, not beyond the camera's near "
                   "clipping plane (%.3g); the aim is taken on the picture, which does not show the fighter.\n",
                   GetNameOrClassName(&fighter), static_cast<double>(fDepth), GetNameOrClassName(&camera),
                   static_cast<double>(fNear));
    m_bOffPictureNamed = true;
    return false;
}

// Fire gives no result back: a shot that could not be spawned is dropped with its request, not
// tried again in the next frame.
void TBulletTargetHandler::Update(float)
{
    if (m_nAimState != 1)
        return;
    Fire();
    m_nAimState = 0;
}

// Levels come in steps of 0.25, so both thresholds separate 0.5 from 0.75. Organic 0.75 with
// mechanic 0 gives full organic, organic 0.5 with mechanic 0 the organic hybrid. Mechanic 0.5 with
// organic 0 passes both later tests and ends at the mechanic hybrid, as do equal levels.
TBulletCategory* TBulletTargetHandler::SelectBulletCategory(float fOrganic, float fMechanic) const
{
    if (fMechanic == 0.0f) {
        if (fOrganic > FULL_ORGANIC_ABOVE)
            return GetFullOrganicBulletCategory();
        if (fOrganic > 0.0f)
            return GetOrganicHybridBulletCategory();
        return GetMechanicHybridBulletCategory();
    }
    if (fOrganic == 0.0f && fMechanic > FULL_MECHANIC_ABOVE)
        return GetFullMechanicBulletCategory();
    if (fMechanic < fOrganic)
        return GetOrganicHybridBulletCategory();
    return GetMechanicHybridBulletCategory();
}

// Reads the fighter's transforms and mutation now, not as they were at the request; the enemy and
// the aim vector are what carries over. ShotFired is reported only after Spawn has been called.
void TBulletTargetHandler::Fire()
{
    TFighterActor* pFighter = m_pFighter.Get();
    if (pFighter == nullptr)
        return;
    TMutationLevel* pMutationLevel = pFighter->GetMutationLevel();
    if (!TAV_ASSERT(pMutationLevel != NULL))
        return;
    TBulletCategory* pCategory =
        SelectBulletCategory(pMutationLevel->GetNormalizedOrganicLevel(), pMutationLevel->GetNormalizedMechanicLevel());
    const RwMatrix* pFighterWorld = pFighter->GetWorldTransform();
    const RwMatrix* pFighterLocal = pFighter->GetLocalTransform();
    // A category the package left unset was named at load: that level of mutation fires nothing.
    // Only code that made the handler without one has no other report.
    if (pCategory == nullptr) {
        if (!m_bReadFromPackage)
            TAV_ASSERT(pCategory != NULL);
        return;
    }
    if (pFighterWorld == nullptr || pFighterLocal == nullptr)
        return;

    // The unique_ptr owns the arguments and frees them on every way out; Spawn gets only a
    // reference.
    std::unique_ptr<TSpawnArgs> pArgs(pCategory->CreateSpawnArgs());
    auto* pHomingArgs = dynamic_cast<THomingBulletSpawnArgs*>(pArgs.get());
    if (!TAV_ASSERT_MSG(pHomingArgs != NULL, "the player's fire needs a homing bullet category"))
        return;
    TApplication* pApplication = TApplication::GetSingleton();
    pHomingArgs->pParentSceneElement = pApplication != nullptr ? pApplication->GetSceneRoot() : nullptr;
    pHomingArgs->pParentActivity = Cast<TActivity>(pApplication != nullptr ? pApplication->GetCurLevel() : nullptr);
    pHomingArgs->Transform.Assign(*pFighterWorld);
    // May be null. TargetPos is filled in either way, so a bullet without a target still has the
    // aim.
    pHomingArgs->pTarget = GetNearestEnemy();
    pHomingArgs->TargetPos = GetTargetPosition();
    // Taken from the local transform like the base of TargetPos, so the two points share one
    // frame; Transform above is in world space.
    pHomingArgs->SourcePos = pFighterLocal->pos;
    pCategory->Spawn(*pArgs);
    ReportGameEvent(EGameEvent::ShotFired, pFighter);
}

// The aim vector is a direction, so it is turned into the plane's frame without translation, then
// normalised. If it becomes (30, 40, 0) there and the fighter's local position is (5, 1, 0), the
// answer is (5.6, 1.8, 0). Without a fighter the bare direction is answered.
TVector3 TBulletTargetHandler::GetTargetPosition() const
{
    // The plane as it stands when the shot leaves, which may be frames after the request.
    TMatrix mPlaneInverse;
    if (TGameLevel* pGameLevel = TGameLevel::GetCurrent())
        if (TGamePlaneActor* pGamePlane = pGameLevel->GetGamePlaneActor())
            if (const RwMatrix* pPlaneWorld = pGamePlane->GetWorldTransform())
                mPlaneInverse.Invert(*pPlaneWorld);
    TVector3 vTarget = mPlaneInverse.TransformVector(m_vAimVector);
    vTarget.Normalize();
    if (TFighterActor* pFighter = GetFighter())
        if (const RwMatrix* pFighterLocal = pFighter->GetLocalTransform())
            vTarget += pFighterLocal->pos;
    return vTarget;
}

void TBulletTargetHandler::SetNearestEnemy(TEnemyActor* pEnemy)
{
    // Has to run before the assignment, because GetNearestEnemy must still answer the old enemy
    // here.
    MoveDestructedHandler(m_OnEnemyDestructed, GetNearestEnemy(), pEnemy);
    m_pNearestEnemy.Assign(pEnemy);
}

void TBulletTargetHandler::OnEnemyDestructed(TActor*) { SetNearestEnemy(nullptr); }

void TBulletTargetHandler::OnCollision(TCollisionObject* pOther)
{
    // The triangle stays registered between requests, lying where it was last placed; this test
    // keeps contacts from that time out of the choice.
    if (m_nAimState != 1 || pOther == nullptr)
        return;
    ICollisionObserver* pOtherObserver = pOther->GetObserver();
    if (!TAV_ASSERT(pOtherObserver != NULL))
        return;
    TEnemyActor* pEnemy = Cast<TEnemyActor>(pOtherObserver);
    TFighterActor* pFighter = m_pFighter.Get();
    if (pEnemy == nullptr || pFighter == nullptr)
        return;
    const RwMatrix* pFighterWorld = pFighter->GetWorldTransform();
    const RwMatrix* pEnemyWorld = pEnemy->GetWorldTransform();
    if (pFighterWorld == nullptr || pEnemyWorld == nullptr)
        return;

    // The distance within the game plane: depth does not count.
    TVector3 vFighter = m_mPlaneInverse.TransformPoint(pFighterWorld->pos);
    TVector3 vEnemy = m_mPlaneInverse.TransformPoint(pEnemyWorld->pos);
    // Dropping z after the change of frame means that an enemy offset by (3, 4, 12) from the
    // fighter counts as 5 away, not 13.
    vFighter.z = 0.0f;
    vEnemy.z = 0.0f;
    const float fDistance = (vEnemy - vFighter).Length();
    // The stored distance has a meaning only while an enemy is held, so after a reset or a death
    // the next report wins at once. With 5 stored, another 5 is refused and 4.9 replaces it.
    if (GetNearestEnemy() != nullptr && fDistance >= m_fNearestDistance)
        return;
    SetNearestEnemy(pEnemy);
    m_fNearestDistance = fDistance;
}

void TBulletTargetHandler::OnLevelCollision(const TLevelCollisionInfo*) {}

TCollisionObject* TBulletTargetHandler::GetCollisionObject() { return m_pTriangle.GetLivePtr(); }

std::unique_ptr<TCollisionPair> TBulletTargetHandler::CreateCollisionPair(TCollisionObject* pOther)
{
    return EnemyFinderTriangle::PairWithEnemy(pOther, GetCollisionObject());
}

void TBulletTargetHandler::DrawDebug()
{
    TTriangleCollisionObject* pTriangle = m_pTriangle.GetLivePtr();
    if (pTriangle == nullptr)
        return;
    auto corner = [pTriangle](int nIndex, uint32_t nColor) {
        const DT_Point3& p = *pTriangle->GetVertex(nIndex);
        return RwIm3DVertex{{p.x, p.y, p.z}, {0.0f, 0.0f, 0.0f}, nColor, 0.0f, 0.0f};
    };
    // A polyline does not close itself: three edges need four vertices, with the first repeated at
    // the end.
    RwIm3DVertex aVertices[4] = {corner(0, CAMERA_CORNER_COLOR), corner(1, NEAR_CORNER_COLOR),
                                 corner(2, FAR_CORNER_COLOR), corner(0, CAMERA_CORNER_COLOR)};
    const TMatrix identity;
    // RwIm3DEnd belongs only to a transform that succeeded, so a null result returns before it.
    if (RwIm3DTransform(aVertices, 4, &identity, rwIM3D_VERTEXRGBA) == nullptr)
        return;
    RwIm3DRenderPrimitive(rwPRIMTYPEPOLYLINE);
    RwIm3DEnd();
}
