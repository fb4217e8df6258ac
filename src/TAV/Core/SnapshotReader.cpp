/*
 * Rebuilds instances from a snapshot in passes whose order matters. The factory table is first
 * read into plain records; then each record is matched to a live instance or given a new one, and
 * its cookies are mapped. Only after that are the states read, because a state may refer to an
 * instance whose record comes later. Initialisation comes last, and a failure in the placing or
 * state pass goes through Abandon.
 */
#include "TAV/Core/SnapshotReader.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/CookieList.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/GlobalInstance.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/InstanceWalks.h"

#include <algorithm>

bool TSnapshotReader::Restore(TInstanceMap* pSelection)
{
    if (!ReadHeader() || !ReadFactoryTable() || !CheckMarker())
        return false;
    if (!IsPartial()) {
        // Old instances must go before the globals are made again, and the globals must exist
        // before PlaceInstances looks for them.
        DestroyInstances(m_nContextMask);
        CreateGlobalInstances(m_nContextMask, 0);
    }
    if (!PlaceInstances(pSelection)) {
        Abandon(pSelection);
        return false;
    }
    if (!IsPartial()) {
        uint32_t nLastUniqueId = 0;
        Read(nLastUniqueId);
        // Instances outside the mask may have taken unnamed ids since the snapshot was taken;
        // going back would hand those ids out a second time.
        g_nLastUniqueId = std::max(g_nLastUniqueId, nLastUniqueId);
    }
    if (!ReadStates()) {
        Abandon(pSelection);
        return false;
    }
    // A separate loop, so that each instance is initialised when the states of all the others are
    // already in place. Records that are not covered may have no instance at all.
    for (int i = 0; i < m_aRecords.GetLength(); ++i)
        if (m_aRecords[i].m_bCovered)
            m_aRecords[i].m_pInstance->Initialize(true);
    return true;
}

bool TSnapshotReader::ReadHeader()
{
    uint8_t nPartial = 0;
    uint32_t nExternals = 0;
    // Results of the first reads can be ignored: a failure is lasting, so the check on the last
    // read catches it too.
    Read(m_nContextMask);
    Read(nPartial);
    m_bPartial = nPartial != 0;
    if (!Read(nExternals))
        return false;
    const int numObjects = static_cast<int>(nExternals);
    // External objects are paired with their cookies by position alone, so both sides must have
    // registered equally many.
    if (!TAV_ASSERT(numObjects == m_aExternalRefableObjects.GetLength()))
        return Fail();
    for (int i = 0; i < numObjects; ++i) {
        uint32_t nCookie = 0;
        Read(nCookie);
        MapCookie(nCookie, m_aExternalRefableObjects[i]);
    }
    return CheckMarker();
}

bool TSnapshotReader::ReadFactoryTable()
{
    uint32_t nFactories = 0;
    Read(nFactories);
    // A corrupt count cannot keep the loop running: the first read past the end marks the snapshot
    // as failed and stops it.
    for (uint32_t i = 0; i < nFactories && !HasFailed(); ++i)
        ReadFactory();
    return !HasFailed();
}

bool TSnapshotReader::ReadFactory()
{
    char sName[MAX_STRING_LENGTH + 1];
    if (!ReadString(sName))
        return false;
    TFactory* pFactory = FindFactory(sName);
    if (!TAV_ASSERT(pFactory != NULL))
        return Fail();
    uint32_t nCookie = 0;
    Read(nCookie);
    // The factory itself can be the target of a reference, so it gets a cookie like an instance.
    MapCookie(nCookie, pFactory);

    uint32_t nMethods = 0;
    Read(nMethods);
    for (uint32_t i = 0; i < nMethods && !HasFailed(); ++i) {
        uint32_t nMethodCookie = 0;
        Read(nMethodCookie);
        ReadString(sName);
        // A method that the class no longer has stands for nothing.
        if (const TMethodEntry* pEntry = pFactory->FindMethodByName(sName))
            MapMethodCookie(nMethodCookie, pEntry->m_pMethod);
    }

    uint32_t nOthers = 0;
    uint32_t nCovered = 0;
    Read(nOthers);
    Read(nCovered);
    // The two groups are told apart only by their order in the buffer: first the records without a
    // state, then the covered ones.
    for (uint32_t i = 0; i < nOthers && !HasFailed(); ++i)
        ReadRecord(pFactory, false);
    for (uint32_t i = 0; i < nCovered && !HasFailed(); ++i)
        ReadRecord(pFactory, true);
    return !HasFailed();
}

bool TSnapshotReader::ReadRecord(TFactory* pFactory, bool bCovered)
{
    // The cookies of all records share one array. With 5 already stored, a record with 3 members
    // starts at 5 and owns the indices 5 to 7.
    TRecord record = {pFactory, 0, 0, 0, false, bCovered, m_aMemberCookies.GetLength(), 0, nullptr, false};
    uint32_t nMembers = 0;
    uint8_t nGlobal = 0;
    Read(record.m_nCookie);
    Read(record.m_nId);
    Read(record.m_nContext);
    Read(nGlobal);
    record.m_bGlobal = nGlobal != 0;
    if (!Read(nMembers))
        return false;
    // Checked before the loop, which adds an array element for each member whether or not the read
    // succeeds.
    if (!TAV_ASSERT(nMembers <= TCookieList::MAX_COOKIES))
        return Fail();
    record.m_nMembers = static_cast<int>(nMembers);
    for (uint32_t i = 0; i < nMembers; ++i)
        Read(m_aMemberCookies.AddNew());
    m_aRecords.Add(record);
    return !HasFailed();
}

bool TSnapshotReader::PlaceInstances(TInstanceMap* pSelection)
{
    // Collected once, before any record creates an instance, so an uncovered record cannot be
    // matched to one that this loop has just made.
    TInstanceMap liveInstances(257);
    CollectInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS, liveInstances);
    for (int i = 0; i < m_aRecords.GetLength(); ++i)
        if (!PlaceInstance(m_aRecords[i], liveInstances, pSelection))
            return false;
    return true;
}

bool TSnapshotReader::PlaceInstance(TRecord& record, const TInstanceMap& liveInstances, TInstanceMap* pSelection)
{
    // Finding no match is no failure here: the cookie stays unmapped and reads as NULL later.
    if (!record.m_bCovered) {
        // The live instance of the recorded id, when it is of the recorded class.
        const auto* pEntry = liveInstances.Find(record.m_nId);
        if (pEntry != nullptr && pEntry->Value->GetInstanceFactory() == record.m_pFactory)
            record.m_pInstance = pEntry->Value;
    } else if (record.m_bGlobal) {
        record.m_pInstance = FindGlobal(record);
        if (!TAV_ASSERT(record.m_pInstance != NULL))
            return Fail();
        // Taking the id also marks a fresh global as used, so FindGlobal will not offer it to the
        // next record of the class.
        if (record.m_pInstance->GetId() == 0)
            record.m_pInstance->SetId(record.m_nId);
    } else {
        const uint8_t nFormerContext = g_nCurrentContext;
        // The global holds the recorded context only during the creation and is put back before
        // the NULL check, so a failed creation leaves it unchanged too.
        g_nCurrentContext = record.m_nContext;
        record.m_pInstance = record.m_pFactory->CreateInstance(0);
        g_nCurrentContext = nFormerContext;
        if (record.m_pInstance == nullptr)
            return Fail();
        // Set before the later steps that can fail, so that Abandon finds the instance.
        record.m_bCreated = true;
        // In a partial restore the instance with the recorded id may still be alive, so the copy
        // needs an id of its own.
        record.m_pInstance->SetId(IsPartial() ? TInstance::NewUniqueId() : record.m_nId);
    }
    if (record.m_pInstance == nullptr)
        return true;
    // The selection is keyed by id, so this must follow SetId; Abandon removes the entry by the
    // same id.
    if (record.m_bCovered && IsPartial() && pSelection != nullptr)
        pSelection->Set(record.m_pInstance->GetId(), record.m_pInstance);
    MapCookie(record.m_nCookie, record.m_pInstance);
    return MapMemberCookies(record);
}

TInstance* TSnapshotReader::FindGlobal(const TRecord& record)
{
    // A partial restore finds the global by its id; a full one made the globals of its context
    // again, without ids yet.
    TInstance* pFresh = nullptr;
    // The search goes on after a fresh global is found, because an exact id match further down the
    // list takes precedence.
    for (TInstance::TListIterator it(record.m_pFactory->GetInstanceList(0)); it.Next();) {
        if (it.Get()->GetId() == record.m_nId)
            return it.Get();
        if (pFresh == nullptr && it.Get()->GetId() == 0 && it.Get()->GetContext() == record.m_nContext)
            pFresh = it.Get();
    }
    return pFresh;
}

bool TSnapshotReader::MapMemberCookies(const TRecord& record)
{
    // The members come in the fixed order of the class, so the i-th cookie recorded stands for
    // the i-th member of the instance that now takes the record's place.
    TCookieList members;
    record.m_pInstance->CollectCookies(&members);
    // With a different count the pairing by position would map cookies to the wrong members.
    if (!TAV_ASSERT_MSG(members.GetCount() == record.m_nMembers, "The snapshot lists other members than the class has"))
        return Fail();
    for (int i = 0; i < record.m_nMembers; ++i)
        MapCookie(m_aMemberCookies[record.m_iFirstMember + i], members.Get(i));
    return true;
}

bool TSnapshotReader::ReadStates()
{
    for (int i = 0; i < m_aRecords.GetLength(); ++i) {
        // The buffer holds neither a marker nor a state for these records, so reading one would
        // shift all that follow.
        if (!m_aRecords[i].m_bCovered)
            continue;
        // The marker before each state shows whether the previous ReadSnapshot consumed exactly
        // what was written for it.
        if (!CheckMarker())
            return false;
        m_aRecords[i].m_pInstance->ReadSnapshot(this);
        if (HasFailed())
            return false;
    }
    return true;
}

void TSnapshotReader::Abandon(TInstanceMap* pSelection)
{
    for (int i = 0; i < m_aRecords.GetLength(); ++i) {
        TRecord& record = m_aRecords[i];
        if (!record.m_bCreated)
            continue;
        if (pSelection != nullptr && IsPartial())
            pSelection->Remove(pSelection->Find(record.m_pInstance->GetId()));
        // An owned instance dies with its owner.
        if (record.m_pInstance->IsRootInstance())
            MarkAsGarbage(record.m_pInstance);
    }
    // Run once after the loop, since a later record may belong to an owner marked earlier and is
    // still asked for its id and ownership above.
    TerminateGarbage();
}
