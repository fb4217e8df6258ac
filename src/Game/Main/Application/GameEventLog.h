#pragma once
// The game event log: what happens in play, one line on the debugger output per event, so that a
// headless run can be read afterwards. An event is something a player would notice (a section
// entered, a wave started, an enemy hit, an enemy exploding, a pickup collected, a life lost),
// never a per-frame state. Each line reads
//
//     Game event: EnemyHit 0x80000123 (TWaveEnemyActor) at (0.012, -0.050, 1.700)
//
// with the subject's name, or its id when it has none, its class and, for an actor, its place in
// the game plane's frame (in the world's when no game plane runs). A fighter fires several shots a
// second, and a wave of enemies as many: shots are counted and handed to the listener, but print
// no line of their own, so that the rarer events stay readable. A listener, which a test
// installs, receives every event as it is reported.
//
// The log also counts each kind, and keeps the lives that each fighter in play has left. The
// summary, printed at the end of a run as one "Game events: KIND COUNT" line per kind and one
// "Game events: LivesLeft FIGHTER COUNT" line per fighter, tells at a glance what a run saw.
#include "TAV/Core/Vector3.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TInstance;

enum class EGameEvent {
    // Subject: the wave spawner, after it spawned one group of its wave.
    WaveGroupSpawned,
    // Subject: the enemy, once its health has taken the hit.
    EnemyHit,
    // Subject: the enemy, as it starts its explosion: the enemy is destroyed.
    EnemyExploded,
    // Subject: the flow section that a flow marker enters.
    SectionEntered,
    // Subject: the wave spawner, as its trigger starts the wave.
    WaveStarted,
    // Subject: the enemy, as its spawner puts it into play.
    EnemySpawned,
    // Subject: the fighter, for each primary shot it fires. Counted without a line.
    ShotFired,
    // Subject: the fighter, for each homing rocket it fires.
    RocketFired,
    // Subject: the fighter that collected the pickup.
    PickupCollected,
    // Subject: the explosion, as it starts.
    ExplosionStarted,
    // Subject: the mid-boss, as it comes into play.
    MidbossOn,
    // Subject: the mid-boss, as it leaves play.
    MidbossOff,
    // Subject: the fighter that died and lost a life.
    LifeLost,
    // Subject: the enemy, for each bullet it fires. Counted without a line.
    EnemyShotFired,
};

constexpr size_t GAME_EVENT_KIND_COUNT = static_cast<size_t>(EGameEvent::EnemyShotFired) + 1;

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

// Counts the event, prints its line (none for a shot) and hands the event to the listener. A
// NULL subject asserts and reports nothing.
void ReportGameEvent(EGameEvent eKind, TInstance* pSubject);

// The same for a subject that does not stand where it shows yet (an explosion about to start):
// vPosition is its place in the game plane's frame.
void ReportGameEvent(EGameEvent eKind, TInstance* pSubject, const TVector3& vPosition);

// Installs the listener (an empty one removes it); answers the listener it replaces.
FGameEventListener SetGameEventListener(FGameEventListener fnListener);

// The fighter's lives left, as it comes into play and whenever they change, so that the summary
// has them after the fighter has gone with its level. The fighter is known by its name, or its id
// when it has none. A NULL fighter asserts and is not kept.
void ReportLivesLeft(TInstance* pFighter, int32_t nLives);

// How many events of each kind were reported since the program started or the counts were reset,
// and each reported fighter's last lives, in the order in which the fighters were first reported.
class TGameEventSummary {
public:
    uint32_t GetCount(EGameEvent eKind) const { return m_aCounts[static_cast<size_t>(eKind)]; }
    void Count(EGameEvent eKind) { ++m_aCounts[static_cast<size_t>(eKind)]; }
    const std::vector<std::pair<std::string, int32_t>>& GetLivesLeft() const { return m_LivesLeft; }
    void SetLivesLeft(const std::string& sFighter, int32_t nLives);

private:
    std::array<uint32_t, GAME_EVENT_KIND_COUNT> m_aCounts{};
    std::vector<std::pair<std::string, int32_t>> m_LivesLeft;
};

// The counts so far.
const TGameEventSummary& GetGameEventSummary();
// Sets every count back to 0.
void ResetGameEventSummary();
// Prints the summary on the debugger output, one "Game events: KIND COUNT" line per kind in the
// order of the kinds, zeros included, so that a reader sees what did not happen too, then one
// "Game events: LivesLeft FIGHTER COUNT" line per fighter that came into play.
void PrintGameEventSummary();
