/*
 * Registers the influence keypoint and exposes its three radii as one vector, under the same name
 * in the property table and the exchange; the position is left to the base class.
 */
#include "Game/Main/SceneElements/FlowSplineInfluence.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TFlowSplineInfluence, TFlowSplineKeypoint, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TFlowSplineInfluence, TFlowSplineKeypoint);

TAV_PROPERTIES(TFlowSplineInfluence) {
    TAV_PROPERTY(VECTOR, "InfluenceRadius", GetInfluenceRadius);
}

template <class TArchive>
void TFlowSplineInfluence::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "InfluenceRadius", m_vInfluenceRadius);
}
