/*
 * Registers the behaviour controller as a class derived from TActorController.
 */
#include "Game/Engine/ActorSystem/BehaviorController.h"

TAV_IMPLEMENT_CLASS(TBehaviorController, TActorController, FACTORY_PRIORITY_CONTROLLER, 1);
