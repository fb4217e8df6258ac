/*
 * Publishes the record's strings and level link as properties, exchanges them with an archive
 * under the same names, and ties record and level together at initialisation. The link has to be
 * in place before Initialize runs, since that is where the level is handed its record.
 */
#include "Game/Main/Actors/GameLevelData.h"

#include "Game/Main/Actors/GameLevel.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TGameLevelData, TInstance, FACTORY_PRIORITY_LEVEL, 1);
TAV_IMPLEMENT_FIELDS(TGameLevelData, TInstance);

TAV_PROPERTIES(TGameLevelData) {
    TAV_PROPERTY(STRING, "Name", GetLevelName);
    TAV_PROPERTY(STRING, "ZelFilenamePC", GetZelFilenamePC);
    TAV_PROPERTY(STRING, "ZelFilenameXBox", GetZelFilenameXBox);
    TAV_REQUIRED_PROPERTY(POINTER, "GameLevel", GetGameLevel, SetGameLevel);
}

void TGameLevelData::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    if (TGameLevel* pLevel = GetGameLevel())
        pLevel->SetGameLevelData(this);
}

// Changes this side of the link alone: a level assigned after Initialize is not told of the
// record.
void TGameLevelData::SetGameLevel(TGameLevel* pGameLevel) { m_pGameLevel.Assign(pGameLevel); }

template <class TArchive>
void TGameLevelData::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Name", m_sName);
    ExchangeNamedValue(pArchive, "ZelFilenamePC", AsFilePath(m_sZelFilenamePC, EDataFileKind::LEVEL));
    ExchangeNamedValue(pArchive, "ZelFilenameXBox", AsFilePath(m_sZelFilenameXBox, EDataFileKind::LEVEL));
    ExchangeNamedValue(pArchive, "GameLevel", m_pGameLevel);
}
