#pragma once
// TPlayerSoundSettings: a player's sound settings: music and sound effects, each switched on or
// off and with its volume. A player profile refers to them; nothing in the game applies them yet.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"

class TPlayerSoundSettings : public TInstance {
    TAV_DECLARE_CLASS(TPlayerSoundSettings);
    TAV_DECLARE_FIELDS();

public:
    bool GetMusicEnabled() const { return m_bMusicEnabled; }
    void SetMusicEnabled(bool bMusicEnabled) { m_bMusicEnabled = bMusicEnabled; }
    float GetMusicVolume() const { return m_fMusicVolume; }
    void SetMusicVolume(float fMusicVolume) { m_fMusicVolume = fMusicVolume; }
    bool GetSfxEnabled() const { return m_bSfxEnabled; }
    void SetSfxEnabled(bool bSfxEnabled) { m_bSfxEnabled = bSfxEnabled; }
    float GetSfxVolume() const { return m_fSfxVolume; }
    void SetSfxVolume(float fSfxVolume) { m_fSfxVolume = fSfxVolume; }

private:
    bool m_bMusicEnabled = true;
    float m_fMusicVolume = 1.0f;
    bool m_bSfxEnabled = true;
    float m_fSfxVolume = 1.0f;
};
