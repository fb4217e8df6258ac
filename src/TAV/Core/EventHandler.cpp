/*
 * Manages the handler's side of subscriptions, which are made and ended by NewSubscription and
 * DeleteSubscription. Find keeps them to one per event, and both ways of subscribing require a
 * bound delegate first.
 */
#include "TAV/Core/EventHandler.h"

#include "TAV/Core/Assert.h"

TSubscription* TEventHandler::Subscribe(TEventBase* pEvent)
{
    // The order matters: Find runs only once the event is known to be given.
    if (!m_Delegate.CheckBound() || !TAV_ASSERT(pEvent != NULL) || !TAV_ASSERT(Find(pEvent) == NULL))
        return nullptr;
    return NewSubscription(this, pEvent);
}

TSubscription* TEventHandler::FindOrSubscribe(TEventBase* pEvent)
{
    if (!m_Delegate.CheckBound() || pEvent == nullptr)
        return nullptr;
    if (TSubscription* pSubscription = Find(pEvent))
        return pSubscription;
    return NewSubscription(this, pEvent);
}

TSubscription* TEventHandler::Find(const TEventBase* pEvent)
{
    for (TIterator it(m_Subscriptions); it.Next();)
        if (it.Get()->m_pEvent == pEvent)
            return it.Get();
    return nullptr;
}

void TEventHandler::Unsubscribe(TSubscription* pSubscription)
{
    if (!TAV_ASSERT(pSubscription != NULL) || !TAV_ASSERT(pSubscription->m_pHandler == this))
        return;
    DeleteSubscription(pSubscription);
}

void TEventHandler::UnsubscribeAll()
{
    // Deletes the subscription just visited, so the iterator must not need that node to go on.
    for (TIterator it(m_Subscriptions); it.Next();)
        DeleteSubscription(it.Get());
}

void TEventHandler::Reset()
{
    UnsubscribeAll();
    m_Delegate.Reset();
}
