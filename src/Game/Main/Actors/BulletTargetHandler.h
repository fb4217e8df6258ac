#pragma once
// TBulletTargetHandler: aims and fires a fighter's primary weapon. There is one per fighter,
// linked by the package. When the shooting behaviour passes on a fire request with the aim
// stick's direction, the handler lays a thin aiming triangle into the world: from the game camera
// through the fighter as the screen shows it and through an aim point WildVectorDistance pixels
// from the fighter along the aim, reaching 10 units deeper than the fighter. The frame's
// collision pass reports the enemies touching it, and the handler keeps the one nearest to the
// fighter within the game plane (of equally near ones, the first reported).
//
// At the next frame's update it spawns one homing bullet at that enemy, or without one along the
// aim, through the bullet category that the fighter's mutation picks: the full organic or full
// mechanic category when one side has level 3 or more and the other none, the organic hybrid when
// the fighter leans organic, and the mechanic hybrid otherwise (also unmutated, and for equal
// levels). A chosen enemy that dies before the shot leaves the bullet without a target.
#include "Game/SolidSupport/CollisionObserver.h"
#include "Game/SolidSupport/CollisionPair.h"
#include "Game/SolidSupport/TriangleCollisionObject.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/Matrix.h"
#include "TAV/Core/OwnedPtr.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Vector2.h"
#include "TAV/Core/Vector3.h"

#include <cstdint>

class TActor;
class TBulletCategory;
class TEnemyActor;
class TFighterActor;
class TSceneCamera;

class TBulletTargetHandler : public TInstance, public ICollisionObserver {
    TAV_DECLARE_CLASS(TBulletTargetHandler);
    // "Fighter", "NearestEnemy", "WildVectorDistance", "FullMechanicBulletCategory",
    // "MechanicHybridBulletCategory", "OrganicHybridBulletCategory", "FullOrganicBulletCategory",
    // then the handler "OnEnemyDestructed".
    TAV_DECLARE_FIELDS();

public:
    // How much deeper than the fighter, seen from the camera, the triangle reaches.
    static constexpr float TRIANGLE_DEPTH_BEYOND_FIGHTER = 10.0f;

    // Makes the aiming triangle, which the handler owns, and binds "OnEnemyDestructed".
    TBulletTargetHandler();
    // Takes the triangle out of the running level's soup; it dies with the handler.
    ~TBulletTargetHandler() override;

    // Makes the handler the triangle's observer and registers the triangle with the running game
    // level's collision soup.
    void Initialize(bool bPropertiesRead) override;

    // Lays the aiming triangle along the aim stick's direction for this frame's collision pass;
    // nothing while a request waits to be fired. A fighter that the game camera's picture does not
    // show (at or within the camera's near clipping plane, or behind the camera) holds its fire,
    // said once in a line until the picture shows it again.
    void RequestFire(const TVector2& vAim);
    // Fires the waiting request, if any.
    void Update(float fFrameTime);
    // Spawns the bullet of the fighter's mutation at the nearest enemy, or along the aim.
    void Fire();
    // The point one unit from the fighter along the aim, in the game plane's frame.
    TVector3 GetTargetPosition() const;
    // Draws the triangle's outline.
    void DrawDebug();

    // Holds the enemy and listens to its death; NULL drops it.
    void SetNearestEnemy(TEnemyActor* pEnemy);
    // NULL when there is none.
    TEnemyActor* GetNearestEnemy() const { return m_pNearestEnemy.GetLivePtr(); }
    // The chosen enemy died: the shot goes without a target.
    void OnEnemyDestructed(TActor* pActor);

    // ICollisionObserver: the triangle pairs with enemies only and keeps the nearest in the plane.
    void OnCollision(TCollisionObject* pOther) override;
    void OnLevelCollision(const TLevelCollisionInfo* pInfo) override;
    TCollisionObject* GetCollisionObject() override;
    std::unique_ptr<TCollisionPair> CreateCollisionPair(TCollisionObject* pOther) override;

    // NULL when unset or dead.
    TFighterActor* GetFighter() const { return m_pFighter.GetLivePtr(); }
    void SetFighter(TFighterActor* pFighter);
    float GetWildVectorDistance() const { return m_fWildVectorDistance; }
    void SetWildVectorDistance(float fPixels) { m_fWildVectorDistance = fPixels; }
    TBulletCategory* GetFullMechanicBulletCategory() const { return m_pFullMechanicBulletCategory.GetLivePtr(); }
    void SetFullMechanicBulletCategory(TBulletCategory* pCategory);
    TBulletCategory* GetMechanicHybridBulletCategory() const { return m_pMechanicHybridBulletCategory.GetLivePtr(); }
    void SetMechanicHybridBulletCategory(TBulletCategory* pCategory);
    TBulletCategory* GetOrganicHybridBulletCategory() const { return m_pOrganicHybridBulletCategory.GetLivePtr(); }
    void SetOrganicHybridBulletCategory(TBulletCategory* pCategory);
    TBulletCategory* GetFullOrganicBulletCategory() const { return m_pFullOrganicBulletCategory.GetLivePtr(); }
    void SetFullOrganicBulletCategory(TBulletCategory* pCategory);

    // The category that a fighter of these normalised levels (0, 0.25, 0.5, 0.75 or 1) fires.
    TBulletCategory* SelectBulletCategory(float fOrganic, float fMechanic) const;

    // Whether a request waits to be fired.
    bool IsAiming() const { return m_nAimState == 1; }
    float GetNearestDistance() const { return m_fNearestDistance; }
    const TVector3& GetAimVector() const { return m_vAimVector; }
    TTriangleCollisionObject* GetTriangle() const { return m_pTriangle.GetLivePtr(); }

    TEventHandler m_OnEnemyDestructed;

private:
    // Whether the fighter stands beyond the camera's near clipping plane (fDepth from the camera);
    // names the fighter the first time it does not.
    bool IsOnPicture(const TFighterActor& fighter, const TSceneCamera& camera, float fDepth);

    TRawPtr<TFighterActor> m_pFighter;
    TRawPtr<TEnemyActor> m_pNearestEnemy;
    float m_fWildVectorDistance = 700.0f;
    TRawPtr<TBulletCategory> m_pFullMechanicBulletCategory;
    TRawPtr<TBulletCategory> m_pMechanicHybridBulletCategory;
    TRawPtr<TBulletCategory> m_pOrganicHybridBulletCategory;
    TRawPtr<TBulletCategory> m_pFullOrganicBulletCategory;

    // 1 from a request to its shot, else 0.
    int32_t m_nAimState = 0;
    TOwnedPtr<TTriangleCollisionObject> m_pTriangle;
    // The planar distance of the nearest enemy from the fighter, while there is one.
    float m_fNearestDistance = 0.0f;
    // The inverse of the game plane's world matrix at the request, in which the collision pass of that
    // frame measures the enemies it reports.
    TMatrix m_mPlaneInverse;
    // From the fighter to the triangle's far corner, in world space.
    TVector3 m_vAimVector{0.0f, 0.0f, 0.0f};
    // Whether the line that the fighter is off the picture was printed since it was last on it.
    bool m_bOffPictureNamed = false;
    bool m_bReadFromPackage = false;
};
