#pragma once
// Reflected classes of the event and snapshot tests: nodes that fire events, handle each other's
// events, refer to each other and carry one value of every snapshot type.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Event.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Snapshot.h"

#include "Kits/RenderWare/RwVector.h"

#include <functional>
#include <string>
#include <vector>

class TTestEventNode : public TInstance {
    TAV_DECLARE_CLASS(TTestEventNode);

public:
    TTestEventNode();

    // Handler methods: "OnPing" (signature "MPing") and "OnPair" ("MPair").
    void OnPing(TTestEventNode* pSender);
    void OnPair(TTestEventNode* pSender, int nValue);

    void Initialize(bool bPropertiesRead) override;
    void CollectCookies(TCookieList* pCookies) override;
    void WriteSnapshot(TSnapshot* pSnapshot) override;
    void ReadSnapshot(TSnapshot* pSnapshot) override;

    TEvent<TTestEventNode*> m_PingEvent;
    TEvent<TTestEventNode*, int> m_PairEvent;
    TEventHandler m_OnPing;
    TEventHandler m_OnPair;
    TRawPtr<TTestEventNode> m_pPeer;
    int32_t m_nValue = 0;
    uint32_t m_nFlags = 0;
    float m_fValue = 0.0f;
    RwV3d m_vValue = {0.0f, 0.0f, 0.0f};
    bool m_bValue = false;
    char m_sText[TSnapshot::MAX_STRING_LENGTH + 1] = {};

    int m_nInitializations = 0;
    // Pairs received, in order.
    std::vector<std::pair<TTestEventNode*, int>> m_aPairs;
    // Runs inside OnPing, after the call is logged.
    std::function<void(TTestEventNode* pSender)> m_fnOnPing;

    // Every OnPing, in call order, across all nodes.
    static std::vector<TTestEventNode*> s_aPingLog;
};

// Another class with one handler method of the same signature, "OnOther" ("MPing").
class TTestEventOther : public TInstance {
    TAV_DECLARE_CLASS(TTestEventOther);

public:
    void OnOther(TTestEventNode*) { ++m_nCalls; }

    int m_nCalls = 0;
};

// Two unrelated classes whose first virtual handlers take different arguments. A virtual method's
// erased value is its slot in the virtual table, so the two handlers share one value.
class TTestVirtualPing : public TInstance {
    TAV_DECLARE_CLASS(TTestVirtualPing);

public:
    TTestVirtualPing();

    // "OnPing" ("MPing").
    virtual void OnPing(TTestEventNode* pSender) { m_aPings.push_back(pSender); }

    TEventHandler m_OnPing;
    std::vector<TTestEventNode*> m_aPings;
};

class TTestVirtualPair : public TInstance {
    TAV_DECLARE_CLASS(TTestVirtualPair);

public:
    TTestVirtualPair();

    // "OnPair" ("MPair").
    virtual void OnPair(TTestEventNode* pSender, int nValue) { m_aPairs.emplace_back(pSender, nValue); }

    TEventHandler m_OnPair;
    std::vector<std::pair<TTestEventNode*, int>> m_aPairs;
};

// The events a handler is subscribed to, the most recent first.
std::vector<TEventBase*> EventsOf(TEventHandler& handler);

// The method table entries of the tests.
TMethod PingMethod();
TMethod PairMethod();
TMethod OtherMethod();
TMethod VirtualPingMethod();
TMethod VirtualPairMethod();
