#pragma once
// TWorldCannonActor: a turret standing in the level. It starts hidden and asleep; its local
// spawner wakes it (shown, active) and puts it to sleep again (hidden, inactive) as the game plane
// passes the spawner's triggers, as often as the data says. Awake, it runs as a world enemy: it
// follows its path if it has one, fires through its shooting controller, blinks when hit and
// takes part in the frame's collisions. Asleep, it does none of that, but its barrel keeps
// following the game plane, so it points the right way the moment it wakes.
//
// It fires only at a fighter closer than 50 units and always counts as on the game plane: the
// range replaces the enemy category's rules, and a world cannon needs no category. A fighter that
// touches an awake cannon dies as on any enemy of the plane. Its explosion leaves it in the level.
// "AimTime" is stored with the cannon and used by nothing.
#include "Game/Main/Actors/CannonAnimation.h"
#include "Game/Main/Actors/WorldEnemyActor.h"


class TWorldCannonActor : public TWorldEnemyActor {
    TAV_DECLARE_CLASS(TWorldCannonActor);
    // The world enemy's part, then "AimTime".
    TAV_DECLARE_FIELDS();

public:
    // The world enemy's initialisation; then the cannon's animation (CannonAnimation.h), and
    // the cannon goes to sleep. Asserts "pSceneBody != NULL" for a scene element that is no body.
    void Initialize(bool bPropertiesRead) override;
    // The joint assets that the cannon's turn animation finds are loaded.
    void Check(IErrorReporter* pReporter) override;
    // The turn animation goes with the cannon.
    void Destroy() override;
    // Awake only: the world enemy's step. The animation runs either way, as a sub-activity.
    void UpdateSelf(float fFrameTime) override;

    // True at 50 units or more, and for a distance that is not a number.
    bool IsTooCloseTo(TActor* pActor) override;
    // Always true.
    bool IsOnGamePlane() override;
    // Shows the body and wakes the cannon; asserts "pSceneBody != NULL" without a body.
    void Activate() override;
    // Hides the body and puts the cannon to sleep; asserts "pSceneBody != NULL" without a body.
    void Deactivate() override;

    bool GetIsAwake() const { return m_bActive; }
    float GetAimTime() const { return m_fAimTime; }
    // NULL without actor animations.
    TProcAnimation* GetTurnAnimation() const { return m_Animation.GetTurnAnimation(); }

private:
    float m_fAimTime = 0.5f;
    bool m_bActive = false;
    bool m_bReadFromPackage = false;
    TCannonAnimation m_Animation;
};
