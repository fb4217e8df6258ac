/*
 * Walks the factory list and, through each factory, its global and created instance lists,
 * filtering by context where a mask is given. Both address lookups share one linear search that
 * compares the address with each instance's memory range. Tear-down is split in two: root
 * instances are marked first, then a single garbage run destroys them.
 */
#include "TAV/Core/InstanceWalks.h"

#include "Kits/RenderWare/RwFreeList.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/Instance.h"

namespace {

constexpr int GLOBAL_LIST = 0;
constexpr int CREATED_LIST = 1;

// The lower bound is tested first because the unsigned subtraction would wrap for an address below
// the start. The end is exclusive: an instance at 0x1000 of size 0x40 holds 0x103F but not 0x1040.
bool HoldsAddress(TFactory* pFactory, TInstance* pInstance, const void* pAddress)
{
    const auto nStart = reinterpret_cast<uintptr_t>(pInstance);
    const auto nAddress = reinterpret_cast<uintptr_t>(pAddress);
    return nAddress >= nStart && nAddress - nStart < pFactory->GetInstanceSize();
}

// The two results are written only when a holder is found.
bool FindHolder(const void* pAddress, TFactory*& pHolderFactory, TInstance*& pHolder)
{
    for (TFactory::TListIterator it(GetFactoryList()); it.Next();)
        for (int iList : {GLOBAL_LIST, CREATED_LIST})
            for (TInstance::TListIterator itInstance(it.Get()->GetInstanceList(iList)); itInstance.Next();)
                if (HoldsAddress(it.Get(), itInstance.Get(), pAddress)) {
                    pHolderFactory = it.Get();
                    pHolder = itInstance.Get();
                    return true;
                }
    return false;
}

} // namespace

void ForEachInstance(uint32_t nListMask, TContextMask nContextMask, TInstanceCallback fnCallback, void* pUser)
{
    for (TFactory::TListIterator it(GetFactoryList()); it.Next();)
        it.Get()->ForEachInstance(nListMask, nContextMask, fnCallback, pUser);
}

void NotifyAllPropertiesChanged(TContextMask nContextMask)
{
    ForEachInstance(INSTANCE_LISTS_ALL, nContextMask, [](TInstance* pInstance, void*) { pInstance->OnPropertiesChanged(); },
                    nullptr);
}

void CheckAllInstances(IErrorReporter* pReporter, TContextMask nContextMask)
{
    // The lambda captures nothing, so the reporter travels through the user pointer and is cast
    // back inside.
    ForEachInstance(
        INSTANCE_LISTS_ALL, nContextMask,
        [](TInstance* pInstance, void* pUser) { pInstance->Check(static_cast<IErrorReporter*>(pUser)); }, pReporter);
}

void CollectInstances(uint32_t nListMask, TContextMask nContextMask, TInstanceMap& map)
{
    for (int iList : {GLOBAL_LIST, CREATED_LIST}) {
        // Bit i of the mask selects list i: mask 2 skips the global list and takes the created
        // one, mask 3 takes both.
        if ((nListMask & (1u << iList)) == 0)
            continue;
        for (TFactory::TListIterator it(GetFactoryList()); it.Next();)
            for (TInstance::TListIterator itInstance(it.Get()->GetInstanceList(iList)); itInstance.Next();)
                if (MatchesContextMask(nContextMask, itInstance.Get()))
                    map.Set(itInstance.Get()->GetId(), itInstance.Get());
    }
}

TInstance* FindInstanceContaining(const void* pAddress)
{
    TFactory* pFactory = nullptr;
    TInstance* pInstance = nullptr;
    return FindHolder(pAddress, pFactory, pInstance) ? pInstance : nullptr;
}

bool FindMemberOwner(const void* pAddress, TMemberOwner& owner)
{
    if (!FindHolder(pAddress, owner.m_pFactory, owner.m_pInstance))
        return false;
    owner.m_nOffset = reinterpret_cast<uintptr_t>(pAddress) - reinterpret_cast<uintptr_t>(owner.m_pInstance);
    // Climbs while the parent's instances are still large enough to cover the offset. With sizes
    // 48, 64 and 96 from base to derived, offset 50 climbs from 96 to 64 and stops there, while
    // offset 70 stays at 96.
    while (owner.m_pFactory->GetParent() != nullptr && owner.m_pFactory->GetParent()->GetInstanceSize() > owner.m_nOffset)
        owner.m_pFactory = owner.m_pFactory->GetParent();
    return true;
}

// Factory list order decides, so an instance of a derived class is returned before one of the
// class itself if its factory comes earlier.
TInstance* FindFirstInstanceOf(const TFactory* pFactory)
{
    for (TFactory::TListIterator it(GetFactoryList()); it.Next();) {
        if (!it.Get()->IsDerivedFrom(pFactory))
            continue;
        for (int iList : {GLOBAL_LIST, CREATED_LIST})
            if (TInstance::TListIterator itInstance(it.Get()->GetInstanceList(iList)); itInstance.Next())
                return itInstance.Get();
    }
    return nullptr;
}

void MarkInstancesAsGarbage(TContextMask nContextMask)
{
    for (TFactory::TReverseListIterator it(GetFactoryList()); it.Next();)
        for (int iList : {CREATED_LIST, GLOBAL_LIST})
            for (TInstance::TListIterator itInstance(it.Get()->GetInstanceList(iList)); itInstance.Next();)
                if (MatchesContextMask(nContextMask, itInstance.Get()) && itInstance.Get()->IsRootInstance())
                    MarkAsGarbage(itInstance.Get());
}

void DestroyInstances(TContextMask nContextMask)
{
    MarkInstancesAsGarbage(nContextMask);
    TerminateGarbage();
    // Purged last, so that free-list blocks emptied by the dying instances can be released too.
    RwFreeListPurgeAllFreeLists();
}
