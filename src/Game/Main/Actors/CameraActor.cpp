/*
 * Registers a plain TActor subclass with the factory at actor priority.
 */
#include "Game/Main/Actors/CameraActor.h"

TAV_IMPLEMENT_CLASS(TCameraActor, TActor, FACTORY_PRIORITY_ACTOR, 1);
