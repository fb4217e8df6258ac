// The model writer's materials read back by the game with its shader plug-in attached: maps,
// specular colour and power come from the material file, and a plain material carries none.
#include "Game/Shader/ShaderPluginFixture.h"
#include "Kits/RenderWare/KitStreamFixtures.h"
#include "Kits/RenderWare/RpClumpStream.h"
#include "ModelWriter.h"
#include "Platform/Display/PngFile.h"
#include "Support/ImagePathScope.h"
#include "Support/TempDrive.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Writes a model of three materials, reads the clump back and checks each material's normal map,
// gloss map and specular values through the shader plug-in; a second test checks that a missing
// map stops the write. The fixture puts the pictures and both sources on a temporary drive, which
// the writer sees by host path and the reader as D:. The source uses the materials in the order
// Shiny, Bumpy, Plain, so they read back as indices 0, 1 and 2.
constexpr const char* MODEL_OBJ = R"(mtllib Model.mtl
v 0 0 0
v 1 0 0
v 0 1 0
vt 0 0
vt 1 0
vt 0 1
usemtl Shiny
f 1/1 2/2 3/3
usemtl Bumpy
f 1/1 3/3 2/2
usemtl Plain
f 2/2 3/3 1/1
)";

// "Shiny" names its normal map with "norm" and keeps "map_Bump" for other programs; "Bumpy" has
// only "map_Bump" (with an option before the file) and a black "Ks".
constexpr const char* MODEL_MTL = R"(newmtl Shiny
Kd 1 1 1
map_Kd Colour.png
norm Normals.png
map_Bump Other.png
map_Ks Gloss.png
Ks 0.5 0.25 1
Ns 24
newmtl Bumpy
Ks 0 0 0
Ns 10
map_Bump -bm 1 Normals.png
newmtl Plain
Kd 0.5 0.5 0.5
Ns 10
)";

// Each map file the materials name lies beside the model, Other.png included, so a map that goes
// unused was passed over by choice and not for want of its file.
class ModelWriterShader : public ShaderPluginFixture {
protected:
    void SetUp() override
    {
        ShaderPluginFixture::SetUp();
        m_sFolder = m_Drive.HostFolder();
        const std::vector<uint8_t> rgba = {128, 128, 255, 255};
        for (const char* pName : {"Colour", "Normals", "Other", "Gloss"}) {
            std::string sError;
            ASSERT_TRUE(Platform::WritePngFile((Path(pName) + ".png").c_str(), 1, 1, rgba, sError));
        }
        m_Drive.WriteFile("images/keep", "");
        m_Drive.WriteFile("Model.obj", MODEL_OBJ);
        m_Drive.WriteFile("Model.mtl", MODEL_MTL);
    }

    std::string Path(const std::string& sName) const { return m_sFolder + "/" + sName; }

    std::vector<uint8_t> ReadBytes(const std::string& sName) const
    {
        std::ifstream file(Path(sName), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    TestSupport::TempDrive m_Drive;
    std::string m_sFolder;
};

TEST_F(ModelWriterShader, MaterialsCarryTheirMapsAndSpecularDataFromTheMaterialFile)
{
    std::vector<std::string> warnings;
    std::string sError;
    ASSERT_TRUE(WriteModelFiles({Path("Model.obj"), Path("Model.dff"), Path("images"), {}}, warnings, sError)) << sError;
    EXPECT_FALSE(std::filesystem::exists(Path("images/Other.bmp"))) << "\"norm\" wins over \"map_Bump\"";

    // Must be in force while the clump is read: the reader finds each texture's image by its name
    // along this path.
    const TestSupport::ImagePathScope imagePath("D:\\images\\");
    MemoryStream modelStream(ReadBytes("Model.dff"));
    ASSERT_TRUE(RwStreamFindChunk(modelStream, rwID_CLUMP, nullptr, nullptr));
    RpClump* pClump = RpClumpStreamRead(modelStream);
    ASSERT_NE(nullptr, pClump);
    // The source has no "o" line, so its faces make one geometry, with one material for each
    // "usemtl".
    ASSERT_EQ(1, RpClumpGetNumAtomics(pClump));
    const RpGeometry* pGeometry = pClump->atomics[0]->geometry;
    ASSERT_EQ(3, RpGeometryGetNumMaterials(pGeometry));
    const auto Name = [](const RwTexture* pTexture) { return pTexture != nullptr ? pTexture->name : "(none)"; };

    const RpMaterial* pShiny = RpGeometryGetMaterial(pGeometry, 0);
    EXPECT_STREQ("Normals", Name(RpShaderMaterialGetNormMap(pShiny)));
    EXPECT_STREQ("Gloss", Name(RpShaderMaterialGetGlossMap(pShiny)));
    const RwRGBAReal* pColour = RpShaderMaterialGetSpecularColor(pShiny);
    // Exact comparison holds because 0.5, 0.25 and 1 have exact binary forms.
    EXPECT_EQ(0.5f, pColour->red);
    EXPECT_EQ(0.25f, pColour->green);
    EXPECT_EQ(1.0f, pColour->blue);
    EXPECT_EQ(24.0f, RpShaderMaterialGetSpecularPower(pShiny));

    const RpMaterial* pBumpy = RpGeometryGetMaterial(pGeometry, 1);
    EXPECT_STREQ("Normals", Name(RpShaderMaterialGetNormMap(pBumpy)));
    EXPECT_EQ(nullptr, RpShaderMaterialGetGlossMap(pBumpy));
    EXPECT_EQ(0.0f, RpShaderMaterialGetSpecularPower(pBumpy)) << "a black specular colour is no specular light";

    const RpMaterial* pPlain = RpGeometryGetMaterial(pGeometry, 2);
    EXPECT_EQ(nullptr, RpShaderMaterialGetNormMap(pPlain));
    EXPECT_EQ(nullptr, RpShaderMaterialGetGlossMap(pPlain));
    // Plain has "Ns 10" but no "Ks", so its power is 0 as well.
    EXPECT_EQ(0.0f, RpShaderMaterialGetSpecularPower(pPlain));

    RpClumpDestroy(pClump);
}

TEST_F(ModelWriterShader, AMissingMapIsRefusedAtItsLine)
{
    m_Drive.WriteFile("Model.mtl", "newmtl Shiny\n\nmap_Ks Absent.png\nnewmtl Bumpy\nnewmtl Plain\n");
    std::vector<std::string> warnings;
    std::string sError;
    EXPECT_FALSE(WriteModelFiles({Path("Model.obj"), Path("Model.dff"), Path("images"), {}}, warnings, sError));
    EXPECT_EQ(Path("Model.mtl") + ":3: texture \"Absent.png\": no such file beside the model or in the texture folders",
              sError);
}

} // namespace
