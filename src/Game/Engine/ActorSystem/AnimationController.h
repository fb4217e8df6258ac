#pragma once
// TAnimationController: the controller of an actor's animations. Packages create it by name, attach
// it to the actor and give it the sub-activities that play them; it has no behaviour of its own
// beyond the activity's.
#include "Game/Engine/ActorSystem/ActorController.h"

class TAnimationController : public TActorController {
    TAV_DECLARE_CLASS(TAnimationController);
};
