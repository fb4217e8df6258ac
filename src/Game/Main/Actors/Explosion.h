#pragma once
// TExplosion: the blast of a destroyed enemy or of the dying fighter. The game level makes one
// where the blast happened, below the game plane's scene node so that it travels with the plane,
// and among its own activities, updated after the plane. Enemy chooses the enemy's effect (four
// emitters, over in 2 seconds) or the fighter's (eight, 5 seconds); InitialPosition is the blast
// in the game plane's frame.
//
// At initialisation it builds its particle effect in code from the explosion emitter table: a
// particle system on a node below its own, and per emitter a node below the system's, a pool of
// its own and the emitter, then starts the system. Each frame it drifts back along the flow at a
// third of a unit per second of its own time, seen in the plane's frame; in the first update
// after the last emitter stopped it marks itself as garbage, and the system, emitters, pools and
// nodes go with it.
#include "Game/Engine/ActorSystem/Actor.h"
#include "Game/Engine/ParticleSystem/ParticleSystem.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Vector3.h"

struct TExplosionEmitterRow;
class TSceneNode;
class TSceneRoot;

class TExplosion : public TActor {
    TAV_DECLARE_CLASS(TExplosion);
    // The actor's part, then "ParticleSystem", "Enemy", "InitialPosition" and "TotalElapsedTime".
    TAV_DECLARE_FIELDS();

public:
    // The actor's initialisation (its parent activity and scene element), then the effect.
    void Initialize(bool bPropertiesRead) override;
    // Places the explosion on its drift, marks it as garbage once its system stopped working,
    // counts its time, then the actor's step.
    void UpdateSelf(float fFrameTime) override;

    // Builds the system and the emitters of the set Enemy chooses and restarts the system. Asserts
    // "pRoot != NULL" (the current level's scene root), "pElement != NULL",
    // "pElement->GetType() == ESceneElementType_Node", "pSystemNode != NULL" and
    // "m_pParticleSystem != NULL".
    void BuildParticleSystem();

    // NULL before the effect is built or once the system died.
    TParticleSystem* GetParticleSystem() const { return m_pParticleSystem.GetLivePtr(); }
    bool GetEnemy() const { return m_bEnemy; }
    void SetEnemy(bool bEnemy) { m_bEnemy = bEnemy; }
    const TVector3& GetInitialPosition() const { return m_vInitialPosition; }
    void SetInitialPosition(const RwV3d& vPosition) { m_vInitialPosition = vPosition; }
    float GetTotalElapsedTime() const { return m_fTotalElapsedTime; }

private:
    // One emitter of the table on a node below the system's. Asserts "pEmitterNode != NULL",
    // "pEmitterPool != NULL" and "pEmitter != NULL".
    void BuildEmitter(TParticleSystem* pSystem, TSceneRoot* pRoot, TSceneNode* pSystemNode,
                      const TExplosionEmitterRow& row);
    // Where the drift has taken the blast after TotalElapsedTime, in the game plane's frame; the
    // blast itself while no game plane with a flow marker is there to tell the flow's direction.
    TVector3 GetDriftedPosition() const;

    TRawPtr<TParticleSystem> m_pParticleSystem;
    bool m_bEnemy = true;
    TVector3 m_vInitialPosition{0.0f, 0.0f, 0.0f};
    float m_fTotalElapsedTime = 0.0f;
};
