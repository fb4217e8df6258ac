#pragma once
// TCameraActor: gives a scene element, usually a camera, a place among the level's actors under a
// class of its own. It has no behaviour of its own: in every frame it is a plain actor. Which
// camera the level renders through is the game level's choice, not the actor's.
#include "Game/Engine/ActorSystem/Actor.h"

class TCameraActor : public TActor {
    TAV_DECLARE_CLASS(TCameraActor);
};
