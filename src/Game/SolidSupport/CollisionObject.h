#pragma once
// TCollisionObject: the convex volume by which a game object (an actor, a finder of targets for
// the player's fire) takes part in collisions. Each frame its owner tells it where it was and
// where it is now (SetupForSimulation); the collision soup then tests it against the objects it
// is paired with, on its shape where it is now or on that shape swept along the frame's
// movement, and hands what it touched to its observer. A disabled object is neither tested nor
// delivered. The concrete classes give the shape: a sphere, a box or a triangle.
//
// The local offset (LocalPosition, LocalRight, LocalUp, LocalAt) places the shape in its owner's
// frame; it is taken once, at initialisation. Shapes closer than twice the margin touch.
#include "Game/SolidSupport/CollisionBounds.h"
#include "Game/SolidSupport/LevelCollisionInfo.h"
#include "Kits/Solid/Shapes.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/Matrix.h"
#include "TAV/Core/Vector3.h"

#include <memory>
#include <vector>

class ICollisionObserver;
class TCollisionSoup;
struct TCollisionPair;

class TCollisionObject : public TInstance {
    TAV_DECLARE_CLASS(TCollisionObject);
    TAV_DECLARE_FIELDS();

public:
    // Every object's margin in the intersection test.
    static constexpr float MARGIN = 0.0001f;

    // An object registered with a soup leaves it as it dies: the objects of a package that is
    // replaced may die before the owners that would take them out.
    ~TCollisionObject() override;

    bool GetEnabled() const { return m_bEnabled; }
    // Only the flag changes: shapes, pairs and recorded hits stay.
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }

    // The local offset is built from these at initialisation; set later, they change nothing.
    const TVector3& GetLocalPosition() const { return m_vLocalPosition; }
    const TVector3& GetLocalRight() const { return m_vLocalRight; }
    const TVector3& GetLocalUp() const { return m_vLocalUp; }
    const TVector3& GetLocalAt() const { return m_vLocalAt; }
    void SetLocalPosition(const RwV3d& v) { m_vLocalPosition = v; }
    void SetLocalRight(const RwV3d& v) { m_vLocalRight = v; }
    void SetLocalUp(const RwV3d& v) { m_vLocalUp = v; }
    void SetLocalAt(const RwV3d& v) { m_vLocalAt = v; }

    // Set by SetupForSimulation, cleared when the soup delivers the object's hits.
    bool GetIsSetupForSimulation() const { return m_bIsSetupForSimulation; }
    void SetIsSetupForSimulation(bool bSetup) { m_bIsSetupForSimulation = bSetup; }

    // The owner sets the observer before it registers the object with the soup.
    ICollisionObserver* GetObserver() const { return m_pObserver; }
    // The soup the object is registered with, or NULL.
    const TCollisionSoup* GetSoup() const { return m_pSoup; }
    void SetObserver(ICollisionObserver* pObserver) { m_pObserver = pObserver; }

    // Builds the local offset and the object's shape.
    void Initialize(bool bPropertiesRead) override;

    // The record of a pair of this object with pOther that tests both swept shapes.
    virtual std::unique_ptr<TCollisionPair> CreateCollisionPair(TCollisionObject* pOther);

    // Prepares the object for the coming soup update: where its owner was at the frame's begin
    // and where it is now, both in world space. Only for an enabled object.
    void SetupForSimulation(const RwMatrix& mPrevious, const RwMatrix& mCurrent);
    // The positions of the frame that SetupForSimulation began (the level casts the segment
    // between them before the soup's update).
    const DT_Point3& GetPreviousPosition() const { return m_p3PreviousPosition; }
    const DT_Point3& GetCurrentPosition() const { return m_p3CurrentPosition; }
    const TMatrix& GetPreviousWorldTransform() const { return m_mPreviousWorldTransform; }
    const TMatrix& GetCurrentWorldTransform() const { return m_mCurrentWorldTransform; }

    // Keeps a copy of the level hit for the next delivery; a second store replaces the first.
    void StoreLevelCollision(const TLevelCollisionInfo& info);

    // The soup's operations. TestPair tests one pair and, when its objects touch, records each
    // in the other's hits. DeliverHits hands the observer the pending level hit, then the
    // recorded hits in order, and ends the object's frame.
    static void TestPair(TCollisionPair& pair);
    // The box around all that a pair can test of the object this frame (the swept shape holds the
    // shape where the object is now), grown by more than the margin, so that objects whose boxes
    // do not meet cannot touch; false when the object has no shape.
    bool GetFrameBounds(TCollisionBounds& bounds);
    void DeliverHits();
    // A removed object is no longer a hit of any other object, nor has hits of its own.
    void ForgetHit(TCollisionObject* pOther);
    void ForgetHits() { m_HitList.clear(); }

protected:
    TCollisionObject() = default;

    // The shape in the object's local frame, or NULL when its sizes make none.
    virtual DT_ShapePtr CreateSolidShape() = 0;

private:
    // The soup keeps m_pSoup: the one the object is registered with, or NULL.
    friend class TCollisionSoup;

    void CreateShape();
    // The shapes of the frame, built once at the first test that needs them; false when the
    // object has no shape to build them from.
    bool BuildSimulationShapes();
    void DropSimulationShapes();

    bool m_bEnabled = true;
    TVector3 m_vLocalPosition{0.0f, 0.0f, 0.0f};
    TVector3 m_vLocalRight{1.0f, 0.0f, 0.0f};
    TVector3 m_vLocalUp{0.0f, 1.0f, 0.0f};
    TVector3 m_vLocalAt{0.0f, 0.0f, 1.0f};
    bool m_bIsSetupForSimulation = false;
    DT_ShapePtr m_pShape;
    ICollisionObserver* m_pObserver = nullptr;
    TLevelCollisionInfo m_LevelCollisionInfo;
    TMatrix m_mPreviousWorldTransform;
    TMatrix m_mCurrentWorldTransform;
    DT_Point3 m_p3PreviousPosition;
    DT_Point3 m_p3CurrentPosition;
    // The frame's shapes: the shape at the current pose, the frame's movement, and their sum.
    DT_ShapePtr m_pSegmentShape;
    DT_ShapePtr m_pSweptShape;
    DT_ShapePtr m_pTransformedShape;
    DT_Transform m_CurrentPose;
    TMatrix m_mLocalOffset;
    // The objects touched in the current soup update, in test order; NULL where one was removed.
    std::vector<TCollisionObject*> m_HitList;
    bool m_bLevelHitPending = false;
    TCollisionSoup* m_pSoup = nullptr;
};
