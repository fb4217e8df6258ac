// Runs the material extension fuzz target over a clump whose material carries shader data, and
// over every single-byte damage of it: none may crash or leak.
#include "ClumpWriter.h"
#include "SampleClump.h"
#include "ShaderMaterialWriter.h"
#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

extern "C" int MaterialExtensionFuzzOneInput(const uint8_t* pData, size_t nSize);

namespace {

std::vector<uint8_t> ShadedClump()
{
    RpClump* pClump = CreateSampleClump();
    RwTexture* pNormalMap = RwTextureSetName(RwTextureCreate(nullptr), "bumps");
    RwTexture* pGlossMap = RwTextureSetName(RwTextureCreate(nullptr), "missing-shine");
    const ShaderMaterialData data{pNormalMap, pGlossMap, {0.5f, 0.25f, 1.0f, 1.0f}, 2.0f};
    ChunkWriter writer;
    WriteClump(writer, pClump, {.fnMaterialData = [&](ChunkWriter& w, const RpMaterial*) {
                   WriteShaderMaterial(w, data);
               }});
    RwTextureDestroy(pNormalMap);
    RwTextureDestroy(pGlossMap);
    RpClumpDestroy(pClump);
    return writer.Data();
}

TEST(MaterialExtensionFuzz, ShadedClumpAndItsDamagedCopiesReadWithoutHarm)
{
    std::vector<uint8_t> data = ShadedClump();
    // Damage may turn an atomic's data into a right to render with another pipeline: it asserts.
    TestSupport::ExpectAssertions assertions;
    EXPECT_EQ(0, MaterialExtensionFuzzOneInput(data.data(), data.size()));
    for (size_t i = 0; i < data.size(); ++i)
        for (uint8_t nValue : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}}) {
            const uint8_t nKept = data[i];
            data[i] = nValue;
            MaterialExtensionFuzzOneInput(data.data(), data.size());
            data[i] = nKept;
        }
}

} // namespace
