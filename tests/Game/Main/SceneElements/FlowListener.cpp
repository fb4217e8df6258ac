/*
 * Records the flow events it hears, so that a test can read back what fired and in what order.
 * Each handler adds its entry to m_Log first; the trigger and end handlers then call the test's
 * own function, if one is set.
 */
#include "FlowListener.h"

#include "Game/Main/SceneElements/FlowSplineTrigger.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Core/FastCast.h"
#include "TAV/Design/EventHandlerValue.h"

#include <cstdio>

namespace {

const TMethodEntry s_aFlowListenerMethods[] = {
    MethodEntry("OnTrigger", MSplineTriggerHandler, &TFlowListener::OnTrigger),
    MethodEntry("OnBeginOfSpline", "MBeginOfSplineHandler", &TFlowListener::OnBeginOfSpline),
    MethodEntry("OnEndOfSpline", "MEndOfSplineHandler", &TFlowListener::OnEndOfSpline),
    {nullptr, nullptr, nullptr, nullptr},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TFlowListener, TInstance, FACTORY_PRIORITY_SPAWNER, 1, s_aFlowListenerMethods, nullptr);

TFlowListener::TFlowListener()
    : m_OnTrigger(this, ToMethod(&TFlowListener::OnTrigger)),
      m_OnBeginOfSpline(this, ToMethod(&TFlowListener::OnBeginOfSpline)),
      m_OnEndOfSpline(this, ToMethod(&TFlowListener::OnEndOfSpline))
{
}

// Only the trigger handler is archived, under the same name in both directions; the begin and end
// handlers are left out.
void TFlowListener::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    ReadNamedValue(pReader, "OnTrigger", m_OnTrigger);
}

void TFlowListener::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    WriteNamedValue(pWriter, "OnTrigger", m_OnTrigger);
}

void TFlowListener::OnTrigger(TTriggerHandlerData* pTriggerHandlerData)
{
    // Stored by value, so the record does not need the caller's data to outlive the call.
    m_Heard.push_back(*pTriggerHandlerData);
    char sEntry[32];
    // A trigger at position 0.25 logs "trigger 0.25"; %g keeps the text short enough for the
    // buffer.
    std::snprintf(sEntry, sizeof(sEntry), "trigger %g", pTriggerHandlerData->m_pTrigger->GetPosition());
    m_Log.push_back(sEntry);
    if (m_fnOnTrigger)
        m_fnOnTrigger(pTriggerHandlerData);
}

void TFlowListener::OnBeginOfSpline(TFlowMarker*, TFlowSpline*) { m_Log.push_back("begin"); }

void TFlowListener::OnEndOfSpline(TFlowMarker* pFlowMarker, TFlowSpline* pFlowSpline)
{
    m_Log.push_back("end");
    if (m_fnOnEndOfSpline)
        m_fnOnEndOfSpline(pFlowMarker, pFlowSpline);
}
