/*
 * Gives the watcher its handler through a method table, and logs each destruction with the garbage
 * count read while the handler runs.
 */
#include "ActorWatcher.h"

#include "TAV/Core/EventKind.h"
#include "TAV/Core/Garbage.h"

std::vector<std::pair<TActor*, int>> TActorWatcher::s_aHeard;

namespace {

const TMethodEntry s_aWatcherMethods[] = {
    MethodEntry("OnActorDestructed", "MActorDestructed", &TActorWatcher::OnActorDestructed),
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TActorWatcher, TInstance, FACTORY_PRIORITY_DATA, 1, s_aWatcherMethods, nullptr);

// Takes the handler from the table's first entry, so OnActorDestructed must stay there.
TActorWatcher::TActorWatcher() : m_OnActorDestructed(this, s_aWatcherMethods[0].m_pMethod) {}

void TActorWatcher::OnActorDestructed(TActor* pActor) { s_aHeard.emplace_back(pActor, g_GarbageList.GetCount()); }
