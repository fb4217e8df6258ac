#pragma once
// Walks over the instances of every class. They follow the factory list, highest priority
// first, except DestroyInstances, which starts from the lowest.
#include "TAV/Core/Context.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/InstanceMap.h"

#include <cstddef>
#include <cstdint>

class IErrorReporter;

// TFactory::ForEachInstance of every factory, first to last.
void ForEachInstance(uint32_t nListMask, TContextMask nContextMask, TInstanceCallback fnCallback, void* pUser);

// OnPropertiesChanged, and Check with the reporter, on every instance of both lists in the mask.
void NotifyAllPropertiesChanged(TContextMask nContextMask);
void CheckAllInstances(IErrorReporter* pReporter, TContextMask nContextMask);

// Puts every instance of the selected lists in the mask into the map under its id; list by
// list, factory by factory, so a later instance of an id replaces an earlier one.
void CollectInstances(uint32_t nListMask, TContextMask nContextMask, TInstanceMap& map);

// The live instance whose memory holds the address, or NULL.
TInstance* FindInstanceContaining(const void* pAddress);

struct TMemberOwner {
    // The most basic class whose instances still contain the offset.
    TFactory* m_pFactory;
    TInstance* m_pInstance;
    size_t m_nOffset;
};

// Like FindInstanceContaining, with the address's offset in the instance and the class that
// declares the member there.
bool FindMemberOwner(const void* pAddress, TMemberOwner& owner);

// The first instance of the class or of a class derived from it, or NULL.
TInstance* FindFirstInstanceOf(const TFactory* pFactory);

// Marks every root instance in the mask as garbage, lowest-priority classes first (each class's
// created instances, then its global ones). Owned instances die with their owners.
void MarkInstancesAsGarbage(TContextMask nContextMask);

// MarkInstancesAsGarbage, then destroys them (and whatever was queued before them, first) in
// one garbage run, and purges the kit's free lists. References among the instances that die in
// that run are no dangling ones and go unreported.
void DestroyInstances(TContextMask nContextMask);
