#include "Game/Shader/Shader.h"

// The plug-in's data and pipelines join with the shader effects; until then there is nothing to
// register, and no registration can fail.
bool RpShaderPluginAttach() { return true; }
