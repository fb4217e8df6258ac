#pragma once
// A subscriber of actors' destruction for the tests: its handler "OnActorDestructed" (signature
// "MActorDestructed") logs each dying actor, across all watchers, together with the number of
// instances then waiting on the garbage list.
#include "Game/Engine/ActorSystem/Actor.h"
#include "TAV/Core/EventHandler.h"

#include <utility>
#include <vector>

class TActorWatcher : public TInstance {
    TAV_DECLARE_CLASS(TActorWatcher);

public:
    TActorWatcher();

    void OnActorDestructed(TActor* pActor);

    TEventHandler m_OnActorDestructed;

    // Every destruction heard, in order, with the garbage count at that moment.
    static std::vector<std::pair<TActor*, int>> s_aHeard;
};
