// kitstreamwrite DIR: writes the sample clump as model files into DIR, in the layouts the game
// reads: "clump.dff" (current version, geometry list), "clump-0x33000.dff" (the old clump struct,
// no lights or cameras), "clump-owngeometry.dff" (each atomic with its own geometry) and
// "clump-shader.dff" (its material with the game's shader data: both maps and specular).
#include "ClumpWriter.h"
#include "SampleClump.h"
#include "ShaderMaterialWriter.h"

#include <cstdio>
#include <string>

namespace {

bool WriteFile(const std::string& sPath, const std::vector<uint8_t>& data)
{
    std::FILE* pFile = std::fopen(sPath.c_str(), "wb");
    if (pFile == nullptr) {
        std::fprintf(stderr, "%s: cannot create the file\n", sPath.c_str());
        return false;
    }
    const bool bWritten = std::fwrite(data.data(), 1, data.size(), pFile) == data.size();
    return std::fclose(pFile) == 0 && bWritten;
}

bool WriteSample(const RpClump* pClump, const std::string& sPath, uint32_t nVersion,
                 const ClumpWriteOptions& options = {})
{
    ChunkWriter writer(nVersion);
    if (!WriteClump(writer, pClump, options)) {
        std::fprintf(stderr, "%s: the clump does not write\n", sPath.c_str());
        return false;
    }
    return WriteFile(sPath, writer.Data());
}

} // namespace

int main(int nArgs, char** ppArgs)
{
    if (nArgs != 2) {
        std::fprintf(stderr, "usage: kitstreamwrite DIR\n");
        return 2;
    }
    const std::string sDir = ppArgs[1];
    RpClump* pClump = CreateSampleClump();
    if (pClump == nullptr)
        return 1;
    RwTexture* pNormalMap = RwTextureSetName(RwTextureCreate(nullptr), "normals");
    RwTexture* pGlossMap = RwTextureSetName(RwTextureCreate(nullptr), "gloss");
    const ShaderMaterialData shader{pNormalMap, pGlossMap, {0.5f, 0.25f, 1.0f, 1.0f}, 2.0f};
    const ClumpWriteOptions shaded{.fnMaterialData = [&](ChunkWriter& writer, const RpMaterial*) {
        WriteShaderMaterial(writer, shader);
    }};
    const bool bWritten = WriteSample(pClump, sDir + "/clump.dff", rwLIBRARYCURRENTVERSION) &&
                          WriteSample(pClump, sDir + "/clump-0x33000.dff", 0x33000) &&
                          WriteSample(pClump, sDir + "/clump-owngeometry.dff", rwLIBRARYCURRENTVERSION,
                                      {.bGeometryList = false}) &&
                          WriteSample(pClump, sDir + "/clump-shader.dff", rwLIBRARYCURRENTVERSION, shaded);
    RwTextureDestroy(pNormalMap);
    RwTextureDestroy(pGlossMap);
    RpClumpDestroy(pClump);
    return bWritten ? 0 : 1;
}
