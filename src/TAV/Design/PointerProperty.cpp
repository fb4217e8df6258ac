/*
 * Turns an instance pointer into text and back by way of the instance's id, so a non-null pointer
 * reads back only while a live instance carries that id.
 */
#include "TAV/Design/PointerProperty.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/Text.h"
#include "TAV/Design/IdProperty.h"

namespace {

// Id 0 stands for no instance: an instance that has not taken an id yet is never found by it.
TInstance* FindInstanceOfId(uint32_t nId)
{
    if (nId == 0)
        return nullptr;
    // Once the map is set its answer is final: a miss returns null here and does not fall through
    // to the factory walk.
    if (g_pInstanceMap != nullptr) {
        const TInstanceMap::TEntry* pEntry = g_pInstanceMap->Find(nId);
        return pEntry != nullptr ? pEntry->Value : nullptr;
    }
    for (TFactory::TListIterator it(GetFactoryList()); it.Next();)
        if (TInstance* pInstance = it.Get()->FindInstance(nId))
            return pInstance;
    return nullptr;
}

} // namespace

char* FormatPointer(const TInstance* pInstance, std::span<char> buffer)
{
    if (pInstance == nullptr)
        return PrintInto(buffer, "NULL");
    char* pEnd = PrintInto(buffer, "REF:");
    return FormatId(pInstance->GetId(), RemainingAfter(buffer, pEnd), GetNumericIdMode());
}

bool ParsePointer(const char* pText, TInstance*& rInstance, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    // Null is a successful result, so callers must tell failure by the return value, not by the
    // pointer.
    if (MatchNull(pText, ppEnd)) {
        rInstance = nullptr;
        return true;
    }
    // The id is read into locals, so an unreadable or unknown one leaves rInstance as it was.
    const char* pEnd = nullptr;
    uint32_t nId = 0;
    if (!ParseId(pText, nId, &pEnd))
        return false;
    TInstance* pInstance = FindInstanceOfId(nId);
    if (pInstance == nullptr)
        return false;
    rInstance = pInstance;
    *ppEnd = pEnd;
    return true;
}
