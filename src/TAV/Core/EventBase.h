#pragma once
// The base of every event: a member of the instance that fires it, holding the subscriptions of
// the handlers that want to be told. An event is refable, so that references (snapshot cookies)
// may name it, but it is no instance: GetInstance answers NULL.
//
// Firing calls the handlers from the most recently subscribed to the first. Handlers may end or
// make subscriptions, their own or others', and may even destroy the event's owner while they
// are called: a subscription made during a firing is not called by it, one ended before its
// turn is not called at all, and a firing whose event dies stops.
#include "TAV/Core/CoreIds.h"
#include "TAV/Core/Generic.h"
#include "TAV/Core/NodeList.h"

class TEventHandler;
struct TSubscription;

class TEventBase : public IRefable {
public:
    static constexpr uint32_t GetClassId() { return ID_TEventBase; }

    TEventBase() = default;
    // Ends every subscription to the event.
    ~TEventBase();
    TEventBase(const TEventBase&) = delete;
    TEventBase& operator=(const TEventBase&) = delete;

    IGeneric* QueryInterface(uint32_t nClassId) override;
    TInstance* GetInstance() override;

    bool HasSubscriptions() const { return !m_Subscriptions.IsEmpty(); }

protected:
    // One walk over the subscriptions: the handlers to call, in order. Walks nest when a handler
    // fires the event again.
    class TFiring {
    public:
        explicit TFiring(TEventBase* pEvent);
        ~TFiring();
        TFiring(const TFiring&) = delete;
        TFiring& operator=(const TFiring&) = delete;

        // The next handler, or NULL when the walk is done or the event died.
        TEventHandler* Next();

    private:
        friend class TEventBase;

        TEventBase* m_pEvent;
        TFiring* m_pOuter;
        TNode* m_pNext;
    };

private:
    friend TSubscription* NewSubscription(TEventHandler* pHandler, TEventBase* pEvent);
    friend void DeleteSubscription(TSubscription* pSubscription);

    // Unlinks a subscription that is ending; the walks that would visit it next move past it.
    void Forget(TSubscription* pSubscription);

    TNodeList m_Subscriptions;
    // The innermost running walk, or NULL.
    TFiring* m_pFirings = nullptr;
};
