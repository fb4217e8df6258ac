/*
 * Finds objects of the running level by property name, so that callers need not know the level's
 * class. Both getters share one template, which goes from application to level to property to
 * target and gives up with NULL at the first link that fails.
 */
#include "Game/Engine/ActorSystem/CurrentGameLevel.h"

#include "Game/Engine/ActorSystem/Actor.h"
#include "Game/Main/Application/Application.h"
#include "Game/SolidSupport/CollisionSoup.h"
#include "TAV/Core/Cast.h"
#include "TAV/Design/FactoryNode.h"

namespace {

// The instance that the current level's pointer property of that name holds, as a T.
template <class T>
T* CurrentLevelTarget(const char* pPropertyName)
{
    TApplication* pApplication = TApplication::GetSingleton();
    TInstance* pLevel = pApplication != nullptr ? pApplication->GetCurLevel() : nullptr;
    if (pLevel == nullptr || static_cast<void*>(pLevel) == TAV_INVALID_PTR)
        return nullptr;
    const TFactoryNode* pMember = FindMember(&pLevel->GetInstanceFactory()->GetMemberList(), pPropertyName);
    // The type is checked before the read, because the payload is then taken as a TInstance
    // pointer.
    if (pMember == nullptr || pMember->GetType() != PROPERTY_POINTER)
        return nullptr;
    TVariant value;
    pMember->Get(pLevel, value);
    TInstance* pTarget = value.Payload<TInstance*>();
    return static_cast<void*>(pTarget) != TAV_INVALID_PTR ? Cast<T>(pTarget) : nullptr;
}

} // namespace

TCollisionSoup* GetCurrentCollisionSoup() { return CurrentLevelTarget<TCollisionSoup>("CollisionSoup"); }

TActor* GetCurrentGamePlaneActor() { return CurrentLevelTarget<TActor>("GamePlaneActor"); }
