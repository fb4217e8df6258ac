/*
 * Makes the trigger's event reachable as the field "Trigger" and adds that event to the cookie
 * list after whatever the base class collects.
 */
#include "Game/Main/SceneElements/FlowSplineTrigger.h"

#include "TAV/Core/CookieList.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Core/FastCast.h"

namespace {

const TFieldEntry s_aTriggerFields[] = {
    EventFieldEntry("Trigger", &TFlowSplineTrigger::m_TriggerEvent),
    {nullptr, nullptr, 0},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TFlowSplineTrigger, TFlowSplineKeypoint, FACTORY_PRIORITY_DATA, 1, nullptr,
                                s_aTriggerFields);

void TFlowSplineTrigger::CollectCookies(TCookieList* pCookies)
{
    TFlowSplineKeypoint::CollectCookies(pCookies);
    pCookies->Add(&m_TriggerEvent);
}
