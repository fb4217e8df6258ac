#pragma once
// TCollisionSoup: the running level's registry of collision objects. When an object is
// registered its observer decides, for each object registered before, whether the two are to be
// tested against each other, and the soup keeps a pair record for each yes. Once a frame, after
// the owners have set their objects up, Update tests every pair whose objects are both enabled
// and set up, in the order the pairs were made, and then hands every enabled object its hits, in
// the order the objects were registered. There is no spatial sorting: the observers keep the
// pairs few.
//
// Observers may register objects while Update delivers (a destroyed enemy drops a pickup): the
// new object is delivered later in the same pass, its pairs tested from the next update on. An
// object removed meanwhile is no longer delivered, nor delivered as anybody's hit.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"

#include <list>
#include <map>
#include <memory>

class TCollisionObject;
struct TCollisionPair;

class TCollisionSoup : public TInstance {
    TAV_DECLARE_CLASS(TCollisionSoup);

public:
    // The object is initialised and has its observer; an object registered already is reported
    // and left as it is.
    void AddObject(TCollisionObject* pObject);
    // Deletes the object's pair records and unregisters it; an object not registered changes
    // nothing. The owner calls it before the object dies.
    void RemoveObject(TCollisionObject* pObject);
    void Update();

private:
    TCollisionSoup() = default;

    using TPairList = std::list<std::unique_ptr<TCollisionPair>>;

    void DeletePair(TCollisionPair* pPair, TCollisionObject* pLeaving);

    TPairList m_PairList;
    std::map<TCollisionPair*, TPairList::iterator> m_PairIndex;
    // Each record under each of its two objects.
    std::multimap<TCollisionObject*, TCollisionPair*> m_mCache;
    // NULL where an object left during the delivery pass; such entries go after the pass.
    std::list<TCollisionObject*> m_ObjectList;
    bool m_bDelivering = false;
};
