#pragma once
// The animation mixer of a world enemy that plays its actor animations: it holds the model of
// the enemy's body in the base posture of its actor animations, reports to the enemy, runs as one
// of the enemy's sub-activities and is the mixer that the actor animations name.
class TActor;
class TAnimMixer;
class TSceneBody;

// NULL when the actor has no actor animations, its body no model or its base posture no
// animation.
TAnimMixer* StartActorMixer(TActor* pActor, TSceneBody* pBody);
// For a dying actor: its actor animations, which other actors may share, stop naming the mixer.
void ForgetActorMixer(TActor* pActor, const TAnimMixer* pMixer);
