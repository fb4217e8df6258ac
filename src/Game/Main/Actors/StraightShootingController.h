#pragma once
// TStraightShootingController: a shooting AI that aims and never fires. Its state machine enters
// its one state, Aiming, and stays there. Only data makes one; no category does.
#include "Game/Main/Actors/ShootingController.h"
#include "TAV/ActivityFramework/StateMachineInfo.h"

TAV_STATE_ID(StraightShootingController_Aiming, "StraightShootingController_Aiming");
// Registered with the class; no state uses it.
TAV_STATE_ID(StraightShootingController_Shooting, "StraightShootingController_Shooting");

class TStraightShootingController : public TShootingController {
    TAV_DECLARE_CLASS(TStraightShootingController);

public:
    bool HandleStateEvent(TStateMachine* pMachine, TStateMachineInfo* pInfo, const TMessage* pMessage) override;
};
