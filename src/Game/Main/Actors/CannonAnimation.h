#pragma once
// TCannonAnimation: the animation of a cannon actor, the same for both kinds: a mixer that holds
// the cannon's model in the base posture of the cannon's actor animations, and the cannon's turn
// animation on top of it, which points the barrel at the game plane. Both run as sub-activities
// of the cannon, so they keep running whatever the cannon itself does in its own step. A cannon
// without actor animations gets neither: it works as an enemy, but its barrel never turns.
#include "TAV/Core/RawPtr.h"

class TActor;
class TFactory;
class TProcAnimation;
class TSceneBody;

class TCannonAnimation {
public:
    // At the cannon's initialisation: takes its scene element as its body (asserts
    // "pSceneBody != NULL" and answers NULL when it is none), builds the mixer on the body's
    // clump and a turn animation of the factory's class on top of it, both reporting to the
    // cannon. Answers the body.
    TSceneBody* Start(TActor* pCannon, TFactory* pTurnFactory);
    // For a dying cannon, before its sub-activities go: the turn animation goes too (the mixer
    // lets its procedural animations go without ending them), and the actor animations, which
    // other cannons may share, no longer name the cannon's mixer.
    void End(TActor* pCannon);

    // NULL without actor animations.
    TProcAnimation* GetTurnAnimation() const { return m_pTurnAnimation.GetLivePtr(); }

private:
    TRawPtr<TProcAnimation> m_pTurnAnimation;
};
