/*
 * Connects a player's input mapping with the data by name. The two tables pair the names of
 * devices and controls with their numbers, the property table shows each value through its getter,
 * and ExchangeProperties passes the values to an archive through the same tables. Both paths must
 * use the same table for a value, or it would be shown under one name and stored under another.
 */
#include "Game/Main/Actors/PlayerInputSettings.h"

#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

namespace {

const TEnumEntry s_aInputDeviceEntries[] = {
    {"INPUT_DEVICE_INVALID", INPUT_DEVICE_INVALID},
    {"INPUT_DEVICE_PAD1", INPUT_DEVICE_PAD1},
    {"INPUT_DEVICE_PAD2", INPUT_DEVICE_PAD2},
    {"INPUT_DEVICE_PAD3", INPUT_DEVICE_PAD3},
    {"INPUT_DEVICE_PAD4", INPUT_DEVICE_PAD4},
    {"INPUT_DEVICE_KEYBOARD", INPUT_DEVICE_KEYBOARD},
    {"INPUT_NUM_DEVICES", INPUT_NUM_DEVICES},
    {nullptr, 0},
};

// The count 7 covers the named entries and leaves out the closing null one; a new device needs an
// entry above and a higher count.
const TEnumTable s_InputDeviceTable = {"EInputDevice", 7, s_aInputDeviceEntries};

// The pad's buttons (4 to 9) have no names: the data cannot map them.
const TEnumEntry s_aInputControlEntries[] = {
    {"INPUT_CONTROL_INVALID", INPUT_CONTROL_INVALID},
    {"INPUT_CONTROL_LX", INPUT_CONTROL_LX},
    {"INPUT_CONTROL_LY", INPUT_CONTROL_LY},
    {"INPUT_CONTROL_RX", INPUT_CONTROL_RX},
    {"INPUT_CONTROL_RY", INPUT_CONTROL_RY},
    {"INPUT_CONTROL_LTRIGGER", INPUT_CONTROL_LTRIGGER},
    {"INPUT_CONTROL_RTRIGGER", INPUT_CONTROL_RTRIGGER},
    {"INPUT_NUM_CONTROLS", INPUT_NUM_CONTROLS},
    {nullptr, 0},
};

// Eight names, again without the closing null entry.
const TEnumTable s_InputControlTable = {"EInputControl", 8, s_aInputControlEntries};

} // namespace

TAV_IMPLEMENT_CLASS(TPlayerInputSettings, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TPlayerInputSettings, TInstance);

TAV_PROPERTIES(TPlayerInputSettings) {
    TAV_ENUM_PROPERTY("Device", s_InputDeviceTable, GetDevice);
    TAV_ENUM_PROPERTY("MoveX", s_InputControlTable, GetMoveX);
    TAV_ENUM_PROPERTY("MoveY", s_InputControlTable, GetMoveY);
    TAV_ENUM_PROPERTY("AimX", s_InputControlTable, GetAimX);
    TAV_ENUM_PROPERTY("AimY", s_InputControlTable, GetAimY);
    TAV_ENUM_PROPERTY("ActivateSecWeapon", s_InputControlTable, GetActivateSecWeapon);
    TAV_ENUM_PROPERTY("UseSecWeapon", s_InputControlTable, GetUseSecWeapon);
}

template <class TArchive>
void TPlayerInputSettings::ExchangeProperties(TArchive* pArchive)
{
    // The members are plain int32_t values, which AsEnum pairs with their name table; the getters
    // cast them to the enum types.
    ExchangeNamedValue(pArchive, "Device", AsEnum(m_nDevice, s_InputDeviceTable));
    ExchangeNamedValue(pArchive, "MoveX", AsEnum(m_nMoveX, s_InputControlTable));
    ExchangeNamedValue(pArchive, "MoveY", AsEnum(m_nMoveY, s_InputControlTable));
    ExchangeNamedValue(pArchive, "AimX", AsEnum(m_nAimX, s_InputControlTable));
    ExchangeNamedValue(pArchive, "AimY", AsEnum(m_nAimY, s_InputControlTable));
    ExchangeNamedValue(pArchive, "ActivateSecWeapon", AsEnum(m_nActivateSecWeapon, s_InputControlTable));
    ExchangeNamedValue(pArchive, "UseSecWeapon", AsEnum(m_nUseSecWeapon, s_InputControlTable));
}
