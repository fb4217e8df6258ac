#pragma once
// Takes a snapshot: the context mask, the partial flag, the cookies of the external objects, the
// factory table (each class with its methods and the records of its instances) and then, instance
// by instance, what each covered instance's WriteSnapshot writes. Between frames only, with no
// instance waiting on the garbage list.
#include "TAV/Core/InstanceMap.h"
#include "TAV/Core/Snapshot.h"

class TFactory;
class TInstance;

class TSnapshotWriter : public TSnapshot {
public:
    using TSnapshot::TSnapshot;

    // Without a selection, a full snapshot of the instances in the context mask; with one, a
    // partial snapshot of the selected instances, to which every global instance is added first.
    // False when the buffer was too small.
    bool Save(TContextMask nContextMask, TInstanceMap* pSelection);

private:
    bool Covers(TInstance* pInstance) const;
    void WriteFactory(TFactory* pFactory);
    // Cookie, id, context, global flag and the cookies of the members that CollectCookies lists.
    void WriteRecord(TInstance* pInstance);

    TInstanceMap* m_pSelection = nullptr;
};
