/*
 * Ties together what belongs to one player: a name, references to four groups of settings and two
 * switches. The property table and ExchangeProperties list the same values under the same names,
 * so a new stored property needs a line in both.
 */
#include "Game/Main/Actors/PlayerProfile.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TPlayerProfile, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TPlayerProfile, TInstance);

TAV_PROPERTIES(TPlayerProfile) {
    TAV_PROPERTY(STRING, "Name", GetProfileName, SetProfileName);
    // Input and game settings are declared required; sound and graphics settings are not, so a
    // profile may leave those two unset.
    TAV_REQUIRED_PROPERTY(POINTER, "InputSettings", GetInputSettings, SetInputSettings);
    TAV_PROPERTY(POINTER, "SoundSettings", GetSoundSettings, SetSoundSettings);
    TAV_REQUIRED_PROPERTY(POINTER, "GameSettings", GetGameSettings, SetGameSettings);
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
