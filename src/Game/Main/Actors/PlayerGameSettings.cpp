/*
 * Presents the settings' one value, the required reference to the level data, as a property and
 * exchanges it with an archive under the same name.
 */
#include "Game/Main/Actors/PlayerGameSettings.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TPlayerGameSettings, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TPlayerGameSettings, TInstance);

TAV_PROPERTIES(TPlayerGameSettings) {
    TAV_REQUIRED_PROPERTY(POINTER, "LastLevel", GetLastLevel, SetLastLevel);
}

template <class TArchive>
void TPlayerGameSettings::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "LastLevel", m_pLastLevel);
}
