#pragma once
// The attach calls of the kit's standard plug-ins: each registers its plug-in with the engine
// under its identifier, and with it the data and stream readers it adds to the objects it
// extends (user data, skins, animation hierarchies). Each answers false when the registration
// is refused.
#include <cstdint>

constexpr uint32_t rwID_WORLDPLUGIN = 0x509;
constexpr uint32_t rwID_SKINPLUGIN = 0x116;
constexpr uint32_t rwID_HANIMPLUGIN = 0x11E;
constexpr uint32_t rwID_USERDATAPLUGIN = 0x11F;
constexpr uint32_t rwID_PTANKPLUGIN = 0x12F;

bool RpWorldPluginAttach();
bool RpUserDataPluginAttach();
bool RpSkinPluginAttach();
bool RpHAnimPluginAttach();
bool RpPTankPluginAttach();
