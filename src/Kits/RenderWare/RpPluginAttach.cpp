/*
 * Registers the kit's standard plug-ins with the engine; user data, skins and animation
 * hierarchies go on to register their object data only once the engine has accepted the
 * identifier.
 */
#include "Kits/RenderWare/RpPluginAttach.h"

#include "Kits/RenderWare/RpHAnim.h"
#include "Kits/RenderWare/RpSkin.h"
#include "Kits/RenderWare/RpUserData.h"
#include "Kits/RenderWare/RwEngine.h"

namespace {

// Asks for no engine data and no callbacks; a negative result is a refusal.
bool Attach(uint32_t nPluginID) { return RwEngineRegisterPlugin(0, nPluginID, nullptr, nullptr) >= 0; }

} // namespace

bool RpWorldPluginAttach() { return Attach(rwID_WORLDPLUGIN); }

bool RpUserDataPluginAttach() { return Attach(rwID_USERDATAPLUGIN) && _rpUserDataRegisterPlugins(); }

bool RpSkinPluginAttach() { return Attach(rwID_SKINPLUGIN) && _rpSkinRegisterPlugins(); }

bool RpHAnimPluginAttach() { return Attach(rwID_HANIMPLUGIN) && _rpHAnimRegisterPlugins(); }

bool RpPTankPluginAttach() { return Attach(rwID_PTANKPLUGIN); }
