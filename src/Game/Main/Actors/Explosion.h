#pragma once
// TExplosion: the blast of a destroyed enemy or of the dying fighter. The game level makes one
// where the blast happened, below the game plane's scene node so that it travels with the plane,
// and among its own activities, updated after the plane. Enemy chooses the enemy's effect or the
// fighter's; InitialPosition is the blast in the game plane's frame.
//
// Its particle effect, its drift along the flow and its end come with the enemies; until then
// it initialises as an actor and stands where the level put it.
#include "Game/Engine/ActorSystem/Actor.h"
#include "Game/Engine/ParticleSystem/ParticleSystem.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Vector3.h"

class TExplosion : public TActor {
    TAV_DECLARE_CLASS(TExplosion);
    // The actor's part, then "ParticleSystem", "Enemy", "InitialPosition" and "TotalElapsedTime".
    TAV_DECLARE_FIELDS();

public:
    TParticleSystem* GetParticleSystem() const { return m_pParticleSystem.GetLivePtr(); }
    bool GetEnemy() const { return m_bEnemy; }
    void SetEnemy(bool bEnemy) { m_bEnemy = bEnemy; }
    const TVector3& GetInitialPosition() const { return m_vInitialPosition; }
    void SetInitialPosition(const RwV3d& vPosition) { m_vInitialPosition = vPosition; }
    float GetTotalElapsedTime() const { return m_fTotalElapsedTime; }

private:
    TRawPtr<TParticleSystem> m_pParticleSystem;
    bool m_bEnemy = true;
    TVector3 m_vInitialPosition{0.0f, 0.0f, 0.0f};
    float m_fTotalElapsedTime = 0.0f;
};
