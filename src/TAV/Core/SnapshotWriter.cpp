/*
 * Writes a snapshot front to back in one pass: a header, the factory table, then the data of the
 * covered instances. Covers makes the choice both for the table and for the data, so the
 * selection, the mask and the instance lists must stay unchanged while Save runs. The data section
 * names no instance itself; its order is that of the covered records in the table, because both
 * come from ForEachOf.
 */
#include "TAV/Core/SnapshotWriter.h"

#include "TAV/Core/CookieList.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/Instance.h"

namespace {

constexpr int SNAPSHOT_GLOBAL_LIST = 0;
constexpr int SNAPSHOT_CREATED_LIST = 1;

// Calls fn for every instance of the factory, global ones first, each list in order.
template <class F>
void ForEachOf(TFactory* pFactory, F fn)
{
    for (int iList : {SNAPSHOT_GLOBAL_LIST, SNAPSHOT_CREATED_LIST})
        for (TInstance::TListIterator it(pFactory->GetInstanceList(iList)); it.Next();)
            fn(it.Get());
}

} // namespace

bool TSnapshotWriter::Save(TContextMask nContextMask, TInstanceMap* pSelection)
{
    m_nContextMask = nContextMask;
    m_bPartial = pSelection != nullptr;
    m_pSelection = pSelection;
    // In a partial snapshot Covers looks only at the selection, so the globals must be in it
    // before the first factory is written. The caller's map keeps these additions.
    if (m_bPartial)
        for (TFactory::TListIterator it(GetFactoryList()); it.Next();)
            for (TInstance::TListIterator itGlobal(it.Get()->GetInstanceList(SNAPSHOT_GLOBAL_LIST)); itGlobal.Next();)
                pSelection->Set(itGlobal.Get()->GetId(), itGlobal.Get());

    Write(m_nContextMask);
    Write(static_cast<uint8_t>(m_bPartial));
    Write(static_cast<uint32_t>(m_aExternalRefableObjects.GetLength()));
    for (int i = 0; i < m_aExternalRefableObjects.GetLength(); ++i)
        WriteObject(m_aExternalRefableObjects[i]);
    WriteMarker();

    Write(static_cast<uint32_t>(GetFactoryList().GetCount()));
    for (TFactory::TListIterator it(GetFactoryList()); it.Next();)
        WriteFactory(it.Get());
    WriteMarker();

    // This word exists only in full snapshots; the partial flag in the header tells whether to
    // expect it.
    if (!m_bPartial)
        Write(g_nLastUniqueId);
    for (TFactory::TListIterator it(GetFactoryList()); it.Next();)
        ForEachOf(it.Get(), [this](TInstance* pInstance) {
            if (!Covers(pInstance))
                return;
            WriteMarker();
            pInstance->WriteSnapshot(this);
        });
    // The single writes are not checked on the way; a buffer that was too small shows up here.
    return !HasFailed();
}

bool TSnapshotWriter::Covers(TInstance* pInstance) const
{
    if (m_pSelection != nullptr) {
        // Finding the id is not enough: an instance that shares its id with a selected one, but is
        // not the stored object, stays uncovered.
        const auto* pEntry = m_pSelection->Find(pInstance->GetId());
        return pEntry != nullptr && pEntry->Value == pInstance;
    }
    return MatchesContextMask(m_nContextMask, pInstance);
}

void TSnapshotWriter::WriteFactory(TFactory* pFactory)
{
    WriteString(pFactory->GetName());
    WriteObject(pFactory);
    const int nMethods = pFactory->GetMethodCount();
    Write(static_cast<uint32_t>(nMethods));
    for (int i = 0; i < nMethods; ++i) {
        WriteMethod(pFactory->GetMethods()[i].m_pMethod);
        WriteString(pFactory->GetMethods()[i].m_pName);
    }

    // Counted in a pass of its own because both counts stand before the records. With instances A,
    // B, C and only B covered, it writes 2, 1 and then the records A, C, B.
    uint32_t nCovered = 0;
    uint32_t nOthers = 0;
    ForEachOf(pFactory, [&](TInstance* pInstance) { ++(Covers(pInstance) ? nCovered : nOthers); });
    Write(nOthers);
    Write(nCovered);
    // False comes first to match the order of the two counts; swapping either would assign records
    // to the wrong group.
    for (bool bCovered : {false, true})
        ForEachOf(pFactory, [&](TInstance* pInstance) {
            if (Covers(pInstance) == bCovered)
                WriteRecord(pInstance);
        });
}

void TSnapshotWriter::WriteRecord(TInstance* pInstance)
{
    WriteObject(pInstance);
    Write(pInstance->GetId());
    Write(pInstance->GetContext());
    Write(static_cast<uint8_t>(pInstance->IsGlobal()));
    // Collected into a list first, since the number of cookies has to precede them.
    TCookieList cookies;
    pInstance->CollectCookies(&cookies);
    Write(static_cast<uint32_t>(cookies.GetCount()));
    for (int i = 0; i < cookies.GetCount(); ++i)
        WriteObject(cookies.Get(i));
}
