#pragma once
// TBehaviorController: the controller of an actor's behaviour. Packages create it by name, attach
// it to the actor and give it the sub-activities (a state machine, say) that make the actor act; it
// has no behaviour of its own beyond the activity's.
#include "Game/Engine/ActorSystem/ActorController.h"

class TBehaviorController : public TActorController {
    TAV_DECLARE_CLASS(TBehaviorController);
};
