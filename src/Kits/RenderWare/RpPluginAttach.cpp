#include "Kits/RenderWare/RpPluginAttach.h"

#include "Kits/RenderWare/RwEngine.h"

namespace {

bool Attach(uint32_t nPluginID) { return RwEngineRegisterPlugin(0, nPluginID, nullptr, nullptr) >= 0; }

} // namespace

bool RpWorldPluginAttach() { return Attach(rwID_WORLDPLUGIN); }

bool RpUserDataPluginAttach() { return Attach(rwID_USERDATAPLUGIN); }

bool RpSkinPluginAttach() { return Attach(rwID_SKINPLUGIN); }

bool RpHAnimPluginAttach() { return Attach(rwID_HANIMPLUGIN); }

bool RpPTankPluginAttach() { return Attach(rwID_PTANKPLUGIN); }
