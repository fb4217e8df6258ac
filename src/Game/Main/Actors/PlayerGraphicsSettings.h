#pragma once
// TPlayerGraphicsSettings: a player's graphics settings: the display gamma. A player profile
// refers to them; nothing in the game applies them yet.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"

class TPlayerGraphicsSettings : public TInstance {
    TAV_DECLARE_CLASS(TPlayerGraphicsSettings);
    TAV_DECLARE_FIELDS();

public:
    float GetGamma() const { return m_fGamma; }
    void SetGamma(float fGamma) { m_fGamma = fGamma; }

private:
    float m_fGamma = 0.75f;
};
