/*
 * Turns the address of a member inside a live instance into text and back. Formatting looks up the
 * instance around the address, then the table entry at its offset; parsing resolves the instance,
 * the class and the field name in turn, then adds the entry's offset. The field and entry outputs
 * are written only on success, so a failed parse leaves the caller's values alone.
 */
#include "TAV/Design/FieldRef.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/Text.h"
#include "TAV/Design/FactoryRef.h"
#include "TAV/Design/PointerProperty.h"

char* FormatFieldRef(const void* pField, std::span<char> buffer)
{
    TMemberOwner owner = {};
    const TFieldEntry* pEntry = nullptr;
    if (pField != nullptr && FindMemberOwner(pField, owner))
        pEntry = owner.m_pFactory->FindField(owner.m_nOffset);
    if (pEntry == nullptr)
        return PrintInto(buffer, "NULL");
    char* pEnd = FormatPointer(owner.m_pInstance, buffer);
    return PrintInto(RemainingAfter(buffer, pEnd), ";%s.%s", owner.m_pFactory->GetName(), pEntry->m_pName);
}

bool ParseFieldRef(const char* pText, void*& rField, const char** ppEnd)
{
    const TFieldEntry* pEntry = nullptr;
    return ParseFieldRef(pText, rField, pEntry, ppEnd);
}

bool ParseFieldRef(const char* pText, void*& rField, const TFieldEntry*& rpEntry, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    if (MatchNull(pText, ppEnd)) {
        rField = nullptr;
        rpEntry = nullptr;
        return true;
    }
    const char* pEnd = nullptr;
    TInstance* pInstance = nullptr;
    TFactory* pFactory = nullptr;
    // Each test starts where the one before it stopped, so their order is the order of the text.
    if (!ParsePointer(pText, pInstance, &pEnd) || pInstance == nullptr || !MatchSeparator(pEnd, &pEnd) ||
        !ParseFactory(pEnd, pFactory, &pEnd) || pFactory == nullptr || *pEnd != '.')
        return false;
    char sName[256];
    if (!ScanItem(pEnd + 1, sName, &pEnd))
        return false;
    const TFieldEntry* pEntry = pFactory->FindFieldByName(sName);
    // The offset means something only in an instance of the class that declares it.
    const TFactory* pInstanceFactory = pInstance->GetInstanceFactory();
    if (pEntry == nullptr || pInstanceFactory == nullptr || !pInstanceFactory->IsDerivedFrom(pFactory))
        return false;
    // Offsets count bytes, hence the cast: an instance at 0x1000 and an offset of 0x20 give
    // 0x1020.
    rField = reinterpret_cast<char*>(pInstance) + pEntry->m_nOffset;
    rpEntry = pEntry;
    *ppEnd = pEnd;
    return true;
}
