#pragma once
// One link between one handler and one event, known to both ends: it stands in the handler's
// list and in the event's list, so that whichever end dies first ends it. Subscriptions come from
// a pool that the event module keeps from start-up to the end of shut-down.
#include "TAV/Core/FastCast.h"
#include "TAV/Core/Node.h"

class TEventBase;
class TEventHandler;

struct TSubscription {
    TEventHandler* m_pHandler;
    TEventBase* m_pEvent;
    TNode m_HandlerNode;
    TNode m_EventNode;

    static TSubscription* FromEventNode(TNode* pNode)
    {
        return fast_cast<TSubscription>(pNode, -OffsetOfMember(&TSubscription::m_EventNode));
    }
};

// A subscription linked in front of both lists; NULL, after an assertion, outside the event
// module's life.
TSubscription* NewSubscription(TEventHandler* pHandler, TEventBase* pEvent);
// Unlinks it from both lists and gives the entry back to the pool.
void DeleteSubscription(TSubscription* pSubscription);
