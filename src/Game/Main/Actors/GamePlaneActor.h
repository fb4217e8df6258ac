#pragma once
// TGamePlaneActor: the play plane, the moving frame in which the one or two fighters fly. There is
// one per game level. Each frame it advances its flow marker along the flow, pushes the marker
// away from the level's scenery, keeps the fighters inside its camera zone (a rectangle of
// +-CameraZoneWidth by +-CameraZoneHeight around its origin) and pans the marker towards a fighter
// that presses against the zone's edge, and then places itself on the marker's view frame. The
// fighters' local transforms are positions in the plane's frame, so placing the plane carries them;
// the game camera hangs under the plane's scene node too.
//
// The plane also runs the frame of its marker and its enabled fighters (their begin and end of
// frame, their update inside its own, their collision set-up once it has moved) and draws its
// fighters. At level start it fires its section script's begin event, which puts the marker into
// the start section, and stands at the marker.
//
// Its units are the world's: the plane's frame is the marker's view frame, a rotation and a
// position without scale (see data/Units.md).
#include "Game/Engine/ActorSystem/Actor.h"
#include "TAV/Core/Color.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/Matrix.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/ReferenceList.h"
#include "TAV/Core/Vector3.h"

#include <cstdint>
#include <vector>

class TFighterActor;
class TFlowMarker;
class TGameLevel;
class TSceneNode;
class TSectionManager;

class TGamePlaneActor : public TActor {
    TAV_DECLARE_CLASS(TGamePlaneActor);
    // The actor's part, then the properties in the order of the property block, then the handler
    // "OnEndOfSectionScript", so that its subscription survives a save.
    TAV_DECLARE_FIELDS();

public:
    // The number of ray directions of the scenery test.
    static constexpr int COLLISION_RAY_COUNT = 1024;

    // Binds "OnEndOfSectionScript" to the plane.
    TGamePlaneActor();
    ~TGamePlaneActor() override;

    // Takes the fighters, listens to the section script's end and builds the ray table of the
    // scenery test from the current CollisionSphereRadius. Asserts that the level, the section
    // manager, the marker and at least one fighter are given.
    void Initialize(bool bPropertiesRead) override;
    // Names, at their lines, a package's plane that lists no fighter or has no parent activity.
    void Check(IErrorReporter* pReporter) override;
    // At level start: fires the section script's begin event with the marker, which starts the
    // marker in the start section, and moves the plane to the marker's world position.
    void Start();

    // The marker's, then each enabled fighter's, then the plane's own.
    void BeginFrame(float fFrameTime) override;
    void EndFrame(float fFrameTime) override;
    // Advances the marker, pushes it back from the scenery, updates the fighters, clamps them into
    // the zone and pans, places the plane on the view frame and sets up the fighters' collisions.
    void UpdateSelf(float fFrameTime) override;
    // Draws the fighters, enabled or not; nothing of the plane's own and none of its children.
    void Render() override;
    // The marker's and the enabled fighters' debug shapes, the push-back message and the fading
    // camera-zone edges, then the children's debug render.
    void RenderDebug() override;

    // The section script's end: for the plane's own marker, every enabled fighter hears it.
    void OnEndOfSectionScript(TFlowMarker* pFlowMarker);

    // Two steps of UpdateSelf. The scenery test pushes the marker away from the nearest level
    // polygon that one of the rays around it meets, once per level part.
    void CollideWithScenery();
    // Clamps the enabled fighters into the zone and pans the marker towards the edges they
    // pressed, by the view frame of the last placement.
    void UpdateCameraZone(float fFrameTime);

    // The inverse of the plane's world matrix as of its last update.
    const TMatrix* GetWorldTransformInverse() const { return &m_WorldTransformInverse; }
    // The node under which the fighters, the game camera and spawned enemies and bullets hang;
    // NULL when the scene element is no node.
    TSceneNode* GetSceneNode() const;

    TReferenceList<TFighterActor>& GetFighterList() { return m_FighterList; }
    // NULL when unset or dead.
    TSectionManager* GetSectionManager() const { return m_pSectionManager.GetLivePtr(); }
    void SetSectionManager(TSectionManager* pSectionManager);
    TFlowMarker* GetFlowMarker() const { return m_pFlowMarker.GetLivePtr(); }
    void SetFlowMarker(TFlowMarker* pFlowMarker);
    // The level whose parts the scenery test meets.
    TGameLevel* GetGameLevel() const { return m_pGameLevel.GetLivePtr(); }
    void SetGameLevel(TGameLevel* pGameLevel);
    // Whether a package read the plane: a reference it left unset was named at its line.
    bool GetReadFromPackage() const { return m_bReadFromPackage; }
    float GetCameraZoneWidth() const { return m_fCameraZoneWidth; }
    void SetCameraZoneWidth(float fWidth) { m_fCameraZoneWidth = fWidth; }
    float GetCameraZoneHeight() const { return m_fCameraZoneHeight; }
    void SetCameraZoneHeight(float fHeight) { m_fCameraZoneHeight = fHeight; }
    float GetPanScale() const { return m_fPanScale; }
    void SetPanScale(float fScale) { m_fPanScale = fScale; }
    float GetPanAcceleration() const { return m_fPanAcceleration; }
    void SetPanAcceleration(float fAcceleration) { m_fPanAcceleration = fAcceleration; }
    // Stored only: the pan snaps back rather than slowing down.
    float GetPanDeacceleration() const { return m_fPanDeacceleration; }
    float GetPanMaxVelocity() const { return m_fPanMaxVelocity; }
    void SetPanMaxVelocity(float fVelocity) { m_fPanMaxVelocity = fVelocity; }
    float GetPanStartVelocity() const { return m_fPanStartVelocity; }
    void SetPanStartVelocity(float fVelocity) { m_fPanStartVelocity = fVelocity; }
    float GetPanMax() const { return m_fPanMax; }
    void SetPanMax(float fPan) { m_fPanMax = fPan; }
    float GetPanStart() const { return m_fPanStart; }
    void SetPanStart(float fPan) { m_fPanStart = fPan; }
    // A change after Initialize moves the query box and scales the push-back, but the rays keep
    // the radius they were built with.
    float GetCollisionSphereRadius() const { return m_fCollisionSphereRadius; }
    void SetCollisionSphereRadius(float fRadius) { m_fCollisionSphereRadius = fRadius; }
    // Stored and settable from the debug menu; the plane's steps do not consult it.
    bool GetFrameByFrame() const { return m_bFrameByFrame; }
    void SetFrameByFrame(bool bFrameByFrame) { m_bFrameByFrame = bFrameByFrame; }

    // The state of the last update, for the debug display and its readers.
    TFighterActor* GetFirstFighter() const { return m_pFirstFighter.GetLivePtr(); }
    TFighterActor* GetSecondFighter() const { return m_pSecondFighter.GetLivePtr(); }
    const TMatrix& GetViewMatrix() const { return m_ViewMatrix; }
    const std::vector<RwV3d>& GetCollisionSphere() const { return m_CollisionSphere; }
    bool GetCollided() const { return m_bCollided != 0; }
    const TVector3& GetLastCollisionPosition() const { return m_LastCollisionPosition; }
    // Bit 1: the first fighter pressed a zone edge; bit 2: the second did.
    uint32_t GetCameraZoneFlags() const { return m_nCameraZoneFlags; }
    const TVector3& GetPanDirection() const { return m_PanDirection; }
    float GetPanVelocity() const { return m_fPanVelocity; }
    float GetPan() const { return m_fPan; }

    TEventHandler m_OnEndOfSectionScript;

private:
    // A present fighter that takes part in the game.
    static bool IsActive(const TFighterActor* pFighter);
    // The 1024 ray ends of a sphere of the radius, wound in a spiral from pole to pole.
    void BuildCollisionSphere(float fRadius);
    void ClampIntoCameraZone(TFighterActor* pFighter, uint32_t nFlag);
    void DrawCameraZone();

    TReferenceList<TFighterActor> m_FighterList;
    TRawPtr<TSectionManager> m_pSectionManager;
    TRawPtr<TFlowMarker> m_pFlowMarker;
    float m_fCameraZoneWidth = 0.2f;
    float m_fCameraZoneHeight = 0.2f;
    float m_fPanScale = 5.0f;
    float m_fPanAcceleration = 0.1f;
    float m_fPanDeacceleration = 0.2f;
    float m_fPanMaxVelocity = 1.0f;
    float m_fPanStartVelocity = 0.5f;
    float m_fPanMax = 1.0f;
    float m_fPanStart = 0.0f;
    TRawPtr<TGameLevel> m_pGameLevel;
    float m_fCollisionSphereRadius = 0.0f;
    bool m_bFrameByFrame = false;
    bool m_bReadFromPackage = false;
    bool m_bOnFlow = false;

    // Registered: a fighter that dies before the plane (one of another package's context) leaves
    // its place empty.
    TRawPtr<TFighterActor> m_pFirstFighter;
    TRawPtr<TFighterActor> m_pSecondFighter;
    TMatrix m_ViewMatrix;
    TMatrix m_WorldTransformInverse;
    std::vector<RwV3d> m_CollisionSphere;
    TVector3 m_LastCollisionPosition{0.0f, 0.0f, 0.0f};
    int32_t m_bCollided = 0;
    uint32_t m_nCameraZoneFlags = 0;
    TVector3 m_PanDirection{0.0f, 0.0f, 0.0f};
    float m_fPanVelocity = 0.0f;
    float m_fPan = 0.0f;
    TColor m_TopEdgeColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColor m_BottomEdgeColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColor m_LeftEdgeColor{0.0f, 0.0f, 0.0f, 0.0f};
    TColor m_RightEdgeColor{0.0f, 0.0f, 0.0f, 0.0f};
};
