/*
 * Registers the shared controller base under TActivity, without properties of its own.
 */
#include "Game/Engine/ActorSystem/ActorController.h"

TAV_IMPLEMENT_CLASS(TActorController, TActivity, FACTORY_PRIORITY_CONTROLLER, 0);
