#pragma once
// The typed event: an event member whose Fire takes the one or two arguments of its kind, which
// every subscribed handler's method receives.
//
//     TEvent<TActor*> m_DestructedEvent;
//     ...
//     m_DestructedEvent.Fire(this);
#include "TAV/Core/EventBase.h"
#include "TAV/Core/EventHandler.h"

template <class... TArgs>
class TEvent : public TEventBase {
    static_assert(sizeof...(TArgs) == 1 || sizeof...(TArgs) == 2, "events carry one or two arguments");

public:
    // Calls every subscribed handler, the most recent subscriber first. Handlers whose delegate's
    // object died are passed over.
    void Fire(TArgs... args)
    {
        for (TFiring firing(this); TEventHandler* pHandler = firing.Next();)
            if (pHandler->GetDelegate().IsCallable())
                pHandler->GetDelegate().Invoke<TArgs...>(args...);
    }
};
