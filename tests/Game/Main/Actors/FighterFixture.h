#pragma once
// Fighters for the tests: on a body that is never drawn, with a small sphere object, beside the
// explosion sound that every fighter looks up, on a sound manager that plays nothing. Each has
// an input controller that reads no pad and keeps the fighter where it stands.
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/InputControllerFighter.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "TAV/ActivityFramework/ActivityFixture.h"

class TSceneBody;

namespace FighterFixture {

// The source that packages name "SS_Explosion01.sound".
TSoundSource* MakeExplosionSound();
// An input controller bound to no pad, on a plane of its own whose marker stands at the origin
// unturned, so that its movement leaves a fighter's transform as it was. The application with
// its input manager is made first if there is none.
TInputControllerFighter* MakeStillController();
// An initialised fighter, enabled or not, at the position in its parent's frame.
TFighterActor* MakeFighter(bool bEnabled, const RwV3d& vPosition);
// One frame of the fighter as the game plane runs it.
void Frame(TFighterActor* pFighter, float fFrameTime);
void MoveTo(TActor* pActor, const RwV3d& vPosition);

} // namespace FighterFixture

class FighterTest : public ActivityTest {
protected:
    // As FighterFixture::MakeFighter; the explosion sound is made first unless told otherwise.
    TFighterActor* MakeFighter(bool bEnabled, const RwV3d& vPosition = {0.0f, 0.0f, 0.0f},
                               bool bWithExplosionSound = true);
    static void Frame(TFighterActor* pFighter, float fFrameTime) { FighterFixture::Frame(pFighter, fFrameTime); }
    static void MoveTo(TActor* pActor, const RwV3d& vPosition) { FighterFixture::MoveTo(pActor, vPosition); }

    TSoundSource* m_pExplosionSound = nullptr;
    // The last fighter's body and sphere.
    TSceneBody* m_pBody = nullptr;
    TSphereCollisionObject* m_pSphere = nullptr;
};
