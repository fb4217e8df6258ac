#pragma once
// TCollisionSoup: the running level's registry of collision objects. When an object is
// registered its observer decides, for each object registered before, whether the two are to be
// tested against each other, and the soup keeps a pair record for each yes. Once a frame, after
// the owners have set their objects up and their observers have had a last word (see
// ICollisionObserver::OnBeforeCollisionTests), Update tests every pair whose objects are both enabled
// and set up, in the order the pairs were made, and then hands every enabled object its hits, in
// the order the objects were registered.
//
// The tests go only to pairs whose objects' boxes of the frame meet. The boxes are swept along
// one axis in order of their lower ends, so a frame costs about as much as its objects and their
// close neighbours, not as all their pairs; where objects crowd so that their boxes overlap more
// often than they have pair records, the records' boxes are compared instead, and the sweep is
// tried again only every few frames while the crowd lasts. A pair whose boxes are apart cannot
// touch, so the hits are those of testing every pair.
//
// Observers may register objects while Update delivers (a destroyed enemy drops a pickup): the
// new object is delivered later in the same pass, its pairs tested from the next update on. An
// object removed meanwhile is no longer delivered, nor delivered as anybody's hit.
#include "Game/SolidSupport/CollisionBounds.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class TCollisionObject;
struct TCollisionPair;

class TCollisionSoup : public TInstance {
    TAV_DECLARE_CLASS(TCollisionSoup);

public:
    // The object is initialised and has its observer; an object registered already, here or
    // with another soup, is reported and left as it is.
    void AddObject(TCollisionObject* pObject);
    // Deletes the object's pair records and unregisters it; an object not registered changes
    // nothing. The owner calls it before the object dies, or the dying object itself.
    void RemoveObject(TCollisionObject* pObject);
    void Update();

    // The objects still registered are told that they are in no soup any more.
    ~TCollisionSoup() override;

private:
    TCollisionSoup() = default;

    // The two objects of a pair, the lower address first.
    using TObjectPair = std::pair<TCollisionObject*, TCollisionObject*>;
    struct TObjectPairHash {
        size_t operator()(const TObjectPair& key) const;
    };
    struct TPairRecord;
    // An object's pair records, in no particular order, and its box when it takes part in the
    // frame's tests.
    struct TObjectEntry {
        std::vector<TPairRecord*> aRecords;
        TCollisionBounds bounds;
        bool bInFrame = false;
    };
    struct TPairRecord {
        TObjectPair key;
        std::unique_ptr<TCollisionPair> pPair;
        // Pairs made earlier have lower numbers: the tests run in this order.
        uint64_t nOrder;
        // The entries of key.first and key.second, and where the record stands in their lists.
        TObjectEntry* aEntries[2];
        size_t aSlots[2];
    };

    static TObjectPair KeyOf(TCollisionObject* pObject1, TCollisionObject* pObject2);
    // Files the record under both its objects, and takes it out of one object's list.
    void LinkPair(TPairRecord& record);
    static void UnlinkPair(TPairRecord& record, int nSide);
    // The pair records of this frame whose objects' boxes meet, in the order they are tested.
    void FindMeetingPairs();
    // Sweeps the boxes; false when the overlaps it met outnumbered the records, which are then
    // cheaper to walk.
    bool SweepBoxes(size_t nBudget);
    void WalkRecords();

    std::unordered_map<TObjectPair, TPairRecord, TObjectPairHash> m_Pairs;
    uint64_t m_nNextPairOrder = 0;
    // Only objects that are or were in a pair have an entry; an entry lives until its object leaves.
    std::unordered_map<TCollisionObject*, TObjectEntry> m_Entries;
    // In registration order; NULL where an object left during the delivery pass, removed after it.
    std::vector<TCollisionObject*> m_ObjectList;
    bool m_bDelivering = false;
    // An object taking part in the frame's tests, its box copied beside it so that the sweep
    // reads one array in order instead of following a pointer per comparison.
    struct TFrameObject {
        TCollisionBounds bounds;
        TCollisionObject* pObject;
        TObjectEntry* pEntry;
    };
    // Frames left before the sweep is tried again after it met more overlaps than records.
    int m_nFramesUntilSweep = 0;
    // The update's working lists, kept to spare their allocation each frame.
    std::vector<TFrameObject> m_aFrameObjects;
    std::vector<std::pair<uint64_t, TCollisionPair*>> m_aCandidates;
};
