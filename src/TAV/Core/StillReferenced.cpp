#include "TAV/Core/StillReferenced.h"

#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/SmartPtr.h"

#include <cinttypes>
#include <list>
#include <string>

namespace {

// An instance that died in the garbage run, with those of its referrers that have not died or
// been pointed elsewhere since. The names are copied: the description outlives the instance.
struct THeldReferrers {
    uint32_t m_nId;
    std::string m_sName;
    std::string m_sFactoryName;
    const void* m_pAddress;
    TNodeList m_Pointers;

    TDyingInstance Describe() const
    {
        return {m_nId, m_sName.c_str(), m_sFactoryName.c_str(), m_pAddress};
    }
};

// In the order the instances died.
std::list<THeldReferrers> s_HeldReferrers;

} // namespace

void TStillReferenced::Report(const TDyingInstance& instance, TNodeList& referrers)
{
    for (TNode* pNode = referrers.GetFirst(); pNode != referrers.GetEnd(); pNode = pNode->Next)
        TSmartPtrBase::FromNode(pNode)->m_pSubject = TAV_INVALID_PTR;
    if (g_nTerminateGarbageDepth > 0) {
        THeldReferrers& held = s_HeldReferrers.emplace_back();
        held.m_nId = instance.m_nId;
        held.m_sName = PrintableName(instance.m_pName);
        held.m_sFactoryName = instance.m_pFactoryName;
        held.m_pAddress = instance.m_pAddress;
        referrers.MoveAllToBack(held.m_Pointers);
        return;
    }
    while (!referrers.IsEmpty()) {
        TSmartPtrBase* pPointer = TSmartPtrBase::FromNode(referrers.GetFirst());
        Warn(instance, pPointer);
        pPointer->m_Node.Unlink();
    }
}

void TStillReferenced::ReportHeldPointers()
{
    while (!s_HeldReferrers.empty()) {
        THeldReferrers& held = s_HeldReferrers.front();
        const TDyingInstance instance = held.Describe();
        while (!held.m_Pointers.IsEmpty()) {
            TSmartPtrBase* pPointer = TSmartPtrBase::FromNode(held.m_Pointers.GetFirst());
            Warn(instance, pPointer);
            pPointer->m_Node.Unlink();
        }
        s_HeldReferrers.pop_front();
    }
}

void TStillReferenced::Warn(const TDyingInstance& instance, const TSmartPtrBase* pPointer)
{
    const char* pName = PrintableName(instance.m_pName);
    const TInstance* pOwner = FindInstanceContaining(pPointer);
    // A list keeps its entries in memory of its own, apart from the instance that holds the list:
    // such an entry cannot be told from a local or global pointer, and is not named as either.
    if (pOwner == nullptr) {
        DebugPrint("WARNING: Instance (id=0x%08" PRIx32 " name='%s' type='%s' addr=" TAV_PRI_ADDR
                   ") is deleted\n         but is still referenced from outside every instance: a list's entry, "
                   "a local or a global pointer (addr=" TAV_PRI_ADDR ")\n",
                   instance.m_nId, pName, instance.m_pFactoryName, AddressValue(instance.m_pAddress),
                   AddressValue(pPointer));
        return;
    }
    DebugPrint("WARNING: Instance (id=0x%08" PRIx32 " name='%s' type='%s' addr=" TAV_PRI_ADDR
               ") is deleted\n         but is still referenced by (id=0x%08" PRIx32 " name='%s' type='%s' addr=" TAV_PRI_ADDR
               ")\n",
               instance.m_nId, pName, instance.m_pFactoryName, AddressValue(instance.m_pAddress), pOwner->GetId(),
               PrintableName(GetIdMap().GetName(pOwner->GetId())), pOwner->GetInstanceFactory()->GetName(),
               AddressValue(pOwner));
}
