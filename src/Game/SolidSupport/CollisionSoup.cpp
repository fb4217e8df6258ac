/*
 * Keeps the registered collision objects and a record for each pair that may be tested, and once a
 * frame tests the pairs and delivers the hits. A record lives in m_Pairs under a key that ignores
 * order, while the entries of both objects point to it, so removing an object touches only its own
 * records. Update narrows the records to those whose boxes meet, either by sweeping the boxes or
 * by walking the records; both find the same pairs. Objects may join or leave during delivery, but
 * not during the observers' calls before the tests.
 */
#include "Game/SolidSupport/CollisionSoup.h"

#include "Game/SolidSupport/CollisionObject.h"
#include "Game/SolidSupport/CollisionObserver.h"
#include "Game/SolidSupport/CollisionPair.h"
#include "TAV/Core/ScopedValue.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

TAV_IMPLEMENT_CLASS(TCollisionSoup, TInstance, FACTORY_PRIORITY_DATA, 1);

namespace {

// NaN fails here as well as infinity. It compares false with everything, which would break the
// ordering that the sort in SweepBoxes relies on.
bool IsFinite(const TCollisionBounds& bounds)
{
    for (int nAxis = 0; nAxis < 3; ++nAxis) {
        if (!std::isfinite(bounds.aMin[nAxis]) || !std::isfinite(bounds.aMax[nAxis]))
            return false;
    }
    return true;
}

// A box that cannot be ordered (a pose gone wrong) meets every other, as if there were no boxes.
void MakeBoundless(TCollisionBounds& bounds)
{
    for (int nAxis = 0; nAxis < 3; ++nAxis) {
        bounds.aMin[nAxis] = -std::numeric_limits<double>::infinity();
        bounds.aMax[nAxis] = std::numeric_limits<double>::infinity();
    }
}

// A crowd changes slowly: a sweep that lost to the records is not worth trying every frame.
constexpr int FRAMES_BETWEEN_CROWDED_SWEEPS = 8;

} // namespace

// Objects may outlive the soup; with the pointer cleared, their destructors don't call
// RemoveObject on a dead one.
TCollisionSoup::~TCollisionSoup()
{
    for (TCollisionObject* pObject : m_ObjectList)
        if (pObject != nullptr)
            pObject->m_pSoup = nullptr;
}

void TCollisionSoup::AddObject(TCollisionObject* pObject)
{
    if (!TAV_ASSERT(pObject != NULL))
        return;
    if (!TAV_ASSERT(pObject->m_pSoup == NULL))
        return;
    for (TCollisionObject* pObject2 : m_ObjectList) {
        if (pObject2 == nullptr)
            continue;
        ICollisionObserver* pIObserver = pObject->GetObserver();
        if (!TAV_ASSERT_MSG(pIObserver != NULL, "Collision observer must be set before registering collision object!"))
            return;
        std::unique_ptr<TCollisionPair> pCollPair = pIObserver->CreateCollisionPair(pObject2);
        if (pCollPair == nullptr)
            continue;
        // The boxes of the two objects decide whether the record is tested.
        const TObjectPair key = KeyOf(pObject, pObject2);
        // The record may name the two objects in either order, since KeyOf sorts them. Any other
        // object in it would be tested by the wrong boxes and could die while the record still
        // points to it.
        if (!TAV_ASSERT_MSG(KeyOf(pCollPair->pObject1, pCollPair->pObject2) == key,
                            "A collision pair must hold the registered object and the other!"))
            continue;
        // The record is linked only once it rests in the map, because the entries keep its
        // address. The rising order number later gives the tests a fixed sequence.
        auto [itRecord, bNew] =
            m_Pairs.try_emplace(key, TPairRecord{key, std::move(pCollPair), m_nNextPairOrder++, {nullptr, nullptr}, {0, 0}});
        if (TAV_ASSERT(bNew))
            LinkPair(itRecord->second);
    }
    // The object joins the list last, so the loop above never pairs it with itself.
    m_ObjectList.push_back(pObject);
    pObject->m_pSoup = this;
}

void TCollisionSoup::RemoveObject(TCollisionObject* pObject)
{
    if (!TAV_ASSERT(pObject != NULL) || pObject->m_pSoup != this)
        return;
    pObject->m_pSoup = nullptr;
    auto itEntry = m_Entries.find(pObject);
    if (itEntry != m_Entries.end()) {
        for (TPairRecord* pRecord : itEntry->second.aRecords) {
            // Copied, because erasing the record destroys the key stored in it.
            const TObjectPair key = pRecord->key;
            const int nOtherSide = key.first == pObject ? 1 : 0;
            // Only the other object's list is unlinked. This object's own list is being walked and
            // goes as a whole with its entry.
            UnlinkPair(*pRecord, nOtherSide);
            // A hit recorded this frame must not outlive the record it came from.
            (nOtherSide == 0 ? key.first : key.second)->ForgetHit(pObject);
            m_Pairs.erase(key);
        }
        m_Entries.erase(itEntry);
    }
    pObject->ForgetHits();
    // Update walks the list by index during delivery: erasing would move the next object into a
    // slot already passed and skip it. The slot is emptied instead, and Update removes it after
    // the walk.
    if (m_bDelivering)
        std::replace(m_ObjectList.begin(), m_ObjectList.end(), pObject, static_cast<TCollisionObject*>(nullptr));
    else
        m_ObjectList.erase(std::remove(m_ObjectList.begin(), m_ObjectList.end(), pObject), m_ObjectList.end());
}

TCollisionSoup::TObjectPair TCollisionSoup::KeyOf(TCollisionObject* pObject1, TCollisionObject* pObject2)
{
    // std::less orders unrelated pointers consistently, which the plain operator does not promise.
    return std::less<TCollisionObject*>()(pObject1, pObject2) ? TObjectPair(pObject1, pObject2)
                                                               : TObjectPair(pObject2, pObject1);
}

size_t TCollisionSoup::TObjectPairHash::operator()(const TObjectPair& key) const
{
    const size_t nFirst = std::hash<const void*>()(key.first);
    const size_t nSecond = std::hash<const void*>()(key.second);
    return nFirst * 0x9E3779B97F4A7C15ull ^ (nSecond + (nSecond >> 7));
}

void TCollisionSoup::LinkPair(TPairRecord& record)
{
    // Side 0 is the key's first object, side 1 its second. The slot is the list's size before the
    // push: the fourth record of an entry gets slot 3.
    for (int nSide = 0; nSide < 2; ++nSide) {
        TObjectEntry& entry = m_Entries[nSide == 0 ? record.key.first : record.key.second];
        record.aEntries[nSide] = &entry;
        record.aSlots[nSide] = entry.aRecords.size();
        entry.aRecords.push_back(&record);
    }
}

// Removes in constant time by moving the last record into the gap: of slots 0 to 3, removing 1
// puts the record of slot 3 there. A record that is itself the last is written onto itself and
// popped.
void TCollisionSoup::UnlinkPair(TPairRecord& record, int nSide)
{
    std::vector<TPairRecord*>& aRecords = record.aEntries[nSide]->aRecords;
    const size_t nSlot = record.aSlots[nSide];
    TPairRecord* pLast = aRecords.back();
    aRecords[nSlot] = pLast;
    // The moved record may hold this object on either side, so the side is found by comparing
    // entries.
    pLast->aSlots[pLast->aEntries[0] == record.aEntries[nSide] ? 0 : 1] = nSlot;
    aRecords.pop_back();
}

void TCollisionSoup::FindMeetingPairs()
{
    m_aFrameObjects.clear();
    m_aCandidates.clear();
    size_t nRecords = 0;
    for (TCollisionObject* pObject : m_ObjectList) {
        if (pObject == nullptr || !pObject->GetEnabled() || !pObject->GetIsSetupForSimulation())
            continue;
        auto itEntry = m_Entries.find(pObject);
        if (itEntry == m_Entries.end() || itEntry->second.aRecords.empty())
            continue;
        TObjectEntry& entry = itEntry->second;
        // An object without a shape touches nothing.
        if (!pObject->GetFrameBounds(entry.bounds))
            continue;
        if (!IsFinite(entry.bounds))
            MakeBoundless(entry.bounds);
        // Tells WalkRecords that this entry's box belongs to the current frame and not to an
        // earlier one.
        entry.bInFrame = true;
        // A record whose two objects are both in the frame counts twice, as WalkRecords would come
        // upon it from each of them. The sum is the sweep's budget.
        nRecords += entry.aRecords.size();
        m_aFrameObjects.push_back({entry.bounds, pObject, &entry});
    }
    // After a sweep gives up, the next 8 updates walk the records and the ninth tries the sweep
    // again.
    if (m_nFramesUntilSweep > 0) {
        --m_nFramesUntilSweep;
        WalkRecords();
    } else if (!SweepBoxes(nRecords)) {
        // The abandoned sweep may have left candidates, which the walk would add a second time.
        m_aCandidates.clear();
        WalkRecords();
        m_nFramesUntilSweep = FRAMES_BETWEEN_CROWDED_SWEEPS;
    }
    // Cleared now: an entry may leave with its object before the next update.
    for (const TFrameObject& frameObject : m_aFrameObjects)
        frameObject.pEntry->bInFrame = false;
    m_aFrameObjects.clear();
    // Order numbers are unique, so the tests run in the order the records were made, whichever
    // search found them and wherever the objects lie in memory.
    std::sort(m_aCandidates.begin(), m_aCandidates.end());
}

bool TCollisionSoup::SweepBoxes(size_t nBudget)
{
    // The sweep runs along the axis on which the objects spread most, where fewest boxes overlap.
    double aSum[3] = {0.0, 0.0, 0.0};
    double aSquares[3] = {0.0, 0.0, 0.0};
    size_t nCounted = 0;
    for (const TFrameObject& frameObject : m_aFrameObjects) {
        // The centre of a boundless box is NaN and would spoil the sums of every axis.
        if (!IsFinite(frameObject.bounds))
            continue;
        ++nCounted;
        for (int nAxis = 0; nAxis < 3; ++nAxis) {
            const double dCentre = 0.5 * (frameObject.bounds.aMin[nAxis] + frameObject.bounds.aMax[nAxis]);
            aSum[nAxis] += dCentre;
            aSquares[nAxis] += dCentre * dCentre;
        }
    }
    const double dCount = static_cast<double>(std::max<size_t>(nCounted, 1));
    int nAxis = 0;
    double dBestSpread = -1.0;
    for (int nCandidate = 0; nCandidate < 3; ++nCandidate) {
        // This is the variance times the count: centres 0, 4 and 8 give 80 - 144 / 3 = 32, three
        // equal centres give 0.
        const double dSpread = aSquares[nCandidate] - aSum[nCandidate] * aSum[nCandidate] / dCount;
        if (dSpread > dBestSpread) {
            dBestSpread = dSpread;
            nAxis = nCandidate;
        }
    }
    std::sort(m_aFrameObjects.begin(), m_aFrameObjects.end(), [nAxis](const TFrameObject& a, const TFrameObject& b) {
        return a.bounds.aMin[nAxis] < b.bounds.aMin[nAxis];
    });
    size_t nOverlaps = 0;
    const size_t nObjects = m_aFrameObjects.size();
    for (size_t i = 0; i < nObjects; ++i) {
        const TFrameObject& object = m_aFrameObjects[i];
        // The boxes are sorted by their lower limit, so the first that starts beyond this one's
        // upper limit ends the search. For a box from 0 to 5, one starting at 5 is still looked
        // at, one at 6 is not.
        for (size_t j = i + 1; j < nObjects && m_aFrameObjects[j].bounds.aMin[nAxis] <= object.bounds.aMax[nAxis]; ++j) {
            // Overlaps on this one axis are counted even if the boxes part on another: with a
            // budget of 10, the eleventh gives up.
            if (++nOverlaps > nBudget)
                return false;
            const TFrameObject& other = m_aFrameObjects[j];
            if (!object.bounds.Meets(other.bounds))
                continue;
            // Meeting boxes may have no record, when the observer declined the pair.
            auto itRecord = m_Pairs.find(KeyOf(object.pObject, other.pObject));
            if (itRecord != m_Pairs.end())
                m_aCandidates.emplace_back(itRecord->second.nOrder, itRecord->second.pPair.get());
        }
    }
    return true;
}

void TCollisionSoup::WalkRecords()
{
    for (const TFrameObject& frameObject : m_aFrameObjects) {
        const TObjectEntry* pEntry = frameObject.pEntry;
        for (const TPairRecord* pRecord : pEntry->aRecords) {
            // Each record once, from its first object.
            if (pRecord->aEntries[0] != pEntry)
                continue;
            const TObjectEntry* pOther = pRecord->aEntries[1];
            if (pOther->bInFrame && pEntry->bounds.Meets(pOther->bounds))
                m_aCandidates.emplace_back(pRecord->nOrder, pRecord->pPair.get());
        }
    }
}

void TCollisionSoup::Update()
{
    for (TCollisionObject* pObject : m_ObjectList)
        if (pObject != nullptr && pObject->GetEnabled() && pObject->GetIsSetupForSimulation())
            if (ICollisionObserver* pObserver = pObject->GetObserver())
                pObserver->OnBeforeCollisionTests();
    // The boxes are taken after the observers' calls, since an observer may have placed its object
    // anew.
    FindMeetingPairs();
    for (const auto& [nOrder, pPair] : m_aCandidates)
        TCollisionObject::TestPair(*pPair);
    {
        TScopedValue<bool> delivering(m_bDelivering, true);
        // The list grows while it is walked: objects that handlers register come at its end and
        // are delivered in the same pass.
        for (size_t i = 0; i < m_ObjectList.size(); ++i) {
            TCollisionObject* pObject = m_ObjectList[i];
            // Objects not set up this frame are included, so a level hit stored for one still
            // reaches its observer.
            if (pObject != nullptr && pObject->GetEnabled())
                pObject->DeliverHits();
        }
    }
    m_ObjectList.erase(std::remove(m_ObjectList.begin(), m_ObjectList.end(), nullptr), m_ObjectList.end());
}
