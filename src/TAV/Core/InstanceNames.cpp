/*
 * Thin lookups over the single id map, plus NULL-tolerant wrappers around TInstance's own
 * accessors, so that callers holding an optional instance need no test first.
 */
#include "TAV/Core/InstanceNames.h"

#include "TAV/Core/Factory.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Core/Instance.h"

const char* GetNameOfId(uint32_t nId) { return GetIdMap().GetName(nId); }

TInstance* FindInstanceById(uint32_t nId) { return GetIdMap().GetInstance(nId); }

TInstance* FindInstanceByName(const char* pName) { return GetIdMap().GetInstance(GetIdMap().GetId(pName)); }

const char* GetNameOfInstance(const TInstance* pInstance)
{
    return pInstance != nullptr ? pInstance->GetName() : "NULL";
}

uint32_t GetIdOfInstance(const TInstance* pInstance) { return pInstance != nullptr ? pInstance->GetId() : 0; }

// The fallback asks the virtual GetInstanceFactory, so an unnamed instance reports the class its
// override answers for, not the type of the pointer passed.
const char* GetNameOrClassName(const TInstance* pInstance)
{
    if (pInstance == nullptr)
        return "(null)";
    const char* pName = pInstance->GetName();
    return pName != nullptr ? pName : pInstance->GetInstanceFactory()->GetName();
}

void SetInstanceName(TInstance* pInstance, const char* pName)
{
    if (pInstance != nullptr)
        pInstance->SetName(pName);
}

void DumpIdMap() { GetIdMap().Dump(); }
