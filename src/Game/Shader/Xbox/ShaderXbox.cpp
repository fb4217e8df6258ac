#include "Game/Shader/Xbox/ShaderXbox.h"

#include "Game/Shader/Xbox/ShaderXboxSkin.h"

namespace {

// Engine starts not yet stopped.
int32_t s_nShaderOpenCount = 0;

} // namespace

void* _rpShaderOpen(void* instance, int32_t /*nOffset*/, int32_t /*nSize*/)
{
    if (s_nShaderOpenCount == 0 && !ShaderCreatePipelines()) {
        // A later start makes both again: none may be left over.
        ShaderDestroyPipelines();
        return nullptr;
    }
    ++s_nShaderOpenCount;
    return instance;
}

void* _rpShaderClose(void* instance, int32_t /*nOffset*/, int32_t /*nSize*/)
{
    if (--s_nShaderOpenCount <= 0)
        ShaderDestroyPipelines();
    return instance;
}
