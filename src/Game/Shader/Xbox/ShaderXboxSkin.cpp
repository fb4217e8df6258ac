#include "Game/Shader/Xbox/ShaderXboxSkin.h"

#include "Kits/RenderWare/RwAssert.h"
#include "TAV/Core/Assert.h"

void RpNormMapAtomicInitialize(RpAtomic* atomic, RpShaderAtomicPipeline pipeline)
{
    if (!RWASSERT("RpNormMapAtomicInitialize", atomic != NULL))
        return;
    TAV_ASSERT(pipeline == eShaderAtomicPipeline_Static);
}
