#include "TAV/Design/MethodRef.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/Text.h"
#include "TAV/Design/FactoryRef.h"

char* FormatMethod(TMethod pMethod, std::span<char> buffer)
{
    if (pMethod != nullptr) {
        for (TFactory::TListIterator it(GetFactoryList()); it.Next();)
            if (const TMethodEntry* pEntry = it.Get()->FindMethod(pMethod))
                return PrintInto(buffer, "%s.%s", it.Get()->GetName(), pEntry->m_pName);
    }
    return PrintInto(buffer, "NULL");
}

bool ParseMethod(const char* pText, TMethod& rMethod, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    if (MatchNull(pText, ppEnd)) {
        rMethod = nullptr;
        return true;
    }
    const char* pEnd = nullptr;
    TFactory* pFactory = nullptr;
    if (!ParseFactory(pText, pFactory, &pEnd) || pFactory == nullptr || *pEnd != '.')
        return false;
    char sName[256];
    if (!ScanIdentifier(pEnd + 1, sName, &pEnd))
        return false;
    const TMethodEntry* pEntry = pFactory->FindMethodByName(sName);
    if (pEntry == nullptr)
        return false;
    rMethod = pEntry->m_pMethod;
    *ppEnd = pEnd;
    return true;
}
