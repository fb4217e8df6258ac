#pragma once
// The game event log: what happens in play, one line on the debugger output per event, so that a
// headless run can be read afterwards. An event is something a player would notice (a wave group
// spawned, an enemy hit, an enemy exploding), never a per-frame state. Each line reads
//
//     Game event: EnemyHit 0x80000123 (TWaveEnemyActor) at (0.012, -0.050, 1.700)
//
// with the subject's name, or its id when it has none, its class and, for an actor, its place in
// the game plane's frame (in the world's when no game plane runs). A listener, which a test
// installs, receives every event as it is reported.
#include "TAV/Core/Vector3.h"

#include <cstdint>
#include <functional>

class TInstance;

enum class EGameEvent {
    // Subject: the wave spawner, after it spawned one group of its wave.
    WaveGroupSpawned,
    // Subject: the enemy, once its health has taken the hit.
    EnemyHit,
    // Subject: the enemy, as it starts its explosion.
    EnemyExploded,
};

// The kind's name as the log prints it ("EnemyHit").
const char* GetGameEventName(EGameEvent eKind);

struct TGameEvent {
    EGameEvent eKind;
    TInstance* pSubject;
    uint32_t nSubjectId;
    // The subject's name, NULL when it has none; valid while the listener runs.
    const char* pSubjectName;
    bool bHasPosition;
    TVector3 vPosition;
};

using FGameEventListener = std::function<void(const TGameEvent&)>;

// Prints the event's line and hands the event to the listener. A NULL subject asserts and
// reports nothing.
void ReportGameEvent(EGameEvent eKind, TInstance* pSubject);

// Installs the listener (an empty one removes it); answers the listener it replaces.
FGameEventListener SetGameEventListener(FGameEventListener fnListener);
