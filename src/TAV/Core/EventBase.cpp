/*
 * Keeps the walks of an event valid while handlers change its subscription list. Running walks
 * form a stack from m_pFirings through m_pOuter, and both Forget and the destructor go through it
 * to correct each walk's position or cut it loose.
 */
#include "TAV/Core/EventBase.h"

#include "TAV/Core/Subscription.h"

TEventBase::~TEventBase()
{
    // Comes before the subscriptions end: a walk without an event answers NULL from Next, and its
    // destructor no longer writes to the event.
    for (TFiring* pFiring = m_pFirings; pFiring != nullptr; pFiring = pFiring->m_pOuter)
        pFiring->m_pEvent = nullptr;
    while (!m_Subscriptions.IsEmpty())
        DeleteSubscription(TSubscription::FromEventNode(m_Subscriptions.GetFirst()));
}

IGeneric* TEventBase::QueryInterface(uint32_t nClassId)
{
    if (nClassId == ID_TEventBase || nClassId == ID_IRefable || nClassId == ID_IGeneric)
        return this;
    return nullptr;
}

TInstance* TEventBase::GetInstance() { return nullptr; }

void TEventBase::Forget(TSubscription* pSubscription)
{
    TNode* pNode = &pSubscription->m_EventNode;
    for (TFiring* pFiring = m_pFirings; pFiring != nullptr; pFiring = pFiring->m_pOuter)
        if (pFiring->m_pNext == pNode)
            pFiring->m_pNext = pNode->Next;
    pNode->UnlinkIfLinked();
}

TEventBase::TFiring::TFiring(TEventBase* pEvent)
    : m_pEvent(pEvent), m_pOuter(pEvent->m_pFirings), m_pNext(pEvent->m_Subscriptions.GetFirst())
{
    pEvent->m_pFirings = this;
}

TEventBase::TFiring::~TFiring()
{
    // Walks end in the reverse order of their start; a dead event has forgotten them all.
    if (m_pEvent != nullptr)
        m_pEvent->m_pFirings = m_pOuter;
}

TEventHandler* TEventBase::TFiring::Next()
{
    if (m_pEvent == nullptr || m_pNext == m_pEvent->m_Subscriptions.GetEnd())
        return nullptr;
    TSubscription* pSubscription = TSubscription::FromEventNode(m_pNext);
    // Steps on before the handler runs, so a handler may end its own subscription.
    m_pNext = m_pNext->Next;
    return pSubscription->m_pHandler;
}
