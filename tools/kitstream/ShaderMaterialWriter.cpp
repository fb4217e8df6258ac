/*
 * Writes one sub-chunk whose leading flags word comes from the same conditions that decide which
 * parts follow, so the two must be changed together.
 */
#include "ShaderMaterialWriter.h"

#include "ClumpWriter.h"

void WriteShaderMaterial(ChunkWriter& writer, const ShaderMaterialData& data)
{
    const bool bSpecular = data.fSpecularPower != 0.0f;
    writer.Begin(SHADER_MATERIAL_CHUNK);
    writer.Int32((data.pNormalMap != nullptr ? 0x1 : 0) | (data.pGlossMap != nullptr ? 0x2 : 0) |
                 (bSpecular ? 0x4 : 0));
    // The normal map goes first; with a single map only the flags tell which it is.
    for (const RwTexture* pMap : {data.pNormalMap, data.pGlossMap})
        if (pMap != nullptr)
            WriteTexture(writer, pMap);
    if (bSpecular) {
        writer.Real(data.specularColor.red);
        writer.Real(data.specularColor.green);
        writer.Real(data.specularColor.blue);
        writer.Real(data.fSpecularPower);
    }
    writer.End();
}
