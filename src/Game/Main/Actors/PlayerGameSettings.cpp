#include "Game/Main/Actors/PlayerGameSettings.h"

#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TPlayerGameSettings, TInstance, FACTORY_PRIORITY_DATA, 1);

TAV_PROPERTIES(TPlayerGameSettings) {
    TAV_PROPERTY(POINTER, "LastLevel", GetLastLevel, SetLastLevel);
}

template <class TArchive>
void TPlayerGameSettings::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "LastLevel", m_pLastLevel);
}

void TPlayerGameSettings::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    ExchangeProperties(pWriter);
}

void TPlayerGameSettings::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    ExchangeProperties(pReader);
}

void TPlayerGameSettings::WriteSnapshot(TSnapshot* pSnapshot)
{
    TInstance::WriteSnapshot(pSnapshot);
    SnapshotWrite(pSnapshot, m_pLastLevel);
}

void TPlayerGameSettings::ReadSnapshot(TSnapshot* pSnapshot)
{
    TInstance::ReadSnapshot(pSnapshot);
    SnapshotRead(pSnapshot, m_pLastLevel);
}
