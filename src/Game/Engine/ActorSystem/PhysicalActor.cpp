#include "Game/Engine/ActorSystem/PhysicalActor.h"

#include "Game/Engine/ActorSystem/World.h"
#include "Game/Engine/General/GameHost.h"
#include "Game/SolidSupport/CollisionSoup.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "Kits/RenderWare/RwIm3D.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <cmath>

TAV_IMPLEMENT_CLASS_WITH_INTERFACE(TPhysicalActor, TActor, FACTORY_PRIORITY_ACTOR, 1, ICollisionObserver);
TAV_IMPLEMENT_FIELDS(TPhysicalActor, TActor);

TAV_PROPERTIES(TPhysicalActor) {
    // Without it nothing hits the actor, nor it anything.
    TAV_REQUIRED_PROPERTY(POINTER, "CollisionObject", GetCollisionObject);
    TAV_PROPERTY(REAL, "Health", GetHealth, SetHealth);
    TAV_PROPERTY(REAL, "Impact", GetImpact, SetImpact);
}

namespace {

// 16 segments; the step is 2 pi / 16 as the game gives it, a little short, so the outline is
// closed by repeating the first point.
constexpr int CIRCLE_SEGMENTS = 16;
constexpr float CIRCLE_STEP = 0.3926875f;
// Alpha 100, red 180, green 180, blue 220.
constexpr uint32_t CIRCLE_COLOR = 0x64B4B4DC;

// The world of the running level; NULL outside a game.
IWorld* CurrentWorld()
{
    IGameHost* pHost = IGameHost::Get();
    return pHost != nullptr ? pHost->GetCurrentWorld() : nullptr;
}

TCollisionSoup* CurrentCollisionSoup()
{
    IWorld* pWorld = CurrentWorld();
    return pWorld != nullptr ? pWorld->GetWorldCollisionSoup() : nullptr;
}

TActor* CurrentPlayPlane()
{
    IWorld* pWorld = CurrentWorld();
    return pWorld != nullptr ? pWorld->GetPlayPlane() : nullptr;
}

} // namespace

TPhysicalActor::~TPhysicalActor()
{
    TCollisionObject* pCollisionObject = m_pCollisionObject.GetLivePtr();
    if (pCollisionObject == nullptr)
        return;
    if (TCollisionSoup* pSoup = CurrentCollisionSoup())
        pSoup->RemoveObject(pCollisionObject);
    // The object dies after the actor: nothing may report to the actor any more.
    if (pCollisionObject->GetObserver() == this)
        pCollisionObject->SetObserver(nullptr);
    m_pCollisionObject.Reset();
    MarkAsGarbage(pCollisionObject);
}

void TPhysicalActor::Initialize(bool bPropertiesRead)
{
    TActor::Initialize(bPropertiesRead);
    RegisterCollisionObserver();
}

template <class TArchive>
void TPhysicalActor::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "CollisionObject", m_pCollisionObject);
    ExchangeNamedValue(pArchive, "Health", m_fHealth);
    ExchangeNamedValue(pArchive, "Impact", m_fImpact);
}

void TPhysicalActor::RegisterCollisionObserver()
{
    TCollisionObject* pCollisionObject = m_pCollisionObject.GetLivePtr();
    if (pCollisionObject == nullptr)
        return;
    pCollisionObject->SetObserver(this);
    // An actor read again over itself (a saved object loaded back) is initialised again: its
    // object is in the soup already and keeps its pairs.
    TCollisionSoup* pSoup = CurrentCollisionSoup();
    if (pSoup != nullptr && pCollisionObject->GetSoup() != pSoup)
        pSoup->AddObject(pCollisionObject);
}

void TPhysicalActor::SetCollisionObject(TCollisionObject* pCollisionObject) { m_pCollisionObject.Assign(pCollisionObject); }

void TPhysicalActor::UpdateSelf(float fFrameTime)
{
    TCollisionObject* pCollisionObject = m_pCollisionObject.GetLivePtr();
    if (pCollisionObject != nullptr && pCollisionObject->GetEnabled())
        if (const RwMatrix* pWorld = GetWorldTransform())
            pCollisionObject->SetupForSimulation(GetPrevWorldTransform(), *pWorld);
    TActor::UpdateSelf(fFrameTime);
}

void TPhysicalActor::OnCollision(TCollisionObject*) {}

void TPhysicalActor::OnLevelCollision(const TLevelCollisionInfo*) {}

TCollisionObject* TPhysicalActor::GetCollisionObject() { return m_pCollisionObject.GetLivePtr(); }

std::unique_ptr<TCollisionPair> TPhysicalActor::CreateCollisionPair(TCollisionObject* pOther)
{
    auto pPair = std::make_unique<TCollisionPair>(pOther, GetCollisionObject());
    pPair->bSwept1 = false;
    pPair->bSwept2 = false;
    return pPair;
}

void TPhysicalActor::RenderDebug()
{
    DrawCollisionOutline();
    TActor::RenderDebug();
}

void TPhysicalActor::DrawCollisionOutline()
{
    const auto* pSphere = Cast<TSphereCollisionObject>(GetCollisionObject());
    const RwMatrix* pWorld = pSphere != nullptr ? GetWorldTransform() : nullptr;
    if (pWorld != nullptr) {
        // The circle lies in the game plane, around the actor; without a game plane, in the
        // world's xy plane.
        TMatrix mPlane;
        if (TActor* pGamePlane = CurrentPlayPlane())
            if (const RwMatrix* pPlaneWorld = pGamePlane->GetWorldTransform())
                mPlane.Assign(*pPlaneWorld);
        mPlane.GetPos() = pWorld->pos;
        RwRenderStateSet(rwRENDERSTATEVERTEXALPHAENABLE, RwRenderStateSwitch(true));
        DrawDebugCircle({0.0f, 0.0f, 0.0f}, pSphere->GetRadius(), mPlane);
        RwRenderStateSet(rwRENDERSTATEVERTEXALPHAENABLE, RwRenderStateSwitch(false));
    }
}

void TPhysicalActor::DrawDebugCircle(const RwV3d& vCentre, float fRadius, const RwMatrix& matrix)
{
    RwIm3DVertex aVertices[CIRCLE_SEGMENTS + 1];
    for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
        const float fAngle = static_cast<float>(i) * CIRCLE_STEP;
        aVertices[i] = {{vCentre.x + std::cos(fAngle) * fRadius, vCentre.y + std::sin(fAngle) * fRadius, vCentre.z},
                        {0.0f, 0.0f, 0.0f},
                        CIRCLE_COLOR,
                        0.0f,
                        0.0f};
    }
    aVertices[CIRCLE_SEGMENTS] = aVertices[0];
    if (RwIm3DTransform(aVertices, CIRCLE_SEGMENTS + 1, &matrix, rwIM3D_VERTEXRGBA) == nullptr)
        return;
    RwIm3DRenderPrimitive(rwPRIMTYPEPOLYLINE);
    RwIm3DEnd();
}
