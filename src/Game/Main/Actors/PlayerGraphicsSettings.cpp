#include "Game/Main/Actors/PlayerGraphicsSettings.h"

#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TPlayerGraphicsSettings, TInstance, FACTORY_PRIORITY_DATA, 1);

TAV_PROPERTIES(TPlayerGraphicsSettings) {
    TAV_PROPERTY(REAL, "Gamma", GetGamma, SetGamma);
}

template <class TArchive>
void TPlayerGraphicsSettings::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Gamma", m_fGamma);
}

void TPlayerGraphicsSettings::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    ExchangeProperties(pWriter);
}

void TPlayerGraphicsSettings::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    ExchangeProperties(pReader);
}

void TPlayerGraphicsSettings::WriteSnapshot(TSnapshot* pSnapshot)
{
    TInstance::WriteSnapshot(pSnapshot);
    SnapshotWrite(pSnapshot, m_fGamma);
}

void TPlayerGraphicsSettings::ReadSnapshot(TSnapshot* pSnapshot)
{
    TInstance::ReadSnapshot(pSnapshot);
    SnapshotRead(pSnapshot, m_fGamma);
}
