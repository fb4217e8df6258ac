/*
 * Registers the radius keypoint and exposes its one number as "Radius", in the property table
 * through the getter and in the exchange through the member.
 */
#include "Game/Main/SceneElements/FlowSplineRadius.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TFlowSplineRadius, TFlowSplineKeypoint, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TFlowSplineRadius, TFlowSplineKeypoint);

TAV_PROPERTIES(TFlowSplineRadius) {
    TAV_PROPERTY(REAL, "Radius", GetRadius);
}

template <class TArchive>
void TFlowSplineRadius::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Radius", m_fRadius);
}
