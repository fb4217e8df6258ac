/*
 * Registers the speed keypoint and exposes its one number as "Speed", read through the getter in
 * the property table and exchanged directly with the member.
 */
#include "Game/Main/SceneElements/FlowSplineSpeed.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TFlowSplineSpeed, TFlowSplineKeypoint, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TFlowSplineSpeed, TFlowSplineKeypoint);

TAV_PROPERTIES(TFlowSplineSpeed) {
    TAV_PROPERTY(REAL, "Speed", GetSpeed);
}

template <class TArchive>
void TFlowSplineSpeed::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Speed", m_fSpeed);
}
