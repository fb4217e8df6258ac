/*
 * Turns each reported happening into a record, counts it, prints it unless its kind is quiet, and
 * passes it to an installed listener. Both ReportGameEvent overloads check the subject, build the
 * record and end in Tell; they differ only in where the position comes from. One listener and one
 * summary serve the whole program, reached through Listener and Summary. Lives take a separate
 * path: ReportLivesLeft writes straight into the summary, with no line and no listener call.
 */
#include "Game/Main/Application/GameEventLog.h"

#include "Game/Engine/ActorSystem/Actor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/MatrixHelpers.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

namespace {

// Built on the first call, so a report made during another file's static initialisation still
// finds it constructed. The reference lets SetGameEventListener swap the stored function in place.
FGameEventListener& Listener()
{
    static FGameEventListener s_fnListener;
    return s_fnListener;
}

TGameEventSummary& Summary()
{
    static TGameEventSummary s_Summary;
    return s_Summary;
}

// Kinds that happen too often for a line each.
bool IsQuiet(EGameEvent eKind) { return eKind == EGameEvent::ShotFired || eKind == EGameEvent::EnemyShotFired; }

void PrintEventLine(const TGameEvent& event)
{
    // Declared at function scope because pSubjectText may point into it until the line is printed.
    // An id such as 0x80000123 takes 10 characters and the terminator.
    char sSubject[32];
    const char* pSubjectText = event.pSubjectName;
    if (pSubjectText == nullptr) {
        std::snprintf(sSubject, sizeof(sSubject), "0x%08" PRIX32, event.nSubjectId);
        pSubjectText = sSubject;
    }
    const char* pClass = event.pSubject->GetInstanceFactory()->GetName();
    if (event.bHasPosition)
        DebugPrint("Game event: %s %s (%s) at (%.3f, %.3f, %.3f)\n", GetGameEventName(event.eKind), pSubjectText, pClass,
                   event.vPosition.x, event.vPosition.y, event.vPosition.z);
    else
        DebugPrint("Game event: %s %s (%s)\n", GetGameEventName(event.eKind), pSubjectText, pClass);
}

// The actor's place in the game plane's frame, or in the world's without a running game plane.
bool FindPosition(TInstance* pSubject, TVector3& vPosition)
{
    TActor* pActor = Cast<TActor>(pSubject);
    const RwMatrix* pWorld = pActor != nullptr ? pActor->GetWorldTransform() : nullptr;
    // Without an actor or a transform vPosition stays untouched, and the event line is printed
    // without a place.
    if (pWorld == nullptr)
        return false;
    vPosition = pWorld->pos;
    TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane();
    const RwMatrix* pPlaneWorld = pPlane != nullptr ? pPlane->GetWorldTransform() : nullptr;
    // The plane measured in its own frame would come out at its origin, so it keeps its world
    // position.
    if (pPlaneWorld != nullptr && pPlane != pActor)
        InverseTransformPoint(&vPosition, pPlaneWorld, &pWorld->pos);
    return true;
}

// Counts the event, prints its line unless its kind is quiet, and hands it to the listener.
void Tell(const TGameEvent& event)
{
    // Counted before the listener runs, so a listener that reads the summary finds this event
    // included.
    Summary().Count(event.eKind);
    if (!IsQuiet(event.eKind))
        PrintEventLine(event);
    // Calling an empty std::function would throw, hence the test.
    if (Listener())
        Listener()(event);
}

} // namespace

const char* GetGameEventName(EGameEvent eKind)
{
    switch (eKind) {
    case EGameEvent::WaveGroupSpawned:
        return "WaveGroupSpawned";
    case EGameEvent::EnemyHit:
        return "EnemyHit";
    case EGameEvent::EnemyExploded:
        return "EnemyExploded";
    case EGameEvent::SectionEntered:
        return "SectionEntered";
    case EGameEvent::WaveStarted:
        return "WaveStarted";
    case EGameEvent::EnemySpawned:
        return "EnemySpawned";
    case EGameEvent::ShotFired:
        return "ShotFired";
    case EGameEvent::RocketFired:
        return "RocketFired";
    case EGameEvent::PickupCollected:
        return "PickupCollected";
    case EGameEvent::ExplosionStarted:
        return "ExplosionStarted";
    case EGameEvent::MidbossOn:
        return "MidbossOn";
    case EGameEvent::MidbossOff:
        return "MidbossOff";
    case EGameEvent::LifeLost:
        return "LifeLost";
    case EGameEvent::EnemyShotFired:
        return "EnemyShotFired";
    }
    // Reached by a value without a case above, so a new kind needs its own case to be named in the
    // log and the summary.
    return "Unknown";
}

void ReportGameEvent(EGameEvent eKind, TInstance* pSubject)
{
    if (!TAV_ASSERT(pSubject != NULL))
        return;
    TGameEvent event{eKind, pSubject, pSubject->GetId(), pSubject->GetName(), false, TVector3(0.0f, 0.0f, 0.0f)};
    event.bHasPosition = FindPosition(pSubject, event.vPosition);
    Tell(event);
}

void ReportGameEvent(EGameEvent eKind, TInstance* pSubject, const TVector3& vPosition)
{
    if (!TAV_ASSERT(pSubject != NULL))
        return;
    // The given position is taken as it is, without FindPosition, so even a subject that is no
    // actor gets a place.
    Tell({eKind, pSubject, pSubject->GetId(), pSubject->GetName(), true, vPosition});
}

FGameEventListener SetGameEventListener(FGameEventListener fnListener)
{
    return std::exchange(Listener(), std::move(fnListener));
}

void ReportLivesLeft(TInstance* pFighter, int32_t nLives)
{
    if (!TAV_ASSERT(pFighter != NULL))
        return;
    char sId[32];
    std::snprintf(sId, sizeof(sId), "0x%08" PRIX32, pFighter->GetId());
    // The name is copied into a std::string, so the entry outlives the fighter.
    Summary().SetLivesLeft(pFighter->GetName() != nullptr ? pFighter->GetName() : sId, nLives);
}

void TGameEventSummary::SetLivesLeft(const std::string& sFighter, int32_t nLives)
{
    // Updating in place keeps the order of first reports: A 3, B 3, then A 2 leaves A 2, B 3.
    // Fighters with equal names share one entry.
    for (auto& [sName, nLeft] : m_LivesLeft) {
        if (sName == sFighter) {
            nLeft = nLives;
            return;
        }
    }
    m_LivesLeft.emplace_back(sFighter, nLives);
}

const TGameEventSummary& GetGameEventSummary() { return Summary(); }

// The fresh summary also drops the fighters' lives; the listener stays installed.
void ResetGameEventSummary() { Summary() = TGameEventSummary(); }

void PrintGameEventSummary()
{
    // The kinds run without gaps from 0 to 13, so each index casts to a valid kind.
    for (size_t i = 0; i < GAME_EVENT_KIND_COUNT; ++i) {
        const auto eKind = static_cast<EGameEvent>(i);
        DebugPrint("Game events: %s %" PRIu32 "\n", GetGameEventName(eKind), Summary().GetCount(eKind));
    }
    for (const auto& [sFighter, nLives] : Summary().GetLivesLeft())
        DebugPrint("Game events: LivesLeft %s %" PRId32 "\n", sFighter.c_str(), nLives);
}
