#pragma once
// TPlayerInputSettings: a player's pad mapping: the device that the player uses and the controls
// for movement, aim and the secondary weapon, by the input manager's numbers. The data gives the
// mapping by the names of EInputDevice and EInputControl; there is no default mapping, so each
// value is invalid (-1) until the data sets it. The fighter's input controller binds its
// channels to the mapping of its player's profile.
//
// The values are read-only for the property browser; packages and snapshots set them.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Input/InputIds.h"

#include <cstdint>

class TPlayerInputSettings : public TInstance {
    TAV_DECLARE_CLASS(TPlayerInputSettings);
    TAV_DECLARE_FIELDS();

public:
    EInputDevice GetDevice() const { return static_cast<EInputDevice>(m_nDevice); }
    EInputControl GetMoveX() const { return static_cast<EInputControl>(m_nMoveX); }
    EInputControl GetMoveY() const { return static_cast<EInputControl>(m_nMoveY); }
    EInputControl GetAimX() const { return static_cast<EInputControl>(m_nAimX); }
    EInputControl GetAimY() const { return static_cast<EInputControl>(m_nAimY); }
    EInputControl GetActivateSecWeapon() const { return static_cast<EInputControl>(m_nActivateSecWeapon); }
    EInputControl GetUseSecWeapon() const { return static_cast<EInputControl>(m_nUseSecWeapon); }

private:
    int32_t m_nDevice = INPUT_DEVICE_INVALID;
    int32_t m_nMoveX = INPUT_CONTROL_INVALID;
    int32_t m_nMoveY = INPUT_CONTROL_INVALID;
    int32_t m_nAimX = INPUT_CONTROL_INVALID;
    int32_t m_nAimY = INPUT_CONTROL_INVALID;
    int32_t m_nActivateSecWeapon = INPUT_CONTROL_INVALID;
    int32_t m_nUseSecWeapon = INPUT_CONTROL_INVALID;
};
