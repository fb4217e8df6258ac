#pragma once
// Fighters for the tests: on a body that is never drawn, with a small sphere object, beside the
// explosion sound that every fighter looks up, on a sound manager that plays nothing.
#include "Game/Main/Actors/FighterActor.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "TAV/ActivityFramework/ActivityFixture.h"

class TSceneBody;

class FighterTest : public ActivityTest {
protected:
    // An initialised fighter, enabled or not, at the position in its parent's frame; the explosion
    // sound is made first unless told otherwise.
    TFighterActor* MakeFighter(bool bEnabled, const RwV3d& vPosition = {0.0f, 0.0f, 0.0f},
                               bool bWithExplosionSound = true);
    // The source that packages name "SS_Explosion01.sound".
    TSoundSource* MakeExplosionSound();
    // One frame of the fighter as the game plane runs it.
    static void Frame(TFighterActor* pFighter, float fFrameTime);
    static void MoveTo(TActor* pActor, const RwV3d& vPosition);

    TSoundSource* m_pExplosionSound = nullptr;
    // The last fighter's body and sphere.
    TSceneBody* m_pBody = nullptr;
    TSphereCollisionObject* m_pSphere = nullptr;
};
