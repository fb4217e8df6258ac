#include "Game/Main/Actors/PlayerProfile.h"

#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TPlayerProfile, TInstance, FACTORY_PRIORITY_DATA, 1);

TAV_PROPERTIES(TPlayerProfile) {
    TAV_PROPERTY(STRING, "Name", GetProfileName, SetProfileName);
    TAV_PROPERTY(POINTER, "InputSettings", GetInputSettings, SetInputSettings);
    TAV_PROPERTY(POINTER, "SoundSettings", GetSoundSettings, SetSoundSettings);
    TAV_PROPERTY(POINTER, "GameSettings", GetGameSettings, SetGameSettings);
    TAV_PROPERTY(POINTER, "GraphicsSettings", GetGraphicsSettings, SetGraphicsSettings);
    TAV_PROPERTY(BOOLEAN, "DebugDrawSplines", GetDebugDrawSplines, SetDebugDrawSplines);
    TAV_PROPERTY(BOOLEAN, "TurnOffWaves", GetTurnOffWaves, SetTurnOffWaves);
}

template <class TArchive>
void TPlayerProfile::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Name", m_sName);
    ExchangeNamedValue(pArchive, "InputSettings", m_pInputSettings);
    ExchangeNamedValue(pArchive, "SoundSettings", m_pSoundSettings);
    ExchangeNamedValue(pArchive, "GameSettings", m_pGameSettings);
    ExchangeNamedValue(pArchive, "GraphicsSettings", m_pGraphicsSettings);
    ExchangeNamedValue(pArchive, "DebugDrawSplines", m_bDebugDrawSplines);
    ExchangeNamedValue(pArchive, "TurnOffWaves", m_bTurnOffWaves);
}

void TPlayerProfile::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    ExchangeProperties(pWriter);
}

void TPlayerProfile::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    ExchangeProperties(pReader);
}

void TPlayerProfile::WriteSnapshot(TSnapshot* pSnapshot)
{
    TInstance::WriteSnapshot(pSnapshot);
    SnapshotWrite(pSnapshot, m_sName);
    SnapshotWrite(pSnapshot, m_pInputSettings);
    SnapshotWrite(pSnapshot, m_pSoundSettings);
    SnapshotWrite(pSnapshot, m_pGameSettings);
    SnapshotWrite(pSnapshot, m_pGraphicsSettings);
    SnapshotWrite(pSnapshot, m_bDebugDrawSplines);
    SnapshotWrite(pSnapshot, m_bTurnOffWaves);
}

void TPlayerProfile::ReadSnapshot(TSnapshot* pSnapshot)
{
    TInstance::ReadSnapshot(pSnapshot);
    SnapshotRead(pSnapshot, m_sName);
    SnapshotRead(pSnapshot, m_pInputSettings);
    SnapshotRead(pSnapshot, m_pSoundSettings);
    SnapshotRead(pSnapshot, m_pGameSettings);
    SnapshotRead(pSnapshot, m_pGraphicsSettings);
    SnapshotRead(pSnapshot, m_bDebugDrawSplines);
    SnapshotRead(pSnapshot, m_bTurnOffWaves);
}
