#include "Game/Main/Actors/StaticLevelData.h"

#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TStaticLevelData, TInstance, FACTORY_PRIORITY_DATA, 1);

TAV_PROPERTIES(TStaticLevelData) {
    TAV_PROPERTY(STRING, "Filename", GetFilename);
}

template <class TArchive>
void TStaticLevelData::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Filename", m_sFilename);
}

void TStaticLevelData::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    ExchangeProperties(pWriter);
}

void TStaticLevelData::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    ExchangeProperties(pReader);
}

void TStaticLevelData::WriteSnapshot(TSnapshot* pSnapshot)
{
    TInstance::WriteSnapshot(pSnapshot);
    SnapshotWrite(pSnapshot, m_sFilename);
}

void TStaticLevelData::ReadSnapshot(TSnapshot* pSnapshot)
{
    TInstance::ReadSnapshot(pSnapshot);
    SnapshotRead(pSnapshot, m_sFilename);
}
