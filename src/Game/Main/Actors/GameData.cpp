#include "Game/Main/Actors/GameData.h"

#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"

namespace {

// A snapshot list read back replaces the list's content.
template <class T>
void ReadList(TSnapshot* pSnapshot, std::vector<T*>& list)
{
    list.clear();
    SnapshotReadInstances<T>(pSnapshot, [&list](T* pItem) { list.push_back(pItem); });
}

} // namespace

TAV_IMPLEMENT_CLASS(TGameData, TInstance, FACTORY_PRIORITY_DATA, 1);

TAV_PROPERTIES(TGameData) {
    TAV_LIST_PROPERTY(POINTER, "LevelList", GetLevelList);
    TAV_LIST_PROPERTY(POINTER, "PlayerProfileList", GetPlayerProfileList);
    TAV_LIST_PROPERTY(POINTER, "CurPlayerProfileList", GetCurPlayerProfileList);
}

TStaticLevelData* TGameData::GetLevelToPlay()
{
    if (!TAV_ASSERT(!m_CurPlayerProfileList.empty()))
        return nullptr;
    TPlayerProfile* pPlayerProfile = m_CurPlayerProfileList[0];
    if (!TAV_ASSERT(pPlayerProfile != NULL))
        return nullptr;
    TPlayerGameSettings* pGameSettings = pPlayerProfile->GetGameSettings();
    if (!TAV_ASSERT(pGameSettings != NULL))
        return nullptr;
    TStaticLevelData* pLastLevel = pGameSettings->GetLastLevel();
    TAV_ASSERT(pLastLevel != NULL);
    return pLastLevel;
}

template <class TArchive>
void TGameData::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "LevelList", "Level", m_LevelList);
    ExchangeNamedValue(pArchive, "PlayerProfileList", "Player", m_PlayerProfileList);
    ExchangeNamedValue(pArchive, "CurPlayerProfileList", "Player", m_CurPlayerProfileList);
}

void TGameData::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    ExchangeProperties(pWriter);
}

void TGameData::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    ExchangeProperties(pReader);
}

void TGameData::WriteSnapshot(TSnapshot* pSnapshot)
{
    TInstance::WriteSnapshot(pSnapshot);
    SnapshotWriteInstances(pSnapshot, m_LevelList);
    SnapshotWriteInstances(pSnapshot, m_PlayerProfileList);
    SnapshotWriteInstances(pSnapshot, m_CurPlayerProfileList);
}

void TGameData::ReadSnapshot(TSnapshot* pSnapshot)
{
    TInstance::ReadSnapshot(pSnapshot);
    ReadList(pSnapshot, m_LevelList);
    ReadList(pSnapshot, m_PlayerProfileList);
    ReadList(pSnapshot, m_CurPlayerProfileList);
}
