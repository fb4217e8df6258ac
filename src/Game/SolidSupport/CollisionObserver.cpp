/*
 * Registers the static identifier that the observer interface's GetClassId returns.
 */
#include "Game/SolidSupport/CollisionObserver.h"

TAV_REGISTER_STATIC_ID(ICollisionObserver);
