/*
 * Writes a class as its name and finds it again through FindClassNamed.
 */
#include "TAV/Design/FactoryRef.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/Text.h"

char* FormatFactory(const TFactory* pFactory, std::span<char> buffer)
{
    return PrintInto(buffer, "%s", pFactory != nullptr ? pFactory->GetName() : "NULL");
}

bool ParseFactory(const char* pText, TFactory*& rFactory, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    // Tested before the identifier scan, which would otherwise look up a class called NULL. True
    // with a null rFactory means "no class", so callers must tell failure by the answer, not the
    // pointer.
    if (MatchNull(pText, ppEnd)) {
        rFactory = nullptr;
        return true;
    }
    const char* pEnd = nullptr;
    char sName[256];
    if (!ScanIdentifier(pText, sName, &pEnd))
        return false;
    TFactory* pFactory = FindClassNamed(sName);
    if (pFactory == nullptr)
        return false;
    rFactory = pFactory;
    *ppEnd = pEnd;
    return true;
}
