#pragma once
// The kind of an event: what it passes to its handlers, and so what a handler method must take.
// The method and field tables record the kind of each handler method and event field, so that
// a package may bind an event only to a handler of its kind: a handler called with another
// event's arguments would read them as what they are not.
//
//     MethodEntry("OnActivate", MSplineTriggerHandler, &TLocalSpawner::OnActivate),
//     EventFieldEntry("ElapsedEvent", &TTimer::m_ElapsedEvent),
#include "TAV/Core/Delegate.h"
#include "TAV/Core/Event.h"
#include "TAV/Core/FactoryTables.h"
#include "TAV/Core/FastCast.h"

#include <string_view>

// One record per argument list, so that two kinds are the same exactly when their addresses are.
struct TEventKind {
    // The compiler's name of the function that made the record, which spells the arguments.
    const char* m_pOrigin;
};

template <class... TArgs>
const TEventKind* EventKindOf()
{
    static const TEventKind s_Kind{__PRETTY_FUNCTION__};
    return &s_Kind;
}

// The arguments of the kind as the code spells them ("TFlowMarker*, TFlowSpline*"); "unknown"
// for none.
std::string_view DescribeEventKind(const TEventKind* pKind);

// The kind of the event field of a field table's entry; NULL for a field that is no event.
inline const TEventKind* FieldKind(const TFieldEntry& field) { return static_cast<const TEventKind*>(field.m_pType); }

// A method table's entry for a handler method, with the kind of event that the method takes.
template <class TClass, class... TArgs>
TMethodEntry MethodEntry(const char* pName, const char* pSignature, void (TClass::*pMethod)(TArgs...))
{
    return {pName, pSignature, ToMethod(pMethod), EventKindOf<TArgs...>()};
}

// A field table's entry for an event member, standing for its type by its kind.
template <class TClass, class... TArgs>
TFieldEntry EventFieldEntry(const char* pName, TEvent<TArgs...> TClass::*pEvent)
{
    return {pName, EventKindOf<TArgs...>(), static_cast<size_t>(OffsetOfMember(pEvent))};
}
