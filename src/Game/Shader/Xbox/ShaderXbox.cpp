#include "Game/Shader/Xbox/ShaderXbox.h"

namespace {

// Engine starts not yet stopped.
int32_t s_nShaderOpenCount = 0;

} // namespace

void* _rpShaderOpen(void* instance, int32_t /*nOffset*/, int32_t /*nSize*/)
{
    ++s_nShaderOpenCount;
    return instance;
}

void* _rpShaderClose(void* instance, int32_t /*nOffset*/, int32_t /*nSize*/)
{
    --s_nShaderOpenCount;
    return instance;
}
