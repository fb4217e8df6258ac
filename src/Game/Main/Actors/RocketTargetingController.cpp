#include "Game/Main/Actors/RocketTargetingController.h"

#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/EnemyFinderTriangle.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Design/EventHandlerValue.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

namespace {

const TMethodEntry s_aRocketTargetingMethods[] = {
    MethodEntry("OnTargetDestructed", "MActorDestructed", &TRocketTargetingController::OnTargetDestructed),
    {nullptr, nullptr, nullptr, nullptr},
};

constexpr RwRGBAReal MARKER_FREE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr RwRGBAReal MARKER_LOCKED_COLOR{1.0f, 0.0f, 0.0f, 1.0f};

// The marker's centre stays at least half the marker's size away from the screen's edges.
float ClampOnScreen(float fPos, float fHalfSize)
{
    if (fPos < fHalfSize)
        return fHalfSize;
    if (fPos > 1.0f - fHalfSize)
        return 1.0f - fHalfSize;
    return fPos;
}

} // namespace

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
    TAV_PROPERTY(POINTER, "TargetRectangle", GetTargetRectangle, SetTargetRectangle);
    TAV_PROPERTY(REAL, "TargetPosX", GetTargetPosX, SetTargetPosX);
    TAV_PROPERTY(REAL, "TargetPosY", GetTargetPosY, SetTargetPosY);
    TAV_PROPERTY(REAL, "TargetSpeedX", GetTargetSpeedX, SetTargetSpeedX);
    TAV_PROPERTY(REAL, "TargetSpeedY", GetTargetSpeedY, SetTargetSpeedY);
    TAV_PROPERTY(POINTER, "Target", GetTarget, SetTarget);
    TAV_PROPERTY(POINTER, "SSTargetLock", GetSSTargetLock, SetSSTargetLock);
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

void TRocketTargetingController::Initialize(bool bPropertiesRead)
{
    TActorController::Initialize(bPropertiesRead);
    Start();
}

void TRocketTargetingController::Start()
{
    TAV_ASSERT(m_pCollTriangle != NULL);
    if (TTriangleCollisionObject* pTriangle = m_pCollTriangle.GetLivePtr())
        EnemyFinderTriangle::Register(pTriangle, this);
}

void TRocketTargetingController::MoveTarget(float fDeltaX, float fDeltaY)
{
    TScreenRectangle* pRectangle = m_pTargetRectangle.Get();
    if (pRectangle == nullptr)
        return;
    m_fTargetPosX = ClampOnScreen(m_fTargetPosX + fDeltaX * m_fTargetSpeedX, pRectangle->GetWidth() / 2.0f);
    pRectangle->SetPosX(m_fTargetPosX);
    m_fTargetPosY = ClampOnScreen(m_fTargetPosY + fDeltaY * m_fTargetSpeedY, pRectangle->GetHeight() / 2.0f);
    pRectangle->SetPosY(m_fTargetPosY);
}

void TRocketTargetingController::SetTargetPos(float fX, float fY)
{
    TScreenRectangle* pRectangle = m_pTargetRectangle.Get();
    m_fTargetPosX = fX;
    m_fTargetPosY = fY;
    if (pRectangle == nullptr)
        return;
    pRectangle->SetPosX(fX);
    pRectangle->SetPosY(fY);
}

void TRocketTargetingController::SearchTarget()
{
    SetTarget(nullptr);
    TScreenRectangle* pRectangle = m_pTargetRectangle.Get();
    if (pRectangle == nullptr)
        return;
    pRectangle->SetColor(MARKER_FREE_COLOR);
    UpdateCollTriangle({m_fTargetPosX, m_fTargetPosY}, pRectangle->GetWidth() / 2.0f);
}

void TRocketTargetingController::UpdateCollTriangle(const TVector2& vPos, float fHalfWidth)
{
    TGameLevel* pGameLevel = TGameLevel::GetCurrent();
    if (!TAV_ASSERT(pGameLevel != NULL))
        return;
    TSceneCamera* pCamera = pGameLevel->GetGameCamera();
    TGamePlaneActor* pGamePlane = pGameLevel->GetGamePlaneActor();
    TTriangleCollisionObject* pTriangle = m_pCollTriangle.Get();
    // Without the game camera or plane (the package's check named what is missing) nothing is
    // targeted.
    if (pCamera == nullptr || pGamePlane == nullptr || pTriangle == nullptr)
        return;
    const RwMatrix* pPlaneWorld = pGamePlane->GetWorldTransform();
    if (pPlaneWorld == nullptr)
        return;
    const TVector3 vCamera = pCamera->GetWorldTransform()->pos;

    // A point of the screen where the game plane shows it, pushed out along the view ray to the
    // wedge's far edge.
    auto edgePoint = [&](float fScreenX, float fScreenY) {
        const TVector3 vOnPlane{((1.0f - fScreenX) * 2.0f - 1.0f) * PLANE_HALF_WIDTH,
                                ((1.0f - fScreenY) * 2.0f - 1.0f) * PLANE_HALF_HEIGHT, 0.0f};
        TVector3 vRay;
        TransformPoint(vRay, *pPlaneWorld, vOnPlane);
        vRay -= vCamera;
        vRay.Normalize();
        TVector3 vPoint = vCamera;
        vPoint.AddScaled(vRay, WEDGE_LENGTH);
        return vPoint;
    };
    EnemyFinderTriangle::Place(pTriangle, {vCamera, edgePoint(vPos.x + fHalfWidth, vPos.y), edgePoint(vPos.x - fHalfWidth, vPos.y)});
}

void TRocketTargetingController::Render()
{
    if (!m_bVisible)
        return;
    if (TScreenRectangle* pRectangle = m_pTargetRectangle.Get())
        pRectangle->Render();
}

void TRocketTargetingController::SetTarget(TActor* pTarget)
{
    MoveDestructedHandler(m_OnTargetDestructed, m_pTarget.GetLivePtr(), pTarget);
    m_pTarget.Assign(pTarget);
}

void TRocketTargetingController::OnTargetDestructed(TActor*) { SetTarget(nullptr); }

void TRocketTargetingController::OnCollision(TCollisionObject* pOther)
{
    if (pOther == nullptr)
        return;
    ICollisionObserver* pOtherObserver = pOther->GetObserver();
    if (!TAV_ASSERT(pOtherObserver != NULL))
        return;
    TEnemyActor* pEnemy = Cast<TEnemyActor>(pOtherObserver);
    if (pEnemy == nullptr)
        return;
    if (TScreenRectangle* pRectangle = m_pTargetRectangle.Get())
        pRectangle->SetColor(MARKER_LOCKED_COLOR);
    SetTarget(pEnemy);
}

void TRocketTargetingController::OnLevelCollision(const TLevelCollisionInfo*) {}

TCollisionObject* TRocketTargetingController::GetCollisionObject() { return m_pCollTriangle.GetLivePtr(); }

std::unique_ptr<TCollisionPair> TRocketTargetingController::CreateCollisionPair(TCollisionObject* pOther)
{
    return EnemyFinderTriangle::PairWithEnemy(pOther, GetCollisionObject());
}
