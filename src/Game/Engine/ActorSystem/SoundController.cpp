/*
 * Registers TSoundController with the factory as a class derived from TActorController.
 */
#include "Game/Engine/ActorSystem/SoundController.h"

TAV_IMPLEMENT_CLASS(TSoundController, TActorController, FACTORY_PRIORITY_CONTROLLER, 1);
