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

FGameEventListener& Listener()
{
    static FGameEventListener s_fnListener;
    return s_fnListener;
}

// The actor's place in the game plane's frame, or in the world's without a running game plane.
bool FindPosition(TInstance* pSubject, TVector3& vPosition)
{
    TActor* pActor = Cast<TActor>(pSubject);
    const RwMatrix* pWorld = pActor != nullptr ? pActor->GetWorldTransform() : nullptr;
    if (pWorld == nullptr)
        return false;
    vPosition = pWorld->pos;
    TGamePlaneActor* pPlane = TGameLevel::GetCurrentGamePlane();
    const RwMatrix* pPlaneWorld = pPlane != nullptr ? pPlane->GetWorldTransform() : nullptr;
    if (pPlaneWorld != nullptr && pPlane != pActor)
        InverseTransformPoint(&vPosition, pPlaneWorld, &pWorld->pos);
    return true;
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
    }
    return "Unknown";
}

void ReportGameEvent(EGameEvent eKind, TInstance* pSubject)
{
    if (!TAV_ASSERT(pSubject != NULL))
        return;
    TGameEvent event{eKind, pSubject, pSubject->GetId(), pSubject->GetName(), false, TVector3(0.0f, 0.0f, 0.0f)};
    event.bHasPosition = FindPosition(pSubject, event.vPosition);

    char sSubject[32];
    const char* pSubjectText = event.pSubjectName;
    if (pSubjectText == nullptr) {
        std::snprintf(sSubject, sizeof(sSubject), "0x%08" PRIX32, event.nSubjectId);
        pSubjectText = sSubject;
    }
    const char* pClass = pSubject->GetInstanceFactory()->GetName();
    if (event.bHasPosition)
        DebugPrint("Game event: %s %s (%s) at (%.3f, %.3f, %.3f)\n", GetGameEventName(eKind), pSubjectText, pClass,
                   event.vPosition.x, event.vPosition.y, event.vPosition.z);
    else
        DebugPrint("Game event: %s %s (%s)\n", GetGameEventName(eKind), pSubjectText, pClass);

    if (Listener())
        Listener()(event);
}

FGameEventListener SetGameEventListener(FGameEventListener fnListener)
{
    return std::exchange(Listener(), std::move(fnListener));
}
