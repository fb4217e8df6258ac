#pragma once
// TWaveSpawner: releases one wave of enemies when the game plane passes a trigger on the flow.
// Level designers bind a flow trigger's "Trigger" event to its handler "OnStart". When the game
// plane's own marker passes (and the first player's profile allows waves), the spawner takes the
// starting values of its wave category and starts a timer on the level clock; each time the
// timer elapses it spawns one group of enemies through the wave's enemy category, moves its
// running values on by the category's increments and times the next group, until the wave's
// number of groups is reached. A trigger during a wave starts the wave again from its first
// group; enemies already out fly on.
//
// The enemies hang under the game plane's scene node and keep a pointer to their spawner: they
// read its wave category and its current spline scale while they fly, so a spawner outlives
// the enemies of its waves.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/OwnedPtr.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Vector3.h"

class TPickupSpawner;
class TSceneNode;
class TTimer;
class TWaveCategory;
struct TTriggerHandlerData;

class TWaveSpawner : public TInstance {
    TAV_DECLARE_CLASS(TWaveSpawner);
    // "WaveCategory", "Timer", "CurrentSpawnInterval", "CurrentSplineSpeed",
    // "CurrentSplineScale", "CurrentSplineIndex", "SpawnedParent", "PickupSpawner", then the
    // handlers "OnSpawnCountElapsed" and "OnStart".
    TAV_DECLARE_FIELDS();

public:
    TWaveSpawner();
    ~TWaveSpawner() override;

    // Fills SpawnedParent with the current game plane's scene node when the data left it out.
    void Initialize(bool bPropertiesRead) override;

    // Handler "OnStart" (signature MSplineTriggerHandler): starts or restarts the wave when the
    // marker that passed is the game plane's. Does nothing while the first current player's
    // profile turns waves off; without a current player, waves are on.
    virtual void OnStart(TTriggerHandlerData* pTriggerHandlerData);
    // Handler "OnSpawnCountElapsed" (signature MTimerElapsed): spawns one group, advances the
    // running values and times the next group, or ends the wave after its last group.
    void OnSpawnCountElapsed(TTimer* pTimer);

    // NULL when unset or gone.
    TWaveCategory* GetWaveCategory() const;
    void SetWaveCategory(TWaveCategory* pCategory);
    // The running wave's timer; NULL while no wave runs.
    TTimer* GetTimer() const;
    // Seconds from the group just spawned to the next one.
    float GetCurrentSpawnInterval() const { return m_fCurrentSpawnInterval; }
    void SetCurrentSpawnInterval(float fInterval) { m_fCurrentSpawnInterval = fInterval; }
    // The spline speed of the next group's enemies.
    float GetCurrentSplineSpeed() const { return m_fCurrentSplineSpeed; }
    void SetCurrentSplineSpeed(float fSpeed) { m_fCurrentSplineSpeed = fSpeed; }
    // The per-axis scale of the spline positions of every enemy of the wave, read by them each
    // frame: a change moves them all.
    const TVector3& GetCurrentSplineScale() const { return m_vCurrentSplineScale; }
    void SetCurrentSplineScale(const TVector3& vScale) { m_vCurrentSplineScale = vScale; }
    // The spline index of the next group's first enemy.
    float GetCurrentSplineIndex() const { return m_fCurrentSplineIndex; }
    void SetCurrentSplineIndex(float fIndex) { m_fCurrentSplineIndex = fIndex; }
    // Informational: the enemies always hang under the game plane's scene node.
    TSceneNode* GetSpawnedParent() const;
    void SetSpawnedParent(TSceneNode* pNode);
    // Handed to every enemy of the wave; may be NULL.
    TPickupSpawner* GetPickupSpawner() const;
    void SetPickupSpawner(TPickupSpawner* pSpawner);

    TEventHandler m_OnSpawnCountElapsed;
    TEventHandler m_OnStart;

private:
    // True unless the first current player's profile turns waves off.
    static bool AreWavesOn();
    // The live category, asserting on none only for a spawner made in code.
    TWaveCategory* FollowWaveCategory() const;

    TRawPtr<TWaveCategory> m_pWaveCategory;
    TOwnedPtr<TTimer> m_pTimer;
    float m_fCurrentSpawnInterval = 0.0f;
    float m_fCurrentSplineSpeed = 0.0f;
    TVector3 m_vCurrentSplineScale{1.0f, 1.0f, 1.0f};
    float m_fCurrentSplineIndex = 0.0f;
    TRawPtr<TSceneNode> m_pSpawnedParent;
    TRawPtr<TPickupSpawner> m_pPickupSpawner;
    bool m_bReadFromPackage = false;
};
