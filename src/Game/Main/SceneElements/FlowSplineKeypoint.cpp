/*
 * Registers the keypoint base and its position. The range 0 to 1 is declared on the property
 * alone; SetPosition stores whatever it is given.
 */
#include "Game/Main/SceneElements/FlowSplineKeypoint.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TFlowSplineKeypoint, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TFlowSplineKeypoint, TInstance);

TAV_PROPERTIES(TFlowSplineKeypoint) {
    TAV_RANGED_PROPERTY(REAL, "Position", FromTo(0, 1), GetPosition);
}

template <class TArchive>
void TFlowSplineKeypoint::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Position", m_fPosition);
}
