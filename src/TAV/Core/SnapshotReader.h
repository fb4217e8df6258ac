#pragma once
// Restores a snapshot that TSnapshotWriter took: re-creates the covered instances (global ones
// are not created but reused), translates every cookie back to a live object, reads
// each covered instance's state with its ReadSnapshot and initialises them. Between frames only,
// with no instance waiting on the garbage list.
#include "TAV/Core/Array.h"
#include "TAV/Core/InstanceMap.h"
#include "TAV/Core/Snapshot.h"

class TFactory;
class TInstance;

class TSnapshotReader : public TSnapshot {
public:
    using TSnapshot::TSnapshot;

    // A full snapshot first destroys the instances of its context mask and creates its global
    // instances again; its instances take their recorded ids. A partial one adds to what lives:
    // its instances take new unnamed ids and join the selection (when one is given).
    //
    // A snapshot that is cut short or does not hold what it should fails: the buffer's header and
    // factory table are read before anything changes, and when a failure comes later, the
    // instances that the restore created are destroyed again. Answers whether it succeeded.
    bool Restore(TInstanceMap* pSelection);

private:
    // One instance record of the factory table.
    struct TRecord {
        TFactory* m_pFactory;
        uint32_t m_nCookie;
        uint32_t m_nId;
        uint8_t m_nContext;
        bool m_bGlobal;
        // The snapshot holds its state (in the context mask, or selected).
        bool m_bCovered;
        // Its member cookies in m_aMemberCookies.
        int m_iFirstMember;
        int m_nMembers;
        // The instance that the record stands for now, and whether this restore created it.
        TInstance* m_pInstance;
        bool m_bCreated;
    };

    bool ReadHeader();
    bool ReadFactoryTable();
    bool ReadFactory();
    bool ReadRecord(TFactory* pFactory, bool bCovered);
    // Finds, reuses or creates the instance of every record and maps its cookies.
    bool PlaceInstances(TInstanceMap* pSelection);
    bool PlaceInstance(TRecord& record, const TInstanceMap& liveInstances, TInstanceMap* pSelection);
    // The live global instance that takes a global record's place.
    static TInstance* FindGlobal(const TRecord& record);
    bool MapMemberCookies(const TRecord& record);
    bool ReadStates();
    // Destroys the instances that this restore created and takes them out of the selection.
    void Abandon(TInstanceMap* pSelection);

    TArray<TRecord> m_aRecords;
    TArray<uint32_t> m_aMemberCookies;
};
