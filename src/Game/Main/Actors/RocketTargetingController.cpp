/*
 * Finds a rocket target by laying a flat triangle from the camera through an on-screen marker and
 * letting the collision system report the enemies it touches. MoveTarget and SetTargetPos shift
 * the marker; SearchTarget drops the old target, whitens the marker and places the triangle. A
 * later OnCollision with an enemy reddens the marker and sets the target. The constructor makes
 * the triangle, Start registers it and the destructor takes it out again. Target changes made by
 * these methods go through SetTarget, which keeps the death handler on the current target.
 */
#include "Game/Main/Actors/RocketTargetingController.h"

#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/EnemyFinderTriangle.h"
#include "Game/Main/Actors/GameLevel.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Design/EventHandlerValue.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>

namespace {

// Entry 0 is the one the constructor binds, so it must stay first; the null entry ends the table.
const TMethodEntry s_aRocketTargetingMethods[] = {
    MethodEntry("OnTargetDestructed", "MActorDestructed", &TRocketTargetingController::OnTargetDestructed),
    {nullptr, nullptr, nullptr, nullptr},
};

constexpr RwRGBAReal MARKER_FREE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr RwRGBAReal MARKER_LOCKED_COLOR{1.0f, 0.0f, 0.0f, 1.0f};

// The marker's centre stays at least half the marker's size inside the span from fStart to fEnd.
float ClampInto(float fPos, float fHalfSize, float fStart, float fEnd)
{
    // For a half size of 0.1 in the span 0 to 1, a position of 0.95 becomes min(0.95, 0.9) = 0.9.
    // If the span is narrower than the marker the outer max wins, and the marker sits against the
    // start.
    return std::max(fStart + fHalfSize, std::min(fPos, fEnd - fHalfSize));
}

// The running level's game camera; NULL without one.
TSceneCamera* CurrentGameCamera()
{
    TGameLevel* pGameLevel = TGameLevel::GetCurrent();
    return pGameLevel != nullptr ? pGameLevel->GetGameCamera() : nullptr;
}

} // namespace

// TInstance and ICollisionObserver both lead to IGeneric, so each cast names its way. A caller
// asking for the observer must get the pointer of that base, not the one of the instance.
IGeneric* TRocketTargetingController::QueryInterface(uint32_t nClassId)
{
    if (nClassId == GetClassId())
        return static_cast<IGeneric*>(static_cast<TInstance*>(this));
    if (nClassId == ICollisionObserver::GetClassId())
        return static_cast<IGeneric*>(static_cast<ICollisionObserver*>(this));
    return TActorController::QueryInterface(nClassId);
}
TAV_IMPLEMENT_CLASS_REGISTRATION(TRocketTargetingController, TActorController, FACTORY_PRIORITY_CONTROLLER, 1,
                                 s_aRocketTargetingMethods, nullptr);
TAV_IMPLEMENT_FIELDS(TRocketTargetingController, TActorController);

TAV_PROPERTIES(TRocketTargetingController) {
    TAV_PROPERTY(BOOLEAN, "Visible", GetVisible, SetVisible);
    TAV_REQUIRED_PROPERTY(POINTER, "TargetRectangle", GetTargetRectangle, SetTargetRectangle);
    TAV_PROPERTY(REAL, "TargetPosX", GetTargetPosX, SetTargetPosX);
    TAV_PROPERTY(REAL, "TargetPosY", GetTargetPosY, SetTargetPosY);
    TAV_PROPERTY(REAL, "TargetSpeedX", GetTargetSpeedX, SetTargetSpeedX);
    TAV_PROPERTY(REAL, "TargetSpeedY", GetTargetSpeedY, SetTargetSpeedY);
    // Set as a property, the target goes through SetTarget and takes the death handler with it.
    TAV_PROPERTY(POINTER, "Target", GetTarget, SetTarget);
    TAV_PROPERTY(POINTER, "SSTargetLock", GetSSTargetLock, SetSSTargetLock);
    // Has a getter only: the triangle comes from the constructor or from an archive, and Start
    // registers whichever is held then.
    TAV_PROPERTY(POINTER, "CollTriangle", GetCollTriangle);
}

TRocketTargetingController::TRocketTargetingController()
    : m_OnTargetDestructed(this, s_aRocketTargetingMethods[0].m_pMethod)
{
    m_pCollTriangle.Assign(EnemyFinderTriangle::Create());
}

TRocketTargetingController::~TRocketTargetingController()
{
    // The triangle dies after the controller.
    if (TTriangleCollisionObject* pTriangle = m_pCollTriangle.GetLivePtr())
        EnemyFinderTriangle::Unregister(pTriangle, this);
}

// Here the target is exchanged as a bare member, past SetTarget, which is why its death handler is
// exchanged as a field of its own.
template <class TArchive>
void TRocketTargetingController::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Visible", m_bVisible);
    ExchangeNamedValue(pArchive, "TargetRectangle", m_pTargetRectangle);
    ExchangeNamedValue(pArchive, "TargetPosX", m_fTargetPosX);
    ExchangeNamedValue(pArchive, "TargetPosY", m_fTargetPosY);
    ExchangeNamedValue(pArchive, "TargetSpeedX", m_fTargetSpeedX);
    ExchangeNamedValue(pArchive, "TargetSpeedY", m_fTargetSpeedY);
    ExchangeNamedValue(pArchive, "Target", m_pTarget);
    ExchangeNamedValue(pArchive, "SSTargetLock", m_pSSTargetLock);
    ExchangeOwnedPointer(pArchive, "CollTriangle", m_pCollTriangle);
    ExchangeNamedValue(pArchive, "OnTargetDestructed", m_OnTargetDestructed);
}

// Start follows the base and the reading of the fields, so the triangle that gets registered is
// the final one.
void TRocketTargetingController::Initialize(bool bPropertiesRead)
{
    TActorController::Initialize(bPropertiesRead);
    Start();
}

void TRocketTargetingController::Start()
{
    // The assertion only reports; the live test below is what keeps a missing triangle from being
    // registered.
    TAV_ASSERT(m_pCollTriangle != NULL);
    if (TTriangleCollisionObject* pTriangle = m_pCollTriangle.GetLivePtr())
        EnemyFinderTriangle::Register(pTriangle, this);
}

// Positions are fractions of the screen and name the marker's centre. Without a marker nothing
// moves, not even the stored position, as its size is needed for the limits.
void TRocketTargetingController::MoveTarget(float fDeltaX, float fDeltaY)
{
    TScreenRectangle* pRectangle = m_pTargetRectangle.GetLivePtr();
    if (pRectangle == nullptr)
        return;
    // The picture of the running level's camera, else the whole screen.
    float fLeft = 0.0f, fTop = 0.0f, fWidth = 1.0f, fHeight = 1.0f;
    if (const TSceneCamera* pCamera = CurrentGameCamera()) {
        fLeft = pCamera->GetViewPortOffsetX();
        fTop = pCamera->GetViewPortOffsetY();
        fWidth = pCamera->GetViewPortSizeX();
        fHeight = pCamera->GetViewPortSizeY();
    }
    // For a camera picture that starts at 0.5 and is 0.5 wide, a marker of width 0.1 keeps its
    // centre between 0.55 and 0.95. The limited value is stored, so pushing on against the edge
    // builds up nothing that must be undone on the way back.
    m_fTargetPosX = ClampInto(m_fTargetPosX + fDeltaX * m_fTargetSpeedX, pRectangle->GetWidth() / 2.0f, fLeft,
                              fLeft + fWidth);
    pRectangle->SetPosX(m_fTargetPosX);
    m_fTargetPosY = ClampInto(m_fTargetPosY + fDeltaY * m_fTargetSpeedY, pRectangle->GetHeight() / 2.0f, fTop,
                              fTop + fHeight);
    pRectangle->SetPosY(m_fTargetPosY);
}

// Unlike MoveTarget this neither limits the position nor needs a marker to store it; the next
// MoveTarget brings a position outside the picture back in.
void TRocketTargetingController::SetTargetPos(float fX, float fY)
{
    TScreenRectangle* pRectangle = m_pTargetRectangle.GetLivePtr();
    m_fTargetPosX = fX;
    m_fTargetPosY = fY;
    if (pRectangle == nullptr)
        return;
    pRectangle->SetPosX(fX);
    pRectangle->SetPosY(fY);
}

// The target is cleared first, even without a marker, so it holds beyond a search only if the
// collision tests report an enemy again. The white set here likewise stands until OnCollision
// turns it red.
void TRocketTargetingController::SearchTarget()
{
    SetTarget(nullptr);
    TScreenRectangle* pRectangle = m_pTargetRectangle.GetLivePtr();
    if (pRectangle == nullptr)
        return;
    pRectangle->SetColor(MARKER_FREE_COLOR);
    TGameLevel* pGameLevel = TGameLevel::GetCurrent();
    // Without the game camera (the level's check named it) nothing is targeted.
    if (TAV_ASSERT(pGameLevel != NULL))
        UpdateCollTriangle();
}

// Leaves the triangle where it was if the camera, the triangle or the marker is missing.
void TRocketTargetingController::UpdateCollTriangle()
{
    TGameLevel* pGameLevel = TGameLevel::GetCurrent();
    TSceneCamera* pCamera = pGameLevel != nullptr ? pGameLevel->GetGameCamera() : nullptr;
    TTriangleCollisionObject* pTriangle = m_pCollTriangle.GetLivePtr();
    TScreenRectangle* pRectangle = m_pTargetRectangle.GetLivePtr();
    if (pCamera == nullptr || pTriangle == nullptr || pRectangle == nullptr)
        return;
    // The marker's edges and centre line as its corners are drawn, in screen units.
    const float fLeft = pRectangle->GetVertex(0).fX / TScreenRectangle::SCREEN_WIDTH;
    const float fRight = pRectangle->GetVertex(1).fX / TScreenRectangle::SCREEN_WIDTH;
    // Averages the heights of corners 0 and 3 and scales to the screen in one division: corners at
    // 0.4 and 0.6 of the screen height give 0.5. The triangle thus spans the marker's width along
    // this one line, and the marker's height does not widen the search.
    const float fMiddle =
        (pRectangle->GetVertex(0).fY + pRectangle->GetVertex(3).fY) / (2.0f * TScreenRectangle::SCREEN_HEIGHT);
    // One corner is the camera's own position, the other two lie on the rays through the marker's
    // right and left edges, so the triangle covers in depth what the marker covers on the screen.
    EnemyFinderTriangle::Place(pTriangle, {pCamera->GetWorldTransform()->pos,
                                           pCamera->GetRayPoint({fRight, fMiddle}, WEDGE_LENGTH),
                                           pCamera->GetRayPoint({fLeft, fMiddle}, WEDGE_LENGTH)});
}

void TRocketTargetingController::Render()
{
    if (!m_bVisible)
        return;
    if (TScreenRectangle* pRectangle = m_pTargetRectangle.GetLivePtr())
        pRectangle->Render();
}

// The handler must move before the pointer is assigned, because the old target is read from that
// same pointer. NULL is a valid new target and means none.
void TRocketTargetingController::SetTarget(TActor* pTarget)
{
    MoveDestructedHandler(m_OnTargetDestructed, m_pTarget.GetLivePtr(), pTarget);
    m_pTarget.Assign(pTarget);
}

void TRocketTargetingController::OnTargetDestructed(TActor*) { SetTarget(nullptr); }

// Can be called for several enemies in one round of tests; each call replaces the target, so the
// enemy reported last is kept.
void TRocketTargetingController::OnCollision(TCollisionObject* pOther)
{
    if (pOther == nullptr)
        return;
    ICollisionObserver* pOtherObserver = pOther->GetObserver();
    if (!TAV_ASSERT(pOtherObserver != NULL))
        return;
    // Anything that is not an enemy is passed over and leaves both the target and the marker's
    // colour as they are.
    TEnemyActor* pEnemy = Cast<TEnemyActor>(pOtherObserver);
    if (pEnemy == nullptr)
        return;
    if (TScreenRectangle* pRectangle = m_pTargetRectangle.GetLivePtr())
        pRectangle->SetColor(MARKER_LOCKED_COLOR);
    SetTarget(pEnemy);
}

// Places the triangle again right before the tests, since the camera or the marker may have moved
// after SearchTarget.
void TRocketTargetingController::OnBeforeCollisionTests() { UpdateCollTriangle(); }

// Contact with the level has no effect on targeting.
void TRocketTargetingController::OnLevelCollision(const TLevelCollisionInfo*) {}

// Gives NULL once the triangle is dead, and CreateCollisionPair passes that on as it is.
TCollisionObject* TRocketTargetingController::GetCollisionObject() { return m_pCollTriangle.GetLivePtr(); }

std::unique_ptr<TCollisionPair> TRocketTargetingController::CreateCollisionPair(TCollisionObject* pOther)
{
    return EnemyFinderTriangle::PairWithEnemy(pOther, GetCollisionObject());
}
