/*
 * Registers the animation controller as a class derived from TActorController.
 */
#include "Game/Engine/ActorSystem/AnimationController.h"

TAV_IMPLEMENT_CLASS(TAnimationController, TActorController, FACTORY_PRIORITY_CONTROLLER, 1);
