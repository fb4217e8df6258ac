#pragma once
// TPlayerProfile: one player's profile: a name, the player's input, sound, game and graphics
// settings, and two developer switches. The game data lists the known profiles and those of the
// current players; the first current profile chooses the level and its switches hold for the
// whole game (debug lines along the flow splines, no waves), while each fighter takes its pad
// mapping from the profile of its player.
//
// The settings are instances of their own, which several profiles may share: the profile refers
// to them without owning them, and a settings instance that dies reads as NULL.
#include "Game/Main/Actors/PlayerGameSettings.h"
#include "Game/Main/Actors/PlayerGraphicsSettings.h"
#include "Game/Main/Actors/PlayerInputSettings.h"
#include "Game/Main/Actors/PlayerSoundSettings.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"

class TPlayerProfile : public TInstance {
    TAV_DECLARE_CLASS(TPlayerProfile);
    TAV_DECLARE_FIELDS();

public:
    // The profile's name; not the instance's own name, which TInstance::GetName answers.
    const char* GetProfileName() const { return m_sName; }
    void SetProfileName(const char* pName) { m_sName.Assign(pName); }
    TPlayerInputSettings* GetInputSettings() const { return m_pInputSettings.GetLivePtr(); }
    void SetInputSettings(TPlayerInputSettings* pSettings) { m_pInputSettings.Assign(pSettings); }
    TPlayerSoundSettings* GetSoundSettings() const { return m_pSoundSettings.GetLivePtr(); }
    void SetSoundSettings(TPlayerSoundSettings* pSettings) { m_pSoundSettings.Assign(pSettings); }
    TPlayerGameSettings* GetGameSettings() const { return m_pGameSettings.GetLivePtr(); }
    void SetGameSettings(TPlayerGameSettings* pSettings) { m_pGameSettings.Assign(pSettings); }
    TPlayerGraphicsSettings* GetGraphicsSettings() const { return m_pGraphicsSettings.GetLivePtr(); }
    void SetGraphicsSettings(TPlayerGraphicsSettings* pSettings) { m_pGraphicsSettings.Assign(pSettings); }
    bool GetDebugDrawSplines() const { return m_bDebugDrawSplines; }
    void SetDebugDrawSplines(bool bDebugDrawSplines) { m_bDebugDrawSplines = bDebugDrawSplines; }
    bool GetTurnOffWaves() const { return m_bTurnOffWaves; }
    void SetTurnOffWaves(bool bTurnOffWaves) { m_bTurnOffWaves = bTurnOffWaves; }

private:
    TFixedString<256> m_sName;
    TRawPtr<TPlayerInputSettings> m_pInputSettings;
    TRawPtr<TPlayerSoundSettings> m_pSoundSettings;
    TRawPtr<TPlayerGameSettings> m_pGameSettings;
    TRawPtr<TPlayerGraphicsSettings> m_pGraphicsSettings;
    bool m_bDebugDrawSplines = false;
    bool m_bTurnOffWaves = false;
};
