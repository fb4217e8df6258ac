/*
 * Gives a collision object the form of a box: the spans are exchanged with an archive by name,
 * exposed as properties through getters alone, and turned into a solid when the base class asks
 * for its shape.
 */
#include "Game/SolidSupport/BoxCollisionObject.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TBoxCollisionObject, TCollisionObject, FACTORY_PRIORITY_CONTROLLER, 1);
TAV_IMPLEMENT_FIELDS(TBoxCollisionObject, TCollisionObject);

TAV_PROPERTIES(TBoxCollisionObject) {
    TAV_PROPERTY(REAL, "XSpan", GetXSpan);
    TAV_PROPERTY(REAL, "YSpan", GetYSpan);
    TAV_PROPERTY(REAL, "ZSpan", GetZSpan);
}

template <class TArchive>
void TBoxCollisionObject::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "XSpan", m_fXSpan);
    ExchangeNamedValue(pArchive, "YSpan", m_fYSpan);
    ExchangeNamedValue(pArchive, "ZSpan", m_fZSpan);
}

DT_ShapePtr TBoxCollisionObject::CreateSolidShape()
{
    // The box is made from half extents: spans of 4, 2 and 1 give 2, 1 and 0.5.
    return DT_NewBox({m_fXSpan * 0.5f, m_fYSpan * 0.5f, m_fZSpan * 0.5f});
}
