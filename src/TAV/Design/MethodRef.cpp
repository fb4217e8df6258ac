/*
 * Names bound methods as text and finds them again through the class tables. Formatting searches
 * from the instance's own class up through its parents, while parsing looks only in the class that
 * the text names, which is the one formatting wrote. Parsing sets its method and class outputs
 * only on success.
 */
#include "TAV/Design/MethodRef.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/Text.h"
#include "TAV/Design/FactoryRef.h"

const TMethodEntry* FindMethodOf(const TInstance* pObject, TMethod pMethod, const TFactory** ppClass)
{
    if (pObject == nullptr || pMethod == nullptr)
        return nullptr;
    // The most derived class comes first, so when several tables list the same value the nearest
    // one gives the name.
    for (const TFactory* pClass = pObject->GetInstanceFactory(); pClass != nullptr; pClass = pClass->GetParent()) {
        if (const TMethodEntry* pEntry = pClass->FindMethod(pMethod)) {
            // *ppClass is written only on a match, so callers set it beforehand.
            if (ppClass != nullptr)
                *ppClass = pClass;
            return pEntry;
        }
    }
    return nullptr;
}

char* FormatMethod(const TInstance* pObject, TMethod pMethod, std::span<char> buffer)
{
    const TFactory* pClass = nullptr;
    if (const TMethodEntry* pEntry = FindMethodOf(pObject, pMethod, &pClass))
        return PrintInto(buffer, "%s.%s", pClass->GetName(), pEntry->m_pName);
    return PrintInto(buffer, "NULL");
}

bool ParseMethod(const char* pText, TMethod& rMethod, TFactory*& rClass, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    if (MatchNull(pText, ppEnd)) {
        rMethod = nullptr;
        rClass = nullptr;
        return true;
    }
    const char* pEnd = nullptr;
    TFactory* pFactory = nullptr;
    // A "NULL" class is refused here, as it has no method table to search.
    if (!ParseFactory(pText, pFactory, &pEnd) || pFactory == nullptr || *pEnd != '.')
        return false;
    char sName[256];
    if (!ScanIdentifier(pEnd + 1, sName, &pEnd))
        return false;
    const TMethodEntry* pEntry = pFactory->FindMethodByName(sName);
    if (pEntry == nullptr)
        return false;
    rMethod = pEntry->m_pMethod;
    rClass = pFactory;
    *ppEnd = pEnd;
    return true;
}
