#pragma once
// An observer for the collision tests: it writes what it is told into a shared log ("A hit B",
// "A level 0.5"), answers the soup's pair questions as its accept rule says, and runs an optional
// reaction after each hit (to register or remove objects during the delivery pass).
#include "Game/SolidSupport/CollisionObject.h"
#include "Game/SolidSupport/CollisionObserver.h"
#include "Game/SolidSupport/CollisionPair.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

struct CollisionLog {
    std::vector<std::string> aLines;
    std::map<const TCollisionObject*, std::string> names;

    std::string NameOf(const TCollisionObject* pObject) const
    {
        auto it = names.find(pObject);
        return it != names.end() ? it->second : "?";
    }
};

class RecordingObserver final : public ICollisionObserver {
public:
    RecordingObserver(std::string sName, CollisionLog& log) : m_sName(std::move(sName)), m_Log(log) {}

    IGeneric* QueryInterface(uint32_t nClassId) override
    {
        return nClassId == ICollisionObserver::GetClassId() ? this : nullptr;
    }
    TInstance* GetInstance() override { return nullptr; }

    void OnCollision(TCollisionObject* pOther) override
    {
        m_Log.aLines.push_back(m_sName + " hit " + m_Log.NameOf(pOther));
        if (m_fnOnCollision)
            m_fnOnCollision(pOther);
    }
    void OnLevelCollision(const TLevelCollisionInfo* pInfo) override
    {
        m_Log.aLines.push_back(m_sName + " level " + std::to_string(pInfo->fT).substr(0, 4));
        if (m_fnOnLevelCollision)
            m_fnOnLevelCollision();
    }
    TCollisionObject* GetCollisionObject() override { return m_pObject; }
    // As the game's actors answer: the pair (other, own) on the shapes where they are now, or
    // swept when asked for.
    std::unique_ptr<TCollisionPair> CreateCollisionPair(TCollisionObject* pOther) override
    {
        m_aAsked.push_back(m_Log.NameOf(pOther));
        if (!m_bAccept)
            return nullptr;
        auto pPair = std::make_unique<TCollisionPair>(pOther, m_pObject);
        pPair->bSwept1 = m_bSwept;
        pPair->bSwept2 = m_bSwept;
        return pPair;
    }

    TCollisionObject* m_pObject = nullptr;
    bool m_bAccept = true;
    bool m_bSwept = false;
    // The objects the soup asked about, in order.
    std::vector<std::string> m_aAsked;
    std::function<void(TCollisionObject*)> m_fnOnCollision;
    std::function<void()> m_fnOnLevelCollision;

private:
    std::string m_sName;
    CollisionLog& m_Log;
};

} // namespace TestSupport
