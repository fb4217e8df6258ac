/*
 * Moves single values into a snapshot and back. The snapshot carries no field names here, so each
 * SnapshotRead must take the same fields in the same order and widths as its SnapshotWrite, or
 * whatever follows is read from the wrong place. Vectors and colours go through the float
 * overloads, and event handlers combine object, method and event references with a count.
 */
#include "TAV/Core/SnapshotValues.h"

#include "TAV/Core/EventBase.h"
#include "TAV/Core/EventHandler.h"

void SnapshotWrite(TSnapshot* pSnapshot, uint32_t nValue) { pSnapshot->Write(nValue); }

void SnapshotWrite(TSnapshot* pSnapshot, int32_t nValue) { pSnapshot->WriteBytes(&nValue, sizeof(nValue)); }

void SnapshotWrite(TSnapshot* pSnapshot, float fValue) { pSnapshot->WriteBytes(&fValue, sizeof(fValue)); }

void SnapshotWrite(TSnapshot* pSnapshot, bool bValue) { pSnapshot->Write(static_cast<uint8_t>(bValue)); }

void SnapshotWrite(TSnapshot* pSnapshot, const RwV3d& vValue)
{
    SnapshotWrite(pSnapshot, vValue.x);
    SnapshotWrite(pSnapshot, vValue.y);
    SnapshotWrite(pSnapshot, vValue.z);
}

void SnapshotWrite(TSnapshot* pSnapshot, const RwRGBAReal& color)
{
    SnapshotWrite(pSnapshot, color.red);
    SnapshotWrite(pSnapshot, color.green);
    SnapshotWrite(pSnapshot, color.blue);
    SnapshotWrite(pSnapshot, color.alpha);
}
// The bytes follow the matrix's layout in memory, so a change to RwMatrix also changes what a
// stored snapshot means.
void SnapshotWrite(TSnapshot* pSnapshot, const RwMatrix& mValue) { pSnapshot->WriteBytes(&mValue, sizeof(mValue)); }

void SnapshotWriteInstance(TSnapshot* pSnapshot, const TInstance* pInstance)
{
    // A dead target's address must not be converted: it names no object any more.
    if (pInstance == TAV_INVALID_PTR)
        pInstance = nullptr;
    pSnapshot->WriteObject(pInstance);
}

void SnapshotWrite(TSnapshot* pSnapshot, TEventHandler& handler)
{
    // Goes through SnapshotWriteInstance because a delegate may still hold TAV_INVALID_PTR; the
    // handler then reads back unbound and without subscriptions.
    SnapshotWriteInstance(pSnapshot, handler.GetDelegate().GetObject());
    pSnapshot->WriteMethod(handler.GetDelegate().GetMethod());
    pSnapshot->Write(static_cast<uint32_t>(handler.GetSubscriptions().GetCount()));
    // New subscriptions are pushed to the front, so this walks backwards: after subscribing to A,
    // then B, the list is B, A, and A, B is written. Subscribing in that order on reading restores
    // B, A.
    for (TEventHandler::TReverseIterator it(handler.GetSubscriptions()); it.Next();)
        pSnapshot->WriteObject(it.Get()->m_pEvent);
}

void SnapshotRead(TSnapshot* pSnapshot, uint32_t& rValue) { pSnapshot->Read(rValue); }

void SnapshotRead(TSnapshot* pSnapshot, int32_t& rValue) { pSnapshot->ReadBytes(&rValue, sizeof(rValue)); }

void SnapshotRead(TSnapshot* pSnapshot, float& rValue) { pSnapshot->ReadBytes(&rValue, sizeof(rValue)); }

void SnapshotRead(TSnapshot* pSnapshot, bool& rValue)
{
    // Read as a byte first, so that a stored 2 becomes true instead of an invalid bool.
    uint8_t nByte = 0;
    pSnapshot->Read(nByte);
    rValue = nByte != 0;
}

void SnapshotRead(TSnapshot* pSnapshot, RwV3d& rValue)
{
    SnapshotRead(pSnapshot, rValue.x);
    SnapshotRead(pSnapshot, rValue.y);
    SnapshotRead(pSnapshot, rValue.z);
}

void SnapshotRead(TSnapshot* pSnapshot, RwRGBAReal& rColor)
{
    SnapshotRead(pSnapshot, rColor.red);
    SnapshotRead(pSnapshot, rColor.green);
    SnapshotRead(pSnapshot, rColor.blue);
    SnapshotRead(pSnapshot, rColor.alpha);
}
void SnapshotRead(TSnapshot* pSnapshot, RwMatrix& rValue) { pSnapshot->ReadBytes(&rValue, sizeof(rValue)); }

void SnapshotRead(TSnapshot* pSnapshot, TEventHandler& handler)
{
    handler.Reset();
    TInstance* pObject = Cast<TInstance>(pSnapshot->ReadObject());
    // Read even when the object was NULL, to keep the position right for the count.
    TMethod pMethod = pSnapshot->ReadMethod();
    if (pObject != nullptr && pMethod != nullptr)
        handler.GetDelegate().Bind(pObject, pMethod);
    uint32_t nEvents = 0;
    pSnapshot->Read(nEvents);
    // The failure test keeps a damaged count, say 0xFFFFFFFF, from looping on after the data has
    // run out.
    for (uint32_t i = 0; i < nEvents && !pSnapshot->HasFailed(); ++i) {
        // The reference is taken from the snapshot before the delegate is tested, so that a
        // skipped event still leaves the next value in place.
        TEventBase* pEvent = Cast<TEventBase>(pSnapshot->ReadObject());
        if (pEvent != nullptr && handler.GetDelegate().IsBound())
            handler.FindOrSubscribe(pEvent);
    }
}
