// kitstreamwrite DIR: writes the sample clump as model files into DIR, in the layouts the game
// reads: "clump.dff" (current version, geometry list), "clump-0x33000.dff" (the old clump struct,
// no lights or cameras), "clump-owngeometry.dff" (each atomic with its own geometry) and
// "clump-shader.dff" (its material with the game's shader data: both maps and specular); and the
// sample cannon with its hierarchy, skin and a user-data array on its root frame ("cannon.dff")
// and its two animations ("cannon-rotatey.anm", "cannon-rotatex.anm"), and the cannon followed by
// its turn in one file ("cannon-animated.dff"); and texture dictionaries whose one raster has a
// side of 0, plain or DXT1 ("raster_w0_h100_plain.bin" and the like), or is swizzled with sides
// that are not powers of two ("raster_w3_h2_swizzled.bin"), which readers must refuse.
#include "AnimationWriter.h"
#include "ClumpWriter.h"
#include "SampleCannon.h"
#include "SampleClump.h"
#include "ShaderMaterialWriter.h"
#include "TexDictionaryWriter.h"

#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwEngine.h"
#include "Platform/Files/WholeFileWriter.h"
#include "Platform/System/SizeLimitSignal.h"

#include <cstdio>
#include <string>

namespace {

bool WriteFile(const std::string& sPath, const std::vector<uint8_t>& data)
{
    std::string sError;
    if (Platform::WriteWholeFile(sPath, data, sError))
        return true;
    std::fprintf(stderr, "%s\n", sError.c_str());
    return false;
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

bool WriteAnimationFile(RtAnimAnimation* pAnimation, const std::string& sPath)
{
    if (pAnimation == nullptr)
        return false;
    ChunkWriter writer;
    WriteAnimation(writer, pAnimation);
    RtAnimAnimationDestroy(pAnimation);
    return WriteFile(sPath, writer.Data());
}

bool WriteCannon(const std::string& sDir)
{
    if (!RwEngineInit(nullptr, 0, 0) || !RpHAnimPluginAttach() || !RpSkinPluginAttach())
        return false;
    RpClump* pCannon = CreateSampleCannon();
    bool bWritten = pCannon != nullptr;
    if (bWritten) {
        RpUserDataList userData(2);
        userData[0] = {"Muzzles", rpINTUSERDATA, 1, {CANNON_MUZZLE}, {}, {}};
        userData[1] = {"Names", rpSTRINGUSERDATA, 2, {}, {}, {"Cannon", std::nullopt}};
        ClumpWriteOptions options = AnimatedClumpWriteOptions();
        options.fnFrameData = [&](ChunkWriter& writer, const RwFrame* pFrame) {
            WriteHAnimFrameData(writer, pFrame);
            if (pFrame == RpClumpGetFrame(pCannon))
                WriteUserData(writer, userData);
        };
        ChunkWriter writer;
        bWritten = WriteClump(writer, pCannon, options) && WriteFile(sDir + "/cannon.dff", writer.Data());
        // The fuzz seed that poses the cannon: its animation after the model.
        RtAnimAnimation* pTurn = CreateSampleCannonRotateY();
        if (pTurn != nullptr) {
            WriteAnimation(writer, pTurn);
            RtAnimAnimationDestroy(pTurn);
        }
        bWritten = bWritten && pTurn != nullptr && WriteFile(sDir + "/cannon-animated.dff", writer.Data());
        RpClumpDestroy(pCannon);
    }
    bWritten = bWritten && WriteAnimationFile(CreateSampleCannonRotateY(), sDir + "/cannon-rotatey.anm") &&
               WriteAnimationFile(CreateSampleCannonRotateX(), sDir + "/cannon-rotatex.anm");
    RwEngineTerm();
    return bWritten;
}

// The dictionaries as fuzzing found them, stray raster format bits and all: a side of 0 and no
// pixels, named after their sizes and compression.
bool WriteFlatRasters(const std::string& sDir)
{
    constexpr uint8_t DXT1 = 0x0C;
    const struct {
        const char* pName;
        uint16_t nWidth, nHeight;
        uint8_t nCompression;
    } rasters[] = {
        {"w0_h100_plain", 0, 100, 0},   {"w0_h5000_plain", 0, 5000, 0}, {"w0_h5000_dxt", 0, 5000, DXT1},
        {"w5000_h0_plain", 5000, 0, 0}, {"w5000_h0_dxt", 5000, 0, DXT1},
    };
    for (const auto& raster : rasters) {
        NativeTexture flat;
        flat.nFilterAddressing = 0x1106;
        flat.sName = raster.pName;
        flat.nRasterFormat = 0x62900149;
        flat.nWidth = raster.nWidth;
        flat.nHeight = raster.nHeight;
        flat.nCompression = raster.nCompression;
        ChunkWriter writer;
        WriteNativeTexDictionary(writer, {flat});
        if (!WriteFile(sDir + "/raster_" + raster.pName + ".bin", writer.Data()))
            return false;
    }
    return true;
}

// A 3 x 2 raster of 32-bit texels in the swizzled order, whose indices reach past its six texels.
bool WriteOddSwizzledRaster(const std::string& sDir)
{
    NativeTexture odd;
    odd.sName = "w3_h2_swizzled";
    odd.nRasterFormat = 0x500; // 8888
    odd.nRasterType = 4;
    odd.nWidth = 3;
    odd.nHeight = 2;
    odd.pixels.assign(3 * 2 * 4, 0x40);
    ChunkWriter writer;
    WriteNativeTexDictionary(writer, {odd});
    return WriteFile(sDir + "/raster_w3_h2_swizzled.bin", writer.Data());
}

} // namespace

int main(int nArgs, char** ppArgs)
{
    Platform::KeepSizeLimitFromKilling();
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
    return bWritten && WriteCannon(sDir) && WriteFlatRasters(sDir) && WriteOddSwizzledRaster(sDir) ? 0 : 1;
}
