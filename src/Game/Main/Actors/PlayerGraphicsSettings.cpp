/*
 * Presents the gamma as a property and exchanges it with an archive; the property declares no
 * range, and the setter stores what it is given.
 */
#include "Game/Main/Actors/PlayerGraphicsSettings.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TPlayerGraphicsSettings, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TPlayerGraphicsSettings, TInstance);

TAV_PROPERTIES(TPlayerGraphicsSettings) {
    TAV_PROPERTY(REAL, "Gamma", GetGamma, SetGamma);
}

template <class TArchive>
void TPlayerGraphicsSettings::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Gamma", m_fGamma);
}
