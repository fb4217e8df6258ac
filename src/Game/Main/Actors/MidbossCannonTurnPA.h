#pragma once
// TMidbossCannonTurnPA: the procedural animation that turns a mid-boss cannon's barrel towards the
// game plane. Its mixer updates it before composing the frame's pose (it measures the angles
// then) and applies it to the composed pose (it turns the joint then). It names the mid-boss cannon
// model's joints: "MidbossCannon_HELP_Rotation.JointAsset" (heading and pitch),
// "MidbossCannon_HELPATT_BulletSpawner.JointAsset" and "MidbossCannon_HELP_Root.JointAsset".
#include "Game/Main/Actors/CannonTurn.h"
#include "TAV/ActivityFramework/ProcAnimation.h"

class TMidbossCannonTurnPA : public TProcAnimation {
    TAV_DECLARE_CLASS(TMidbossCannonTurnPA);

public:
    TMidbossCannonTurnPA();

    void Update(float fFrameTime) override;
    void Apply(RpHAnimHierarchy* pHierarchy) override;

    const TCannonTurn& GetTurn() const { return m_Turn; }

private:
    TCannonTurn m_Turn;
};
