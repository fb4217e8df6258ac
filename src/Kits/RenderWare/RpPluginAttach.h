#pragma once
// The attach calls of the kit's standard plug-ins: each registers its plug-in with the engine
// under its identifier. The objects' data and stream readers join with the families that own
// them. Each answers false when the registration is refused.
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
