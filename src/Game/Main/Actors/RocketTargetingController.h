#pragma once
// TRocketTargetingController: the aiming device of a fighter's secondary weapon. It is an on-screen
// marker (a TScreenRectangle) that the player moves with the aim stick while the weapon is on,
// and an invisible collision triangle, a flat wedge 3 units long that reaches from the game
// camera through the marker's horizontal centre line, from its left to its right edge as the
// screen shows them, into the scene. The enemy that the wedge touches in a collision pass becomes
// the rocket target; the marker is red while it holds one and white otherwise.
//
// It has no frame step of its own. Each frame of an active weapon the fighter's shooting
// behaviour reads Target (to charge rockets), then calls SearchTarget, which drops the target and
// sets the wedge up under the marker; the level's collision pass of that frame reports the enemy
// under it. The game plane moves the camera after the shooting behaviours' update, so the wedge
// is placed again from the camera as it stands just before the pass's tests: an enemy drawn
// under the marker in a frame is the target after that frame's pass, and is read in the next.
// The fighter's input controller moves the marker and puts it back to the centre; rockets fly at
// Target. A target that dies is dropped at once.
//
// The marker's position is in screen units: x from 0 (left) to 1 (right), y from 0 (top) to 1
// (bottom). Moved by the stick it always lies wholly in the game camera's picture (the whole
// screen without a running level); screen points map into the scene through the camera's own
// projection, its view port and field of view.
#include "Game/Engine/ActorSystem/Actor.h"
#include "Game/Engine/ActorSystem/ActorController.h"
#include "Game/Main/Actors/ScreenRectangle.h"
#include "Game/SolidSupport/CollisionObserver.h"
#include "Game/SolidSupport/CollisionPair.h"
#include "Game/SolidSupport/TriangleCollisionObject.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/OwnedPtr.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Sound/SoundSource.h"

class TRocketTargetingController : public TActorController, public ICollisionObserver {
    TAV_DECLARE_CLASS(TRocketTargetingController);
    // The activity's part, then "Visible", "TargetRectangle", "TargetPosX", "TargetPosY",
    // "TargetSpeedX", "TargetSpeedY", "Target", "SSTargetLock", "CollTriangle" and the handler
    // "OnTargetDestructed".
    TAV_DECLARE_FIELDS();

public:
    // The wedge's length from the camera, in world units.
    static constexpr float WEDGE_LENGTH = 3.0f;

    // Makes the collision triangle, which the controller owns, and binds "OnTargetDestructed".
    TRocketTargetingController();
    // Takes the triangle out of the running level's soup; the triangle dies with the controller.
    ~TRocketTargetingController() override;

    // The activity's initialisation, then Start.
    void Initialize(bool bPropertiesRead) override;
    // Makes the controller the triangle's observer and registers the triangle with the running
    // game level's collision soup; the level must be current by then.
    void Start();

    // Moves the marker by the stick's travel of the frame (screen widths and heights at
    // TargetSpeedX and TargetSpeedY) and keeps it wholly in the picture.
    void MoveTarget(float fDeltaX, float fDeltaY);
    // Puts the marker's centre there, unclamped.
    void SetTargetPos(float fX, float fY);
    // The frame's search: drops the target, whitens the marker and sets the wedge up under it
    // for this frame's collision pass, which reports the new target.
    void SearchTarget();
    // Sets the wedge up from the game camera through the marker's left and right edges at its
    // centre height, as the marker is drawn; without a running level's game camera or a marker
    // the wedge stays as it is.
    void UpdateCollTriangle();
    // Draws the marker while visible.
    void Render();

    // Holds the target and listens to its death; NULL drops it.
    void SetTarget(TActor* pTarget);
    // NULL when there is none.
    TActor* GetTarget() const { return m_pTarget.GetLivePtr(); }
    // The held target died: it is dropped.
    void OnTargetDestructed(TActor* pActor);

    // ICollisionObserver: the wedge pairs with enemies only; an enemy that touches it becomes the
    // target and turns the marker red (the last one reported wins). Before the tests of a frame
    // with a search the wedge is placed again from where the camera stands now.
    void OnCollision(TCollisionObject* pOther) override;
    void OnBeforeCollisionTests() override;
    void OnLevelCollision(const TLevelCollisionInfo* pInfo) override;
    TCollisionObject* GetCollisionObject() override;
    std::unique_ptr<TCollisionPair> CreateCollisionPair(TCollisionObject* pOther) override;

    bool GetVisible() const { return m_bVisible; }
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    // NULL when unset or dead.
    TScreenRectangle* GetTargetRectangle() const { return m_pTargetRectangle.GetLivePtr(); }
    void SetTargetRectangle(TScreenRectangle* pRectangle) { m_pTargetRectangle.Assign(pRectangle); }
    float GetTargetPosX() const { return m_fTargetPosX; }
    void SetTargetPosX(float fX) { m_fTargetPosX = fX; }
    float GetTargetPosY() const { return m_fTargetPosY; }
    void SetTargetPosY(float fY) { m_fTargetPosY = fY; }
    float GetTargetSpeedX() const { return m_fTargetSpeedX; }
    void SetTargetSpeedX(float fSpeed) { m_fTargetSpeedX = fSpeed; }
    float GetTargetSpeedY() const { return m_fTargetSpeedY; }
    void SetTargetSpeedY(float fSpeed) { m_fTargetSpeedY = fSpeed; }
    // Played by the shooting behaviour when a new target is locked; NULL when unset or dead.
    TSoundSource* GetSSTargetLock() const { return m_pSSTargetLock.GetLivePtr(); }
    void SetSSTargetLock(TSoundSource* pSound) { m_pSSTargetLock.Assign(pSound); }
    // NULL when there is none.
    TTriangleCollisionObject* GetCollTriangle() const { return m_pCollTriangle.GetLivePtr(); }

    TEventHandler m_OnTargetDestructed;

private:
    bool m_bVisible = false;
    TRawPtr<TScreenRectangle> m_pTargetRectangle;
    float m_fTargetPosX = 0.5f;
    float m_fTargetPosY = 0.5f;
    float m_fTargetSpeedX = 1.0f;
    float m_fTargetSpeedY = 1.0f;
    TRawPtr<TActor> m_pTarget;
    TRawPtr<TSoundSource> m_pSSTargetLock;
    TOwnedPtr<TTriangleCollisionObject> m_pCollTriangle;
};
