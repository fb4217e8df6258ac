#include "Game/Main/Actors/GameLevelData.h"

#include "Game/Main/Application/ApplicationIds.h"
#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TGameLevelData, TInstance, FACTORY_PRIORITY_LEVEL, 1);

TAV_PROPERTIES(TGameLevelData) {
    TAV_PROPERTY(STRING, "Name", GetLevelName);
    TAV_PROPERTY(STRING, "ZelFilenamePC", GetZelFilenamePC);
    TAV_PROPERTY(STRING, "ZelFilenameXBox", GetZelFilenameXBox);
    TAV_POINTER_PROPERTY("GameLevel", ID_TGameLevel, GetGameLevel, SetGameLevel);
}

void TGameLevelData::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    TAV_ASSERT(m_pGameLevel != NULL);
}

template <class TArchive>
void TGameLevelData::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Name", m_sName);
    ExchangeNamedValue(pArchive, "ZelFilenamePC", m_sZelFilenamePC);
    ExchangeNamedValue(pArchive, "ZelFilenameXBox", m_sZelFilenameXBox);
    ExchangeNamedValue(pArchive, "GameLevel", m_pGameLevel);
}

void TGameLevelData::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    ExchangeProperties(pWriter);
}

void TGameLevelData::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    ExchangeProperties(pReader);
}

void TGameLevelData::WriteSnapshot(TSnapshot* pSnapshot)
{
    TInstance::WriteSnapshot(pSnapshot);
    SnapshotWrite(pSnapshot, m_sName);
    SnapshotWrite(pSnapshot, m_sZelFilenamePC);
    SnapshotWrite(pSnapshot, m_sZelFilenameXBox);
    SnapshotWrite(pSnapshot, m_pGameLevel);
}

void TGameLevelData::ReadSnapshot(TSnapshot* pSnapshot)
{
    TInstance::ReadSnapshot(pSnapshot);
    SnapshotRead(pSnapshot, m_sName);
    SnapshotRead(pSnapshot, m_sZelFilenamePC);
    SnapshotRead(pSnapshot, m_sZelFilenameXBox);
    SnapshotRead(pSnapshot, m_pGameLevel);
}
