#include "Game/SolidSupport/CollisionObject.h"

#include "Game/SolidSupport/CollisionObserver.h"
#include "Game/SolidSupport/CollisionPair.h"
#include "Game/SolidSupport/CollisionSoup.h"
#include "Kits/Solid/Intersect.h"
#include "Kits/Solid/Support.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>

TAV_IMPLEMENT_CLASS(TCollisionObject, TInstance, FACTORY_PRIORITY_CONTROLLER, 0);
TAV_IMPLEMENT_FIELDS(TCollisionObject, TInstance);

TAV_PROPERTIES(TCollisionObject) {
    TAV_PROPERTY(BOOLEAN, "Enabled", GetEnabled, SetEnabled);
    TAV_PROPERTY(VECTOR, "LocalPosition", GetLocalPosition);
    TAV_PROPERTY(VECTOR, "LocalRight", GetLocalRight);
    TAV_PROPERTY(VECTOR, "LocalUp", GetLocalUp);
    TAV_PROPERTY(VECTOR, "LocalAt", GetLocalAt);
    TAV_PROPERTY(BOOLEAN, "IsSetupForSimulation", GetIsSetupForSimulation, SetIsSetupForSimulation);
}

namespace {

DT_Vector3 ToSolid(const RwV3d& v) { return {v.x, v.y, v.z}; }

} // namespace

template <class TArchive>
void TCollisionObject::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Enabled", m_bEnabled);
    ExchangeNamedValue(pArchive, "LocalPosition", m_vLocalPosition);
    ExchangeNamedValue(pArchive, "LocalRight", m_vLocalRight);
    ExchangeNamedValue(pArchive, "LocalUp", m_vLocalUp);
    ExchangeNamedValue(pArchive, "LocalAt", m_vLocalAt);
}

TCollisionObject::~TCollisionObject()
{
    if (m_pSoup != nullptr)
        m_pSoup->RemoveObject(this);
}

void TCollisionObject::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    CreateShape();
}

void TCollisionObject::CreateShape()
{
    m_mLocalOffset.GetRight() = m_vLocalRight;
    m_mLocalOffset.GetUp() = m_vLocalUp;
    m_mLocalOffset.GetAt() = m_vLocalAt;
    m_mLocalOffset.GetPos() = m_vLocalPosition;
    RwMatrixUpdate(&m_mLocalOffset);
    // An object initialised again gets a new shape: the frame's shapes refer to the old one.
    DropSimulationShapes();
    m_pShape = CreateSolidShape();
    TAV_ASSERT_MSG(m_pShape != NULL, "failed to create a DT_Convex");
}

std::unique_ptr<TCollisionPair> TCollisionObject::CreateCollisionPair(TCollisionObject* pOther)
{
    return std::make_unique<TCollisionPair>(pOther, this);
}

void TCollisionObject::SetupForSimulation(const RwMatrix& mPrevious, const RwMatrix& mCurrent)
{
    TAV_ASSERT(m_bEnabled);
    // The offset lies in the owner's frame: it applies first, then the owner's transform.
    m_mPreviousWorldTransform.Multiply(m_mLocalOffset, mPrevious);
    m_mCurrentWorldTransform.Multiply(m_mLocalOffset, mCurrent);
    // The level's segment test, which runs before the soup's update, reads these.
    m_p3PreviousPosition = ToSolid(m_mPreviousWorldTransform.GetPos());
    m_p3CurrentPosition = ToSolid(m_mCurrentWorldTransform.GetPos());
    DropSimulationShapes();
    m_bIsSetupForSimulation = true;
}

void TCollisionObject::DropSimulationShapes()
{
    m_pSweptShape.reset();
    m_pSegmentShape.reset();
    m_pTransformedShape.reset();
}

bool TCollisionObject::BuildSimulationShapes()
{
    if (m_pSweptShape != nullptr)
        return true;
    if (m_pShape == nullptr)
        return false;
    // The axes of the current transform are the columns of the basis, so the shape turns by the
    // object's rotation, as it is drawn.
    m_CurrentPose.basis = DT_MatrixFromColumns(ToSolid(m_mCurrentWorldTransform.GetRight()),
                                               ToSolid(m_mCurrentWorldTransform.GetUp()),
                                               ToSolid(m_mCurrentWorldTransform.GetAt()));
    m_CurrentPose.origin = m_p3CurrentPosition;
    m_pTransformedShape = DT_NewTransformWrapper(*m_pShape, m_CurrentPose);
    const DT_Vector3 p3Difference{m_p3PreviousPosition.x - m_p3CurrentPosition.x,
                                  m_p3PreviousPosition.y - m_p3CurrentPosition.y,
                                  m_p3PreviousPosition.z - m_p3CurrentPosition.z};
    m_pSegmentShape = DT_NewLineSegment(p3Difference, DT_Point3{});
    m_pSweptShape = DT_NewMinkowskiSum(*m_pTransformedShape, *m_pSegmentShape);
    return true;
}

void TCollisionObject::StoreLevelCollision(const TLevelCollisionInfo& info)
{
    m_LevelCollisionInfo = info;
    m_bLevelHitPending = true;
}

void TCollisionObject::TestPair(TCollisionPair& pair)
{
    TCollisionObject* pObject1 = pair.pObject1;
    TCollisionObject* pObject2 = pair.pObject2;
    TAV_ASSERT(pObject1->GetEnabled() && pObject2->GetEnabled());
    if (!pObject1->BuildSimulationShapes() || !pObject2->BuildSimulationShapes())
        return;
    const DT_Convex& shapeA = pair.bSwept1 ? *pObject1->m_pSweptShape : *pObject1->m_pTransformedShape;
    const DT_Convex& shapeB = pair.bSwept2 ? *pObject2->m_pSweptShape : *pObject2->m_pTransformedShape;
    // The shapes are in world space already.
    const DT_Transform identity;
    if (DT_Intersect(identity, shapeA, MARGIN, identity, shapeB, MARGIN, pair.vSeparation)) {
        pObject1->m_HitList.push_back(pObject2);
        pObject2->m_HitList.push_back(pObject1);
    }
}

bool TCollisionObject::GetFrameBounds(TCollisionBounds& bounds)
{
    if (!BuildSimulationShapes())
        return false;
    // Well beyond the margin and the test's own uncertainty of a millionth near touching.
    constexpr double PADDING = MARGIN + 0.001;
    for (int nAxis = 0; nAxis < 3; ++nAxis) {
        ccd_vec3_t dir{{0.0, 0.0, 0.0}};
        ccd_vec3_t point;
        dir.v[nAxis] = 1.0;
        DT_SupportPoint(*m_pSweptShape, dir, point);
        bounds.aMax[nAxis] = point.v[nAxis] + PADDING;
        dir.v[nAxis] = -1.0;
        DT_SupportPoint(*m_pSweptShape, dir, point);
        bounds.aMin[nAxis] = point.v[nAxis] - PADDING;
    }
    return true;
}

void TCollisionObject::DeliverHits()
{
    if (!TAV_ASSERT(m_bEnabled))
        return;
    ICollisionObserver* pObserver = m_pObserver;
    if (TAV_ASSERT(m_pObserver != NULL)) {
        if (m_bLevelHitPending) {
            // Cleared first: a level hit that the handler stores waits for the next delivery.
            m_bLevelHitPending = false;
            pObserver->OnLevelCollision(&m_LevelCollisionInfo);
        }
        // A handler may remove objects from the soup, which takes them out of this list.
        for (size_t i = 0; i < m_HitList.size(); ++i) {
            if (m_HitList[i] != nullptr)
                pObserver->OnCollision(m_HitList[i]);
        }
    }
    m_HitList.clear();
    m_bIsSetupForSimulation = false;
}

void TCollisionObject::ForgetHit(TCollisionObject* pOther)
{
    // Emptied rather than erased: the list may be being delivered.
    std::replace(m_HitList.begin(), m_HitList.end(), pOther, static_cast<TCollisionObject*>(nullptr));
}
