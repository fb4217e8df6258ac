#include "Game/Main/SceneElements/FlowSplineTrigger.h"

#include "TAV/Core/CookieList.h"
#include "TAV/Core/FastCast.h"

namespace {

// Stands for the type of "Trigger" in the field table.
const int s_nTriggerEventType = 0;

const TFieldEntry s_aTriggerFields[] = {
    {"Trigger", &s_nTriggerEventType, static_cast<size_t>(OffsetOfMember(&TFlowSplineTrigger::m_TriggerEvent))},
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
