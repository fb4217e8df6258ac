/*
 * Each override logs the event with the name of the other party, then hands the call to the base
 * class. CreateCollisionPair returns the base's pair unchanged, so the logging does not alter what
 * the actor answers.
 */
#include "TestPhysicalActor.h"

#include "Game/SolidSupport/CollisionObject.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TTestPhysicalActor, TPhysicalActor, FACTORY_PRIORITY_ACTOR, 1);

namespace {

// The name of the actor that observes the object.
std::string OwnerName(TCollisionObject* pObject)
{
    // A null object and an object without an observer both end as "?", which gives an entry such
    // as "hit ?".
    ICollisionObserver* pObserver = pObject != nullptr ? pObject->GetObserver() : nullptr;
    return pObserver != nullptr ? NameOf(pObserver->GetInstance()) : "?";
}

} // namespace

void TTestPhysicalActor::OnCollision(TCollisionObject* pOther)
{
    LogActivity(this, "hit " + OwnerName(pOther));
    TPhysicalActor::OnCollision(pOther);
}

void TTestPhysicalActor::OnLevelCollision(const TLevelCollisionInfo* pInfo)
{
    LogActivity(this, "hit the level");
    TPhysicalActor::OnLevelCollision(pInfo);
}

std::unique_ptr<TCollisionPair> TTestPhysicalActor::CreateCollisionPair(TCollisionObject* pOther)
{
    LogActivity(this, "asked " + OwnerName(pOther));
    return TPhysicalActor::CreateCollisionPair(pOther);
}
