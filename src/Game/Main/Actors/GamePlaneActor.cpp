#include "Game/Main/Actors/GamePlaneActor.h"

#include "Game/Engine/Scene/AABB.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/SectionManager.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "Kits/RenderWare/RwIm3D.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Design/EventHandlerValue.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <cmath>
#include <iterator>

namespace {

const TMethodEntry s_aGamePlaneMethods[] = {
    MethodEntry("OnEndOfSectionScript", "MEndOfSectionScriptHandler", &TGamePlaneActor::OnEndOfSectionScript),
    {nullptr, nullptr, nullptr, nullptr},
};

// The nearest ray hit is kept from a little beyond the sphere on, but only a hit inside it pushes.
constexpr float RAY_FRACTION_START = 1.00001f;
// The spiral of the ray table: the step of its winding angle and the full turn, as single floats.
constexpr float SPIRAL_STEP = 3.6f;
constexpr float FULL_TURN = 6.2831855f;

// The zone display: the edge towards the last push-back in full white, the others in light blue,
// on a 0..255 scale; each frame a lit edge keeps this share of its colour.
constexpr TColor DOMINANT_EDGE_COLOR{255.0f, 255.0f, 255.0f, 255.0f};
constexpr TColor OTHER_EDGE_COLOR{180.0f, 180.0f, 255.0f, 255.0f};
constexpr float EDGE_FADE = 0.8f;

float SignOf(float fValue) { return fValue < 0.0f ? -1.0f : 1.0f; }

uint32_t PackColor(const TColor& color)
{
    auto channel = [](float fValue) { return static_cast<uint32_t>(static_cast<int32_t>(fValue)) & 0xFFu; };
    return channel(color.alpha) << 24 | channel(color.red) << 16 | channel(color.green) << 8 | channel(color.blue);
}

// Of the rays from vOrigin, the one that meets one of the part's polygons in the box first; NULL
// when none meets one within its length. A larger polygon is tested as the triangle of its first
// three corners; one with fewer corners has no triangle to test.
const RwV3d* FindNearestHit(const TOctreePart& part, const TAABB& aabb, const TVector3& vOrigin,
                            const std::vector<RwV3d>& rays, TPolygonList& polygons)
{
    polygons.clear();
    part.CollectPolygons(aabb, polygons, 0);
    float fBest = RAY_FRACTION_START;
    const RwV3d* pHitDirection = nullptr;
    for (const TPolygon* pPolygon : polygons) {
        const int32_t cnt = pPolygon->GetNumVertices();
        TAV_ASSERT_MSG(cnt == 3, "Polygons with more than 3 vertices in collision test");
        if (cnt < 3)
            continue;
        const RwV3d* pVertices = pPolygon->GetVertices();
        for (const RwV3d& vRay : rays) {
            const TVector3 vEnd = vOrigin + static_cast<const TVector3&>(vRay);
            const float t = IntersectSegmentTriangle(pVertices[0], pVertices[1], pVertices[2], vOrigin, vEnd);
            // Strict on both sides: of equal fractions the first found wins.
            if (0.0f < t && t < fBest) {
                fBest = t;
                pHitDirection = &vRay;
            }
        }
    }
    return fBest < 1.0f ? pHitDirection : nullptr;
}

// The marker's local position pushed by the whole ray of the hit, against its direction, in the
// flow frame's plane.
TVector3 PushedAway(const TFlowMarker& marker, const RwV3d& vHitRay, float fRadius)
{
    const TMatrix& flow = marker.GetFlowMatrix();
    const TVector3& vDirection = static_cast<const TVector3&>(vHitRay);
    TVector3 vPushed{-fRadius * RwV3dDotProduct(&vDirection, &flow.right),
                     -fRadius * RwV3dDotProduct(&vDirection, &flow.up), 0.0f};
    vPushed += marker.GetLocalPosition();
    vPushed.z = 0.0f;
    return vPushed;
}

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TGamePlaneActor, TActor, FACTORY_PRIORITY_ACTOR, 1, s_aGamePlaneMethods, nullptr);
TAV_IMPLEMENT_FIELDS(TGamePlaneActor, TActor);

TAV_PROPERTIES(TGamePlaneActor) {
    TAV_LIST_PROPERTY(POINTER, "FighterList", GetFighterList);
    TAV_REQUIRED_PROPERTY(POINTER, "SectionManager", GetSectionManager);
    TAV_REQUIRED_PROPERTY(POINTER, "FlowMarker", GetFlowMarker);
    TAV_PROPERTY(REAL, "CameraZoneWidth", GetCameraZoneWidth);
    TAV_PROPERTY(REAL, "CameraZoneHeight", GetCameraZoneHeight);
    TAV_PROPERTY(REAL, "PanScale", GetPanScale);
    TAV_PROPERTY(REAL, "PanAcceleration", GetPanAcceleration);
    TAV_PROPERTY(REAL, "PanDeacceleration", GetPanDeacceleration);
    TAV_PROPERTY(REAL, "PanMaxVelocity", GetPanMaxVelocity);
    TAV_PROPERTY(REAL, "PanStartVelocity", GetPanStartVelocity);
    TAV_PROPERTY(REAL, "PanMax", GetPanMax);
    TAV_PROPERTY(REAL, "PanStart", GetPanStart);
    TAV_REQUIRED_PROPERTY(POINTER, "GameLevel", GetGameLevel);
    TAV_RANGED_PROPERTY(REAL, "CollisionSphereRadius", AtLeast(0), GetCollisionSphereRadius);
    TAV_PROPERTY(BOOLEAN, "FrameByFrame", GetFrameByFrame, SetFrameByFrame);
}

TGamePlaneActor::TGamePlaneActor() : m_OnEndOfSectionScript(this, s_aGamePlaneMethods[0].m_pMethod) {}

TGamePlaneActor::~TGamePlaneActor() = default;

template <class TArchive>
void TGamePlaneActor::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "FighterList", "Item", m_FighterList);
    ExchangeNamedValue(pArchive, "SectionManager", m_pSectionManager);
    ExchangeNamedValue(pArchive, "FlowMarker", m_pFlowMarker);
    ExchangeNamedValue(pArchive, "CameraZoneWidth", m_fCameraZoneWidth);
    ExchangeNamedValue(pArchive, "CameraZoneHeight", m_fCameraZoneHeight);
    ExchangeNamedValue(pArchive, "PanScale", m_fPanScale);
    ExchangeNamedValue(pArchive, "PanAcceleration", m_fPanAcceleration);
    ExchangeNamedValue(pArchive, "PanDeacceleration", m_fPanDeacceleration);
    ExchangeNamedValue(pArchive, "PanMaxVelocity", m_fPanMaxVelocity);
    ExchangeNamedValue(pArchive, "PanStartVelocity", m_fPanStartVelocity);
    ExchangeNamedValue(pArchive, "PanMax", m_fPanMax);
    ExchangeNamedValue(pArchive, "PanStart", m_fPanStart);
    ExchangeNamedValue(pArchive, "GameLevel", m_pGameLevel);
    ExchangeNamedValue(pArchive, "CollisionSphereRadius", m_fCollisionSphereRadius);
    ExchangeNamedValue(pArchive, "FrameByFrame", m_bFrameByFrame);
    ExchangeNamedValue(pArchive, "OnEndOfSectionScript", m_OnEndOfSectionScript);
}

void TGamePlaneActor::SetSectionManager(TSectionManager* pSectionManager) { m_pSectionManager.Assign(pSectionManager); }

void TGamePlaneActor::SetFlowMarker(TFlowMarker* pFlowMarker) { m_pFlowMarker.Assign(pFlowMarker); }

void TGamePlaneActor::SetGameLevel(TGameLevel* pGameLevel) { m_pGameLevel.Assign(pGameLevel); }

TSceneNode* TGamePlaneActor::GetSceneNode() const { return Cast<TSceneNode>(GetSceneElement()); }

bool TGamePlaneActor::IsActive(const TFighterActor* pFighter) { return pFighter != nullptr && pFighter->GetIsEnabled(); }

void TGamePlaneActor::Initialize(bool bPropertiesRead)
{
    TActor::Initialize(bPropertiesRead);
    m_bReadFromPackage = bPropertiesRead;
    // A package's plane without fighters is named at its line by its check.
    if (!bPropertiesRead)
        TAV_ASSERT(m_FighterList.size() > 0);

    m_pFirstFighter.Assign(m_FighterList.empty() ? nullptr : m_FighterList[0]);
    // Three or more entries carry the first fighter alone.
    m_pSecondFighter.Assign(m_FighterList.size() == 2 ? m_FighterList[1] : nullptr);

    if (TSectionManager* pSectionManager = GetSectionManager())
        if (TSectionScript* pSectionScript = pSectionManager->GetSectionScript())
            m_OnEndOfSectionScript.FindOrSubscribe(&pSectionScript->m_EndOfSectionScriptEvent);

    BuildCollisionSphere(m_fCollisionSphereRadius);

    m_TopEdgeColor = m_BottomEdgeColor = m_LeftEdgeColor = m_RightEdgeColor = TColor{0.0f, 0.0f, 0.0f, 0.0f};
}

void TGamePlaneActor::Check(IErrorReporter* pReporter)
{
    TActor::Check(pReporter);
    TPropertyCheck check(pReporter, this);
    check.That("FighterList", !m_FighterList.empty(), "lists no fighter: nobody plays");
    // Only its parent's update moves the plane along the flow: without one no wave ever starts.
    check.IsSet("ParentActivity", GetParentActivity());
}

void TGamePlaneActor::BuildCollisionSphere(float fRadius)
{
    m_CollisionSphere.clear();
    m_CollisionSphere.reserve(COLLISION_RAY_COUNT);
    constexpr float fLast = static_cast<float>(COLLISION_RAY_COUNT - 1);
    float fPhi = 0.0f;
    for (int i = 0; i < COLLISION_RAY_COUNT; ++i) {
        // The spiral angle phi stands where the polar angle would, theta where the azimuth would:
        // every point still lies at the radius.
        const float fZ = 2.0f * static_cast<float>(i) / fLast - 1.0f;
        const float fTheta = std::acos(fZ);
        if (i == 0 || i == COLLISION_RAY_COUNT - 1)
            fPhi = 0.0f;
        else
            fPhi = std::fmod(fPhi + SPIRAL_STEP / std::sqrt(fLast * (1.0f - fZ * fZ)), FULL_TURN);
        m_CollisionSphere.push_back({fRadius * std::sin(fPhi) * std::cos(fTheta),
                                     fRadius * std::sin(fPhi) * std::sin(fTheta), fRadius * std::cos(fPhi)});
    }
}

void TGamePlaneActor::Start()
{
    // A link that is not set (the package's load named it) or that died leaves the plane where it is.
    TFlowMarker* pFlowMarker = GetFlowMarker();
    TSectionManager* pSectionManager = GetSectionManager();
    if (pFlowMarker == nullptr || pSectionManager == nullptr)
        return;
    if (TSectionScript* pSectionScript = pSectionManager->GetSectionScript())
        pSectionScript->m_BeginOfSectionScriptEvent.Fire(pFlowMarker);
    // A script without its start section (its load named it) leaves the marker off the flow.
    m_bOnFlow = pFlowMarker->GetActiveSection() != nullptr;

    const RwMatrix* pLocal = GetLocalTransform();
    if (pLocal == nullptr)
        return;
    TMatrix placed;
    placed.Assign(*pLocal);
    placed.GetPos() = pFlowMarker->GetWorldPosition();
    SetLocalTransform(&placed);
}

void TGamePlaneActor::BeginFrame(float fFrameTime)
{
    if (TFlowMarker* pFlowMarker = GetFlowMarker())
        pFlowMarker->BeginFrame(fFrameTime);
    for (TFighterActor* pFighter : {GetFirstFighter(), GetSecondFighter()})
        if (IsActive(pFighter))
            pFighter->BeginFrame(fFrameTime);
    TActor::BeginFrame(fFrameTime);
}

void TGamePlaneActor::EndFrame(float fFrameTime)
{
    if (TFlowMarker* pFlowMarker = GetFlowMarker())
        pFlowMarker->EndFrame(fFrameTime);
    for (TFighterActor* pFighter : {GetFirstFighter(), GetSecondFighter()})
        if (IsActive(pFighter))
            pFighter->EndFrame(fFrameTime);
    TActor::EndFrame(fFrameTime);
}

void TGamePlaneActor::UpdateSelf(float fFrameTime)
{
    // Without a marker the plane has nothing to ride (Initialize reported it). A plane its package
    // built that never came onto its flow (its level, section manager or script's start section
    // unset, each named at load) stands where it is.
    TFlowMarker* pFlowMarker = GetFlowMarker();
    if (pFlowMarker == nullptr || (m_bReadFromPackage && !m_bOnFlow))
        return;
    pFlowMarker->Advance(fFrameTime);
    pFlowMarker->Update(fFrameTime);

    m_LastCollisionPosition = TVector3{0.0f, 0.0f, 0.0f};
    m_bCollided = 0;
    // The marker may have been thrown out of the flow (a section without a state): then it has no
    // frames to give and the plane stays where it is.
    if (pFlowMarker->UpdateFlowMatrix() == nullptr) {
        TActor::UpdateSelf(fFrameTime);
        return;
    }
    CollideWithScenery();
    pFlowMarker->UpdateFlowMatrix();

    for (TFighterActor* pFighter : {GetFirstFighter(), GetSecondFighter()})
        if (IsActive(pFighter))
            pFighter->Update(fFrameTime);

    UpdateCameraZone(fFrameTime);
    pFlowMarker->UpdateFlowMatrix();

    const TVector3 vEye = pFlowMarker->GetWorldPosition();
    if (const RwMatrix* pView = pFlowMarker->UpdateViewMatrix(&vEye)) {
        m_ViewMatrix.Assign(*pView);
        SetLocalTransform(&m_ViewMatrix);
        if (const RwMatrix* pWorld = GetWorldTransform())
            m_WorldTransformInverse.Invert(*pWorld);
    }

    for (TFighterActor* pFighter : {GetFirstFighter(), GetSecondFighter()})
        if (IsActive(pFighter))
            pFighter->SetupCollisionForSimulation();

    TActor::UpdateSelf(fFrameTime);
}

void TGamePlaneActor::CollideWithScenery()
{
    TGameLevel* pGameLevel = GetGameLevel();
    // A level its package left unset was named at load: the plane meets no scenery.
    if (pGameLevel == nullptr && m_bReadFromPackage)
        return;
    const std::vector<TOctreePart>* pParts = pGameLevel != nullptr ? &pGameLevel->GetParts() : nullptr;
    if (!TAV_ASSERT_MSG(pParts != NULL, "The level does not contain any parts, can't collision-test it."))
        return;
    if (pParts->empty())
        return;

    // The marker's world position stays put while the parts push its local position.
    TFlowMarker* pFlowMarker = GetFlowMarker();
    if (!TAV_ASSERT(pFlowMarker != NULL))
        return;
    const float fRadius = m_fCollisionSphereRadius;
    const TVector3 vCentre = pFlowMarker->GetWorldPosition();
    const TVector3 vReach{fRadius, fRadius, fRadius};
    const TVector3 vMin = vCentre - vReach;
    const TVector3 vMax = vCentre + vReach;
    const TAABB aabb(vMin, vMax);
    if (!TAV_ASSERT(aabb.IsOK()))
        return;
    const TVector3 vOrigin = (vMin + vMax) * 0.5f;

    TPolygonList polygons;
    for (const TOctreePart& part : *pParts) {
        const RwV3d* pHitRay = FindNearestHit(part, aabb, vOrigin, m_CollisionSphere, polygons);
        if (pHitRay == nullptr)
            continue;
        const TVector3 vPushed = PushedAway(*pFlowMarker, *pHitRay, fRadius);
        m_LastCollisionPosition = vPushed;
        pFlowMarker->SetLocalPosition(vPushed);
        m_bCollided = 1;
    }
}

void TGamePlaneActor::ClampIntoCameraZone(TFighterActor* pFighter, uint32_t nFlag)
{
    const RwMatrix* pLocal = pFighter->GetLocalTransform();
    if (pLocal == nullptr)
        return;
    TMatrix clamped;
    clamped.Assign(*pLocal);
    // Both tests look at where the fighter was before either clamp; an edge is pressed only
    // beyond it.
    const float x = clamped.pos.x;
    const float y = clamped.pos.y;
    if (std::fabs(y) > m_fCameraZoneHeight) {
        m_nCameraZoneFlags |= nFlag;
        m_PanDirection.y += (std::fabs(y) - m_fCameraZoneHeight) * SignOf(y);
        clamped.pos.y = SignOf(y) * m_fCameraZoneHeight;
        pFighter->SetLocalTransform(&clamped);
    }
    if (std::fabs(x) > m_fCameraZoneWidth) {
        m_nCameraZoneFlags |= nFlag;
        m_PanDirection.x += (std::fabs(x) - m_fCameraZoneWidth) * SignOf(x);
        clamped.pos.x = SignOf(x) * m_fCameraZoneWidth;
        pFighter->SetLocalTransform(&clamped);
    }
}

void TGamePlaneActor::UpdateCameraZone(float fFrameTime)
{
    m_nCameraZoneFlags = 0;
    m_PanDirection = TVector3{0.0f, 0.0f, 0.0f};
    if (TFighterActor* pFirst = GetFirstFighter(); IsActive(pFirst))
        ClampIntoCameraZone(pFirst, 1);
    if (TFighterActor* pSecond = GetSecondFighter(); IsActive(pSecond))
        ClampIntoCameraZone(pSecond, 2);

    // No edge pressed: the pan snaps back to its start, with no slowing down.
    if (m_nCameraZoneFlags == 0) {
        m_fPanVelocity = m_fPanStartVelocity;
        m_fPan = m_fPanStart;
        return;
    }
    m_fPanVelocity = std::fmin(m_fPanVelocity + fFrameTime * m_fPanAcceleration, m_fPanMaxVelocity);
    m_fPan = std::fmin(m_fPan + fFrameTime * m_fPanVelocity, m_fPanMax);

    // The view frame of the last placement turns the excess; the pan amount, not the frame time,
    // scales it.
    TFlowMarker* pFlowMarker = GetFlowMarker();
    if (!TAV_ASSERT(pFlowMarker != NULL))
        return;
    m_PanDirection = pFlowMarker->GetViewMatrixInverse().TransformVector(m_PanDirection);
    m_PanDirection *= m_fPanScale * m_fPan;
    m_PanDirection += pFlowMarker->GetLocalPosition();
    m_PanDirection.z = 0.0f;
    pFlowMarker->SetLocalPosition(m_PanDirection);
}

void TGamePlaneActor::Render()
{
    // Disabled fighters are asked too: they keep their bodies hidden themselves.
    if (TFighterActor* pFirst = GetFirstFighter())
        pFirst->Render();
    if (TFighterActor* pSecond = GetSecondFighter())
        pSecond->Render();
}

void TGamePlaneActor::RenderDebug()
{
    if (TFlowMarker* pFlowMarker = GetFlowMarker())
        pFlowMarker->DrawDebug();
    for (TFighterActor* pFighter : {GetFirstFighter(), GetSecondFighter()})
        if (IsActive(pFighter))
            pFighter->DrawCollisionCircle();
    if (m_bCollided == 1)
        DebugPrint("\nCollision of Plane with Scenery ( %f, %f )\n", static_cast<double>(m_LastCollisionPosition.x),
                   static_cast<double>(m_LastCollisionPosition.y));
    DrawCameraZone();
    TActor::RenderDebug();
}

void TGamePlaneActor::DrawCameraZone()
{
    const float w = m_fCameraZoneWidth;
    const float h = m_fCameraZoneHeight;
    const float x = m_LastCollisionPosition.x;
    const float y = m_LastCollisionPosition.y;
    // The edges on the axis of the larger push light up brightest.
    const bool bXDominates = std::fabs(x) > std::fabs(y);
    const TColor& xEdgeColor = bXDominates ? DOMINANT_EDGE_COLOR : OTHER_EDGE_COLOR;
    const TColor& yEdgeColor = bXDominates ? OTHER_EDGE_COLOR : DOMINANT_EDGE_COLOR;
    if (y > 0.0f)
        m_BottomEdgeColor = yEdgeColor;
    if (y < 0.0f)
        m_TopEdgeColor = yEdgeColor;
    if (x < 0.0f)
        m_RightEdgeColor = xEdgeColor;
    if (x > 0.0f)
        m_LeftEdgeColor = xEdgeColor;

    struct TEdge {
        RwV3d aCorners[3];
        TColor* pColor;
    };
    const TEdge aEdges[] = {
        {{{-w, -h, 0.0f}, {0.0f, 0.0f, 0.0f}, {w, -h, 0.0f}}, &m_BottomEdgeColor},
        {{{-w, h, 0.0f}, {w, h, 0.0f}, {0.0f, 0.0f, 0.0f}}, &m_TopEdgeColor},
        {{{w, h, 0.0f}, {w, -h, 0.0f}, {0.0f, 0.0f, 0.0f}}, &m_RightEdgeColor},
        {{{-w, h, 0.0f}, {0.0f, 0.0f, 0.0f}, {-w, -h, 0.0f}}, &m_LeftEdgeColor},
    };
    // The kit keeps one batch open at a time: the four triangles go as one list.
    RwIm3DVertex aVertices[3 * std::size(aEdges)];
    for (size_t i = 0; i < std::size(aEdges); ++i)
        for (size_t j = 0; j < 3; ++j)
            aVertices[3 * i + j] = {aEdges[i].aCorners[j], {0.0f, 0.0f, 0.0f}, PackColor(*aEdges[i].pColor), 0.0f, 0.0f};

    const RwMatrix* pWorld = GetWorldTransform();
    RwRenderStateSet(rwRENDERSTATEVERTEXALPHAENABLE, RwRenderStateSwitch(true));
    if (pWorld != nullptr && RwIm3DTransform(aVertices, std::size(aVertices), pWorld, rwIM3D_VERTEXRGBA) != nullptr) {
        RwIm3DRenderPrimitive(rwPRIMTYPETRILIST);
        RwIm3DEnd();
    }
    RwRenderStateSet(rwRENDERSTATEVERTEXALPHAENABLE, RwRenderStateSwitch(false));

    for (const TEdge& edge : aEdges) {
        edge.pColor->red *= EDGE_FADE;
        edge.pColor->green *= EDGE_FADE;
        edge.pColor->blue *= EDGE_FADE;
        edge.pColor->alpha *= EDGE_FADE;
    }
}

void TGamePlaneActor::OnEndOfSectionScript(TFlowMarker* pFlowMarker)
{
    if (pFlowMarker != GetFlowMarker())
        return;
    for (TFighterActor* pFighter : {GetFirstFighter(), GetSecondFighter()})
        if (IsActive(pFighter))
            pFighter->OnEndOfSectionScript();
}
