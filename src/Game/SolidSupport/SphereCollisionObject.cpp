/*
 * Ties a ball-shaped collision object to its radius: the value is published as a property,
 * exchanged with archives under the name "Radius", and read in CreateSolidShape to build the
 * sphere.
 */
#include "Game/SolidSupport/SphereCollisionObject.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TSphereCollisionObject, TCollisionObject, FACTORY_PRIORITY_CONTROLLER, 1);
TAV_IMPLEMENT_FIELDS(TSphereCollisionObject, TCollisionObject);

TAV_PROPERTIES(TSphereCollisionObject) {
    TAV_PROPERTY(REAL, "Radius", GetRadius);
}

template <class TArchive>
void TSphereCollisionObject::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Radius", m_fRadius);
}

DT_ShapePtr TSphereCollisionObject::CreateSolidShape() { return DT_NewSphere(m_fRadius); }
