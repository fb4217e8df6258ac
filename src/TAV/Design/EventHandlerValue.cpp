#include "TAV/Design/EventHandlerValue.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/EventBase.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/Text.h"
#include "TAV/Design/FieldRef.h"
#include "TAV/Design/MethodRef.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PointerProperty.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

// Whether the handler's method takes what the event passes; a handler called with the arguments
// of another kind of event would read them as what they are not. The method's kind is that of its
// entry in the table of the class it is bound on. A mismatch is reported.
bool TakesWhatTheEventPasses(IArchiveReader* pReader, const TDelegate& delegate, const TFieldEntry* pEvent,
                             const char* pEventText)
{
    const TEventKind* pPasses = pEvent != nullptr ? FieldKind(*pEvent) : nullptr;
    const TMethodEntry* pMethod = FindMethodOf(delegate.GetObject(), delegate.GetMethod());
    const TEventKind* pTakes = pMethod != nullptr ? pMethod->m_pKind : nullptr;
    if (pPasses != nullptr && pPasses == pTakes)
        return true;
    char sMethod[256];
    FormatMethod(delegate.GetObject(), delegate.GetMethod(), sMethod);
    const std::string_view sPasses = DescribeEventKind(pPasses);
    const std::string_view sTakes = DescribeEventKind(pTakes);
    return ArchiveError(pReader, "\"%s\" passes (%.*s), but %s takes (%.*s); it is not subscribed", pEventText,
                        static_cast<int>(sPasses.size()), sPasses.data(), sMethod, static_cast<int>(sTakes.size()),
                        sTakes.data());
}

// A value that does not read is told at its line, as every property's is; the handler then
// keeps what it had.
bool ReadObject(IArchiveReader* pReader, TInstance*& rObject)
{
    const char* pText = pReader->ReadValue("Object");
    if (pText == nullptr)
        return false;
    const char* pEnd = nullptr;
    if (ParsePointer(TValueText(pText).Get(), rObject, &pEnd))
        return true;
    TInstance* pUnread = nullptr;
    ParsePointerValue(pReader, pText, TInstance::GetClassId(), pUnread, false);
    return false;
}

bool ReadMethod(IArchiveReader* pReader, TMethod& rMethod, TFactory*& rClass, const char*& rText)
{
    rText = pReader->ReadValue("Method");
    if (rText == nullptr)
        return false;
    const TValueText text(rText);
    const char* pEnd = nullptr;
    if (ParseMethod(text.Get(), rMethod, rClass, &pEnd))
        return true;
    return ReportInvalidValue(pReader, text.Get());
}

// An event "REF:Instance;Class.Member" whose instance does not read is told as a reference to no
// instance is; any other slip in it as a value that does not read.
void ReportUnreadEvent(IArchiveReader* pReader, const char* pText)
{
    const TValueText text(pText);
    const std::string sInstance(TrimBlanks(std::string_view(text.Get()).substr(0, std::strcspn(text.Get(), ";"))));
    TInstance* pInstance = nullptr;
    const char* pEnd = nullptr;
    if (!pReader->IsPartial() && MatchPrefix(sInstance.c_str(), "REF:", &pEnd) &&
        !ParsePointer(sInstance.c_str(), pInstance, &pEnd))
        ParsePointerValue(pReader, sInstance.c_str(), TInstance::GetClassId(), pInstance, false);
    else
        ReportInvalidValue(pReader, text.Get());
}

} // namespace

void WriteNamedValue(IArchiveWriter* pWriter, const char* pName, const TDelegate& delegate)
{
    if (!delegate.IsCallable()) {
        pWriter->WriteValue(pName, "NULL");
        return;
    }
    pWriter->BeginMap(pName);
    WriteNamedValue(pWriter, "Object", delegate.GetObject());
    char sMethod[256];
    FormatMethod(delegate.GetObject(), delegate.GetMethod(), sMethod);
    pWriter->WriteValue("Method", sMethod);
    pWriter->EndMap();
}

bool ReadNamedValue(IArchiveReader* pReader, const char* pName, TDelegate& delegate)
{
    if (const char* pText = pReader->ReadValue(pName)) {
        if (rwstricmp(TValueText(pText).Get(), "NULL") != 0)
            return false;
        delegate.Reset();
        return true;
    }
    if (!pReader->BeginMap(pName))
        return false;
    TInstance* pObject = nullptr;
    TMethod pMethod = nullptr;
    TFactory* pClass = nullptr;
    const char* pMethodText = nullptr;
    const bool bRead = ReadObject(pReader, pObject) && ReadMethod(pReader, pMethod, pClass, pMethodText);
    pReader->EndMap();
    if (!bRead)
        return false;
    if (pObject == nullptr || pMethod == nullptr) {
        delegate.Reset();
        return true;
    }
    // The class named, not the method's erased value, which another class's method may share.
    if (!pObject->GetInstanceFactory()->IsDerivedFrom(pClass))
        return ArchiveError(pReader, "\"%s\" is not a method of %s", pMethodText, pObject->GetInstanceFactory()->GetName());
    delegate.Bind(pObject, pMethod);
    return true;
}

void WriteNamedValue(IArchiveWriter* pWriter, const char* pName, TEventHandler& handler)
{
    pWriter->BeginMap(pName);
    WriteNamedValue(pWriter, "Delegate", handler.GetDelegate());
    if (!handler.GetSubscriptions().IsEmpty()) {
        pWriter->BeginList("Subscriptions");
        for (TEventHandler::TIterator it(handler.GetSubscriptions()); it.Next();) {
            char sEvent[256];
            FormatFieldRef(it.Get()->m_pEvent, sEvent);
            pWriter->WriteValue("Event", sEvent);
        }
        pWriter->EndList();
    }
    pWriter->EndMap();
}

bool ReadNamedValue(IArchiveReader* pReader, const char* pName, TEventHandler& handler)
{
    if (!pReader->BeginMap(pName))
        return false;
    handler.UnsubscribeAll();
    ReadNamedValue(pReader, "Delegate", handler.GetDelegate());
    if (pReader->BeginList("Subscriptions")) {
        while (const char* pText = pReader->ReadValue("Event")) {
            void* pField = nullptr;
            const TFieldEntry* pEntry = nullptr;
            const char* pEnd = nullptr;
            if (TrimBlanks(pText).empty()) {
                ArchiveError(pReader, "the subscription names no event");
                break;
            }
            if (!ParseFieldRef(pText, pField, pEntry, &pEnd)) {
                ReportUnreadEvent(pReader, pText);
                break;
            }
            // Field tables name event members only; "NULL" names none.
            if (pField == nullptr)
                continue;
            if (!handler.GetDelegate().IsCallable())
                ArchiveError(pReader, "\"%s\" cannot be subscribed: the handler is not bound", pText);
            else if (TakesWhatTheEventPasses(pReader, handler.GetDelegate(), pEntry, pText))
                handler.FindOrSubscribe(static_cast<TEventBase*>(pField));
        }
        pReader->EndList();
    }
    pReader->EndMap();
    return true;
}
