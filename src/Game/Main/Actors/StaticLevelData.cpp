/*
 * Registers a data class that holds one required file name, exchanged as the path of a package;
 * the property table offers a getter and no setter.
 */
#include "Game/Main/Actors/StaticLevelData.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TStaticLevelData, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TStaticLevelData, TInstance);

TAV_PROPERTIES(TStaticLevelData) {
    TAV_REQUIRED_PROPERTY(STRING, "Filename", GetFilename);
}

template <class TArchive>
void TStaticLevelData::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Filename", AsFilePath(m_sFilename, EDataFileKind::PACKAGE));
}
