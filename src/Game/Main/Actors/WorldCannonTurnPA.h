#pragma once
// TWorldCannonTurnPA: the procedural animation that turns a world cannon's barrel towards the
// game plane. Its mixer updates it before composing the frame's pose (it measures the angles
// then) and applies it to the composed pose (it turns the joint then). It names the world cannon
// model's joints: "WorldCannon_HELP_Rotation.JointAsset" (heading and pitch),
// "WorldCannon_HELPATT_BulletSpawner.JointAsset" and "WorldCannon_HELP_Root.JointAsset".
#include "Game/Main/Actors/CannonTurn.h"
#include "TAV/ActivityFramework/ProcAnimation.h"

class TWorldCannonTurnPA : public TProcAnimation {
    TAV_DECLARE_CLASS(TWorldCannonTurnPA);

public:
    TWorldCannonTurnPA();

    void Update(float fFrameTime) override;
    void Apply(RpHAnimHierarchy* pHierarchy) override;

    const TCannonTurn& GetTurn() const { return m_Turn; }

private:
    TCannonTurn m_Turn;
};
