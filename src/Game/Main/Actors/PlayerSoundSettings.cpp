/*
 * Registers the sound settings class and publishes its two switches and two volumes under the same
 * four names twice: as properties, read and written through the accessors, and as fields for an
 * archive.
 */
#include "Game/Main/Actors/PlayerSoundSettings.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TPlayerSoundSettings, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TPlayerSoundSettings, TInstance);

TAV_PROPERTIES(TPlayerSoundSettings) {
    TAV_PROPERTY(BOOLEAN, "MusicEnabled", GetMusicEnabled, SetMusicEnabled);
    TAV_PROPERTY(REAL, "MusicVolume", GetMusicVolume, SetMusicVolume);
    TAV_PROPERTY(BOOLEAN, "SfxEnabled", GetSfxEnabled, SetSfxEnabled);
    TAV_PROPERTY(REAL, "SfxVolume", GetSfxVolume, SetSfxVolume);
}

// The members are exchanged directly, past the setters, so a check added to a setter would not see
// archived values.
template <class TArchive>
void TPlayerSoundSettings::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "MusicEnabled", m_bMusicEnabled);
    ExchangeNamedValue(pArchive, "MusicVolume", m_fMusicVolume);
    ExchangeNamedValue(pArchive, "SfxEnabled", m_bSfxEnabled);
    ExchangeNamedValue(pArchive, "SfxVolume", m_fSfxVolume);
}
