#pragma once
// The smallest world of the collision tests: sphere, box and triangle objects made through their
// factories, each with a recording observer that writes into one log, placed by the matrices
// their owners would pass.
#include "Game/SolidSupport/BoxCollisionObject.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "Game/SolidSupport/TriangleCollisionObject.h"
#include "RecordingObserver.h"
#include "TAV/Core/ObjectModelFixture.h"

#include <deque>
#include <string>

class CollisionFixture : public ObjectModelTest {
protected:
    using RecordingObserver = TestSupport::RecordingObserver;

    TSphereCollisionObject* Sphere(const std::string& sName, float fRadius)
    {
        auto* pSphere = Create<TSphereCollisionObject>();
        pSphere->SetRadius(fRadius);
        return Observed(sName, pSphere);
    }

    TBoxCollisionObject* Box(const std::string& sName, float fXSpan, float fYSpan, float fZSpan)
    {
        auto* pBox = Create<TBoxCollisionObject>();
        pBox->SetXSpan(fXSpan);
        pBox->SetYSpan(fYSpan);
        pBox->SetZSpan(fZSpan);
        return Observed(sName, pBox);
    }

    TTriangleCollisionObject* Triangle(const std::string& sName) { return Observed(sName, Create<TTriangleCollisionObject>()); }

    // Initialises the object and gives it a recording observer under the name.
    template <class T>
    T* Observed(const std::string& sName, T* pObject)
    {
        pObject->Initialize(false);
        m_Log.names[pObject] = sName;
        RecordingObserver& observer = m_Observers.emplace_back(sName, m_Log);
        observer.m_pObject = pObject;
        pObject->SetObserver(&observer);
        return pObject;
    }

    static RecordingObserver& ObserverOf(TCollisionObject* pObject)
    {
        return *static_cast<RecordingObserver*>(pObject->GetObserver());
    }

    // A pose: the rotation's axes with the position.
    static TMatrix Pose(const RwV3d& vPosition, const TMatrix& rotation = {})
    {
        TMatrix pose = rotation;
        pose.GetPos() = vPosition;
        return pose;
    }

    // The rotation by fDegrees about z: right turns from x towards y.
    static TMatrix TurnAboutZ(float fDegrees)
    {
        TMatrix rotation;
        const RwV3d axis{0.0f, 0.0f, 1.0f};
        RwMatrixRotate(&rotation, &axis, fDegrees, rwCOMBINEREPLACE);
        return rotation;
    }

    // Sets the object up as resting at the position for the coming test.
    static void Rest(TCollisionObject* pObject, const RwV3d& vPosition, const TMatrix& rotation = {})
    {
        const TMatrix pose = Pose(vPosition, rotation);
        pObject->SetupForSimulation(pose, pose);
    }

    static void Move(TCollisionObject* pObject, const RwV3d& vFrom, const RwV3d& vTo)
    {
        pObject->SetupForSimulation(Pose(vFrom), Pose(vTo));
    }

    // Whether the two objects, set up already, touch in one test of a pair that selects the
    // given shapes; the hits are delivered and the log emptied.
    bool Touch(TCollisionObject* pFirst, TCollisionObject* pSecond, bool bSwept1 = false, bool bSwept2 = false)
    {
        TCollisionPair pair(pFirst, pSecond);
        pair.bSwept1 = bSwept1;
        pair.bSwept2 = bSwept2;
        TCollisionObject::TestPair(pair);
        m_Log.aLines.clear();
        pFirst->DeliverHits();
        pSecond->DeliverHits();
        const bool bHit = !m_Log.aLines.empty();
        m_Log.aLines.clear();
        return bHit;
    }

    TestSupport::CollisionLog m_Log;
    std::deque<RecordingObserver> m_Observers;
};
