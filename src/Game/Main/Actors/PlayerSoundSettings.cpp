#include "Game/Main/Actors/PlayerSoundSettings.h"

#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TPlayerSoundSettings, TInstance, FACTORY_PRIORITY_DATA, 1);

TAV_PROPERTIES(TPlayerSoundSettings) {
    TAV_PROPERTY(BOOLEAN, "MusicEnabled", GetMusicEnabled, SetMusicEnabled);
    TAV_PROPERTY(REAL, "MusicVolume", GetMusicVolume, SetMusicVolume);
    TAV_PROPERTY(BOOLEAN, "SfxEnabled", GetSfxEnabled, SetSfxEnabled);
    TAV_PROPERTY(REAL, "SfxVolume", GetSfxVolume, SetSfxVolume);
}

template <class TArchive>
void TPlayerSoundSettings::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "MusicEnabled", m_bMusicEnabled);
    ExchangeNamedValue(pArchive, "MusicVolume", m_fMusicVolume);
    ExchangeNamedValue(pArchive, "SfxEnabled", m_bSfxEnabled);
    ExchangeNamedValue(pArchive, "SfxVolume", m_fSfxVolume);
}

void TPlayerSoundSettings::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    ExchangeProperties(pWriter);
}

void TPlayerSoundSettings::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    ExchangeProperties(pReader);
}

void TPlayerSoundSettings::WriteSnapshot(TSnapshot* pSnapshot)
{
    TInstance::WriteSnapshot(pSnapshot);
    SnapshotWrite(pSnapshot, m_bMusicEnabled);
    SnapshotWrite(pSnapshot, m_fMusicVolume);
    SnapshotWrite(pSnapshot, m_bSfxEnabled);
    SnapshotWrite(pSnapshot, m_fSfxVolume);
}

void TPlayerSoundSettings::ReadSnapshot(TSnapshot* pSnapshot)
{
    TInstance::ReadSnapshot(pSnapshot);
    SnapshotRead(pSnapshot, m_bMusicEnabled);
    SnapshotRead(pSnapshot, m_fMusicVolume);
    SnapshotRead(pSnapshot, m_bSfxEnabled);
    SnapshotRead(pSnapshot, m_fSfxVolume);
}
