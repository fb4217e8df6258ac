#pragma once
// The handler member: a delegate (normally the owner and one of its own methods) and the list of
// the events it is subscribed to, the most recent first. A handler holds at most one
// subscription per event; its destructor ends them all, so no event keeps a dead handler.
#include "TAV/Core/Delegate.h"
#include "TAV/Core/NodeList.h"
#include "TAV/Core/Subscription.h"

class TEventBase;

class TEventHandler {
public:
    TEventHandler() = default;
    // Bound to the object's method; asserts that both are given.
    TEventHandler(TInstance* pObject, TMethod pMethod) : m_Delegate(pObject, pMethod) {}
    ~TEventHandler() { UnsubscribeAll(); }
    TEventHandler(const TEventHandler&) = delete;
    TEventHandler& operator=(const TEventHandler&) = delete;

    // A new subscription in front of both lists. Asserts that the delegate is bound, the event
    // given and not yet subscribed; answers NULL then.
    TSubscription* Subscribe(TEventBase* pEvent);
    // The existing subscription to the event, or a new one; NULL for no event. Asserts as
    // Subscribe that the delegate is bound.
    TSubscription* FindOrSubscribe(TEventBase* pEvent);
    // The handler's subscription to the event, or NULL.
    TSubscription* Find(const TEventBase* pEvent);
    // Ends one of this handler's own subscriptions; others assert and stay.
    void Unsubscribe(TSubscription* pSubscription);
    void UnsubscribeAll();
    // Ends every subscription and unbinds the delegate.
    void Reset();

    TDelegate& GetDelegate() { return m_Delegate; }
    const TDelegate& GetDelegate() const { return m_Delegate; }

    // The walks over the handler's subscriptions; the forward one meets the most recent first.
    using TIterator = TNodeList::TIterator<TSubscription, &TSubscription::m_HandlerNode>;
    using TReverseIterator = TNodeList::TReverseIterator<TSubscription, &TSubscription::m_HandlerNode>;
    TNodeList& GetSubscriptions() { return m_Subscriptions; }

private:
    friend TSubscription* NewSubscription(TEventHandler* pHandler, TEventBase* pEvent);

    TDelegate m_Delegate;
    TNodeList m_Subscriptions;
};
