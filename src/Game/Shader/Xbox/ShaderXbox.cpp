#include "Game/Shader/Xbox/ShaderXbox.h"

#include "Game/Shader/Xbox/ShaderXboxEffects.h"
#include "Game/Shader/Xbox/ShaderXboxFogPass.h"
#include "Game/Shader/Xbox/ShaderXboxSkin.h"

namespace {

// Engine starts not yet stopped.
int32_t s_nShaderOpenCount = 0;

} // namespace

void* _rpShaderOpen(void* instance, int32_t /*nOffset*/, int32_t /*nSize*/)
{
    if (s_nShaderOpenCount == 0) {
        if (!ShaderCreatePipelines()) {
            // A later start makes both again: none may be left over.
            ShaderDestroyPipelines();
            return nullptr;
        }
        ShaderLoadEffects();
    }
    ++s_nShaderOpenCount;
    return instance;
}

void* _rpShaderClose(void* instance, int32_t /*nOffset*/, int32_t /*nSize*/)
{
    // A stop without a start has nothing to take down.
    if (s_nShaderOpenCount <= 0)
        return instance;
    if (--s_nShaderOpenCount == 0) {
        // The device objects go with the device that made them: a later start makes new ones.
        ShaderReleaseEffects();
        ShaderReleaseFogPass();
        ShaderDestroyPipelines();
    }
    return instance;
}
