// Models written by the model writer from Wavefront sources and read back by the game's readers.
#include "ModelWriter.h"

#include "BmpWriter.h"

#include "Kits/RenderWare/KitStreamFixtures.h"
#include "Kits/RenderWare/RpClumpStream.h"
#include "Kits/RenderWare/RwTexture.h"
#include "Platform/Display/PngFile.h"
#include "Support/DebugOutputCapture.h"
#include "Support/ImagePathScope.h"
#include "Support/KitMessages.h"
#include "Support/TempDrive.h"
#include "Support/TextureFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using namespace std::string_literals;

// Two objects: a textured quad with given normals, and two faces without normals or texture
// coordinates in one smoothing group, of a coloured material.
constexpr const char* MODEL_OBJ = R"(# test model
mtllib Model.mtl
o Quad
v 0 0 0
v 2 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 0.25
vn 0 0 2
usemtl Painted
f 1/1/1 2/2/1 3/3/1 4/4/1
o Fold
v 0 0 1
v 1 0 1
v 0 1 1
v 1 1 2
usemtl Plain
s 1
f 5 6 7
f 6 8 7
)";

constexpr const char* MODEL_MTL = R"(newmtl Painted
Kd 1 1 1
map_Kd Stripes.png
newmtl Plain
Kd 0.5 0.25 1
d 0.5
)";

class ModelWriter : public PluginsOpen {
protected:
    void SetUp() override
    {
        PluginsOpen::SetUp();
        m_sFolder = m_Drive.HostFolder();
        m_Drive.WriteFile("textures/keep", "");
        m_Drive.WriteFile("images/keep", "");
        // A 2 x 1 image: red, then half-transparent blue.
        const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
        std::string sError;
        ASSERT_TRUE(Platform::WritePngFile((m_sFolder + "/textures/Stripes.png").c_str(), 2, 1, rgba, sError));
    }

    bool Write(const std::string& sObj, const std::string& sMtl, std::string& sError)
    {
        m_Drive.WriteFile("Model.obj", sObj);
        m_Drive.WriteFile("Model.mtl", sMtl);
        m_Warnings.clear();
        return WriteModelFiles({Path("Model.obj"), Path("Model.dff"), Path("images"), {Path("textures")}}, m_Warnings,
                               sError);
    }

    // The written model as the game reads it, its textures found by name along the image path.
    RpClump* ReadModel(const char* pImagePath = "D:\\images\\") const
    {
        const TestSupport::ImagePathScope imagePath(pImagePath);
        RwStream* pStream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, "D:\\Model.dff");
        if (pStream == nullptr)
            return nullptr;
        RpClump* pClump = RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr) ? RpClumpStreamRead(pStream) : nullptr;
        RwStreamClose(pStream, nullptr);
        return pClump;
    }

    std::string Path(const std::string& sName) const { return m_sFolder + "/" + sName; }

    std::vector<uint8_t> ReadBytes(const std::string& sName) const
    {
        std::ifstream file(Path(sName), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> FolderFiles(const std::string& sFolder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path(sFolder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TestSupport::TempDrive m_Drive;
    std::string m_sFolder;
    std::vector<std::string> m_Warnings;
};

void ExpectModelVectorNear(const RwV3d& expected, const RwV3d& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

RwV3d FaceNormal(const RwV3d& a, const RwV3d& b, const RwV3d& c)
{
    const RwV3d u{b.x - a.x, b.y - a.y, b.z - a.z};
    const RwV3d v{c.x - a.x, c.y - a.y, c.z - a.z};
    const RwV3d n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const float fLength = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return {n.x / fLength, n.y / fLength, n.z / fLength};
}

TEST_F(ModelWriter, AWrittenModelReadsBackAsItsSources)
{
    std::string sError;
    ASSERT_TRUE(Write(MODEL_OBJ, MODEL_MTL, sError)) << sError;
    EXPECT_TRUE(m_Warnings.empty());
    EXPECT_EQ((std::vector<std::string>{"Stripes.bmp", "keep"}), FolderFiles("images")) << "the texture's one image";

    const TestSupport::KitMessages messages;
    RpClump* pClump = ReadModel();
    EXPECT_EQ(0u, messages.Count()) << (messages.Count() > 0 ? messages.Text(0) : "");
    ASSERT_NE(nullptr, pClump);
    EXPECT_EQ(1, RwFrameCount(pClump->frame));
    ASSERT_EQ(2, RpClumpGetNumAtomics(pClump));

    // The quad: its four vertices in the order the face gives them, cut along the shorter diagonal.
    const RpGeometry* pQuad = pClump->atomics[0]->geometry;
    EXPECT_EQ(pClump->frame, pClump->atomics[0]->frame);
    ASSERT_EQ(4, pQuad->numVertices);
    ASSERT_EQ(2, pQuad->numTriangles);
    EXPECT_EQ(1, pQuad->numTexCoordSets);
    const RpMorphTarget& quad = pQuad->morphTargets[0];
    const RwV3d positions[4] = {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const RwTexCoords uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0.75f}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectModelVectorNear(positions[i], quad.verts[i]);
        ExpectModelVectorNear({0, 0, 1}, quad.normals[i]);
        EXPECT_FLOAT_EQ(uvs[i].u, pQuad->texCoords[0][i].u);
        EXPECT_FLOAT_EQ(uvs[i].v, pQuad->texCoords[0][i].v);
    }
    const uint16_t corners[2][4] = {{0, 1, 2, 0}, {0, 2, 3, 0}}; // three vertices, then the material
    for (size_t t = 0; t < 2; ++t) {
        const RpTriangle& triangle = pQuad->triangles[t];
        EXPECT_EQ(corners[t][0], triangle.vertIndex[0]);
        EXPECT_EQ(corners[t][1], triangle.vertIndex[1]);
        EXPECT_EQ(corners[t][2], triangle.vertIndex[2]);
        EXPECT_EQ(corners[t][3], triangle.matIndex);
    }
    ExpectModelVectorNear({1, 0.5f, 0}, quad.boundingSphere.center);
    EXPECT_NEAR(std::sqrt(1.25f), quad.boundingSphere.radius, 1e-5f);
    ASSERT_EQ(1, RpGeometryGetNumMaterials(pQuad));
    const RpMaterial* pPainted = RpGeometryGetMaterial(pQuad, 0);
    ASSERT_NE(nullptr, pPainted->texture) << "the game finds the texture's image by its name";
    EXPECT_STREQ("Stripes", pPainted->texture->name);
    ASSERT_NE(nullptr, pPainted->texture->image);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}), pPainted->texture->image->pixels);
    EXPECT_EQ(0x1106u, pPainted->texture->filterAddressing);

    // The fold: computed normals, shared along the edge within the smoothing group.
    const RpGeometry* pFold = pClump->atomics[1]->geometry;
    ASSERT_EQ(4, pFold->numVertices);
    ASSERT_EQ(2, pFold->numTriangles);
    // Without texture coordinates in the source, every vertex reads the texture's origin.
    ASSERT_EQ(1, pFold->numTexCoordSets);
    for (int32_t i = 0; i < pFold->numVertices; ++i) {
        EXPECT_EQ(0.0f, pFold->texCoords[0][static_cast<size_t>(i)].u);
        EXPECT_EQ(0.0f, pFold->texCoords[0][static_cast<size_t>(i)].v);
    }
    EXPECT_NE(0u, pFold->flags & rpGEOMETRYMODULATEMATERIALCOLOR);
    const RpMorphTarget& fold = pFold->morphTargets[0];
    const RwV3d first = FaceNormal(fold.verts[0], fold.verts[1], fold.verts[2]);
    const RwV3d second = FaceNormal(fold.verts[1], fold.verts[3], fold.verts[2]);
    ExpectModelVectorNear(first, fold.normals[0]);
    ExpectModelVectorNear(second, fold.normals[3]);
    ExpectModelVectorNear(fold.normals[1], fold.normals[2]);
    EXPECT_LT(fold.normals[1].z, first.z);
    EXPECT_GT(fold.normals[1].z, second.z);
    ASSERT_EQ(1, RpGeometryGetNumMaterials(pFold));
    const RpMaterial* pPlain = RpGeometryGetMaterial(pFold, 0);
    EXPECT_EQ(nullptr, pPlain->texture);
    EXPECT_EQ(128, pPlain->color.red);
    EXPECT_EQ(64, pPlain->color.green);
    EXPECT_EQ(255, pPlain->color.blue);
    EXPECT_EQ(128, pPlain->color.alpha);

    RpClumpDestroy(pClump);
}

// A picture that its decoder reads past damage in is written, with a line naming it and the damage.
TEST_F(ModelWriter, ADamagedTexturePictureIsWrittenWithALineNamingIt)
{
    TestSupport::WriteDamagedJpegFile(m_Drive, "textures/Damaged.jpg");
    std::string sMtl = MODEL_MTL;
    sMtl.replace(sMtl.find("Stripes.png"), 11, "Damaged.jpg");
    TestSupport::DebugOutputCapture output;
    std::string sError;
    ASSERT_TRUE(Write(MODEL_OBJ, sMtl, sError)) << sError;
    EXPECT_EQ(0u, output.Text().find(std::string("Texture ") + Path("textures") +
                                     "/Damaged.jpg: its picture is damaged and shown as the decoder reads it: Corrupt "
                                     "JPEG data: "))
        << output.Text();
}

TEST_F(ModelWriter, FacesOfManyCornersAreCutIntoTrianglesWithFlatNormalsOutsideSmoothingGroups)
{
    const std::string sObj = "v 0 0 0\nv 2 0 0\nv 3 1 0\nv 1 2 0\nv -1 1 0\ns off\nf 1 2 3 4 5\n"
                             "v 0 0 1\nv 1 0 1\nv 0 1 2\nf 6 7 8\nf 7 6 1\n";
    std::string sError;
    ASSERT_TRUE(Write(sObj, "", sError)) << sError;
    MemoryStream stream(ReadBytes("Model.dff"));
    ASSERT_TRUE(RwStreamFindChunk(stream, rwID_CLUMP, nullptr, nullptr));
    RpClump* pClump = RpClumpStreamRead(stream);
    ASSERT_NE(nullptr, pClump);
    ASSERT_EQ(1, RpClumpGetNumAtomics(pClump));
    const RpGeometry* pGeometry = pClump->atomics[0]->geometry;
    ASSERT_EQ(5, pGeometry->numTriangles);
    const RpMorphTarget& target = pGeometry->morphTargets[0];
    for (const RpTriangle& triangle : pGeometry->triangles) {
        const RwV3d face = FaceNormal(target.verts[triangle.vertIndex[0]], target.verts[triangle.vertIndex[1]],
                                      target.verts[triangle.vertIndex[2]]);
        for (uint16_t nVertex : triangle.vertIndex)
            ExpectModelVectorNear(face, target.normals[nVertex]);
    }
    ASSERT_EQ(1, RpGeometryGetNumMaterials(pGeometry));
    const RpMaterial* pDefault = RpGeometryGetMaterial(pGeometry, 0);
    EXPECT_EQ(nullptr, pDefault->texture);
    const RwRGBA& c = pDefault->color;
    EXPECT_TRUE(c.red == 255 && c.green == 255 && c.blue == 255 && c.alpha == 255) << "faces without material are white";
    EXPECT_EQ(0u, pGeometry->flags & rpGEOMETRYMODULATEMATERIALCOLOR);
    RpClumpDestroy(pClump);
}

TEST_F(ModelWriter, FaultySourcesAreRefusedWithFileAndLine)
{
    m_Drive.WriteFile("textures/Broken.png", "not an image");
    m_Drive.WriteFile("Other.mtl", "newmtl Other\nKd 1 1\n");
    const std::string sObj = Path("Model.obj");
    const std::string sMtl = Path("Model.mtl");
    const std::string sFaces = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const struct {
        const char* pName;
        std::string sObj;
        std::string sMtl;
        std::string sError;
    } cases[] = {
        {"too few numbers", "v 1 2\n", "", sObj + ":1: \"v\" needs 3 to 7 numbers, not 2"},
        {"a word for a number", "# c\nvn 0 up 1\n", "", sObj + ":2: \"vn\": \"up\" is not a number"},
        {"a face of two vertices", sFaces + "f 1 2\n", "", sObj + ":4: a face needs 3 vertices or more, not 2"},
        {"a vertex not yet given", sFaces + "f 1 2 4\n", "", sObj + ":4: vertex 4 does not exist (3 so far)"},
        {"a relative vertex too far back", sFaces + "f -1 -2 -4\n", "", sObj + ":4: vertex -4 does not exist (3 so far)"},
        {"vertex 0", sFaces + "f 0 1 2\n", "", sObj + ":4: vertex 0 does not exist (3 so far)"},
        {"a texture coordinate never given", sFaces + "f 1/1 2/1 3/1\n", "",
         sObj + ":4: texture coordinate 1 does not exist (0 so far)"},
        {"a normal never given", sFaces + "f 1//1 2//1 3//1\n", "", sObj + ":4: normal 1 does not exist (0 so far)"},
        {"a face vertex of letters", sFaces + "f 1 2 c\n", "", sObj + ":4: face vertex \"c\" is not an index"},
        {"an undefined material", "mtllib Model.mtl\n" + sFaces + "usemtl Gold\nf 1 2 3\n", "newmtl Plain\n",
         sObj + ":5: material \"Gold\" is not defined"},
        {"a missing material file", "mtllib Absent.mtl\n", "", sObj + ":1: cannot read the material file \"Absent.mtl\""},
        {"a faulty material file", "mtllib Model.mtl Other.mtl\n", "newmtl Plain\n",
         Path("Other.mtl") + ":2: \"Kd\" needs 3 numbers, not 2"},
        {"a colour before any material", "mtllib Model.mtl\n", "# c\nKd 1 1 1\n",
         sMtl + ":2: \"Kd\" before any \"newmtl\""},
        {"a missing texture", "mtllib Model.mtl\n" + sFaces + "usemtl A\nf 1 2 3\n", "newmtl A\nmap_Kd Absent.png\n",
         sMtl + ":2: texture \"Absent.png\": no such file beside the model or in the texture folders"},
        {"a texture that is no image", "mtllib Model.mtl\n" + sFaces + "usemtl A\nf 1 2 3\n",
         "newmtl A\nmap_Kd Broken.png\n", sMtl + ":2: texture \"Broken.png\": "},
        {"a texture name too long", "mtllib Model.mtl\n" + sFaces + "usemtl A\nf 1 2 3\n",
         "newmtl A\n\nmap_Kd AVeryLongTextureNameThatGoesOnAndOn.png\n",
         sMtl + ":3: texture \"AVeryLongTextureNameThatGoesOnAndOn.png\": the name "
                "\"AVeryLongTextureNameThatGoesOnAndOn\" is longer than 31 characters"},
        {"a missing texture named with backslashes", "mtllib Model.mtl\n" + sFaces + "usemtl A\nf 1 2 3\n",
         "newmtl A\nmap_Kd textures\\Absent.png\n",
         sMtl + ":2: texture \"textures\\Absent.png\": no such file beside the model or in the texture folders"},
        {"no faces", "v 0 0 0\n", "", sObj + ": the model has no faces"},
        {"a UTF-16 model", "\xFF\xFEv\0 \0" "0\0"s, "", sObj + ": the file is UTF-16 text; save it as UTF-8"},
        {"a UTF-16 material file", "mtllib Model.mtl\n", "\xFF\xFEn\0e\0"s,
         sMtl + ": the file is UTF-16 text; save it as UTF-8"},
        {"a UTF-16 model without a byte-order mark", "v\0 \0"s, "", sObj + ": the file is UTF-16 text; save it as UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        std::remove(Path("Model.dff").c_str());
        std::string sError;
        EXPECT_FALSE(Write(c.sObj, c.sMtl, sError));
        EXPECT_EQ(c.sError, sError.substr(0, c.sError.size()));
        EXPECT_FALSE(std::ifstream(Path("Model.dff")).good()) << "nothing is written";
    }
}

// Sources as exporters on other systems write them: each case's one material is read as meant.
TEST_F(ModelWriter, SourcesAsOtherToolsWriteThemAreReadAsMeant)
{
    m_Drive.WriteFile("Other.mtl", "newmtl Blue\nKd 0 0 1\n");
    const std::string sFace = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\n";
    const std::string sObj = Path("Model.obj");
    const std::string sMtl = Path("Model.mtl");
    const auto Model = [&sFace](const std::string& sMaterial) {
        return "mtllib Model.mtl\n" + sFace + "usemtl " + sMaterial + "\nf 1/1 2/1 3/1\n";
    };
    const struct {
        const char* pName;
        std::string sObj;
        std::string sMtl;
        RwRGBA colour;
        const char* pTexture;
        std::vector<std::string> warnings;
    } cases[] = {
        {"a material name with spaces", Model("Hard Shiny Plastic"), "newmtl Hard Shiny Plastic\nKd 1 0 0\n",
         {255, 0, 0, 255}, nullptr, {}},
        {"names alike in their first word", Model("Hard Shiny"),
         "newmtl Hard Matte\nKd 0 0 1\nnewmtl Hard Shiny\nKd 0 1 0\n", {0, 255, 0, 255}, nullptr, {}},
        {"a texture path with backslashes", Model("A"), "newmtl A\nKd 1 1 1\nmap_Kd textures\\Stripes.png\n",
         {255, 255, 255, 255}, "Stripes", {}},
        {"a texture path from the current folder", Model("A"), "newmtl A\nKd 1 1 1\nmap_Kd .\\textures\\Stripes.png\n",
         {255, 255, 255, 255}, "Stripes", {}},
        {"a texture path in another case", Model("A"), "newmtl A\nKd 1 1 1\nmap_Kd TEXTURES\\stripes.PNG\n",
         {255, 255, 255, 255}, "stripes", {}},
        {"byte-order marks and Windows line ends", "\xEF\xBB\xBF" + Model("Red"),
         "\xEF\xBB\xBFnewmtl Red\r\nKd 1 0 0\r\n", {255, 0, 0, 255}, nullptr, {}},
        {"a material of the second file of \"mtllib\"", "mtllib Model.mtl Other.mtl\n" + sFace + "usemtl Blue\nf 1 2 3\n",
         "newmtl Red\nKd 1 0 0\n", {0, 0, 255, 255}, nullptr, {}},
        {"the reader's warnings", Model("Hard Shiny") + "g \nf 1 2 3\n", "newmtl Hard Shiny\nKd 1 1 1\nd 0.5\nTr 0.5\n",
         {255, 255, 255, 128}, nullptr,
         {sMtl + ":4: Both `d` and `Tr` parameters defined for \"Hard Shiny\". Use the value of `d` for dissolve",
          sObj + ":8: Empty group name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        std::string sError;
        ASSERT_TRUE(Write(c.sObj, c.sMtl, sError)) << sError;
        EXPECT_EQ(c.warnings, m_Warnings);
        RpClump* pClump = ReadModel();
        ASSERT_NE(nullptr, pClump);
        const RpMaterial* pMaterial = RpGeometryGetMaterial(pClump->atomics[0]->geometry, 0);
        EXPECT_EQ(c.colour.red, pMaterial->color.red);
        EXPECT_EQ(c.colour.green, pMaterial->color.green);
        EXPECT_EQ(c.colour.blue, pMaterial->color.blue);
        EXPECT_EQ(c.colour.alpha, pMaterial->color.alpha);
        if (c.pTexture == nullptr) {
            EXPECT_EQ(nullptr, pMaterial->texture);
        } else {
            ASSERT_NE(nullptr, pMaterial->texture);
            EXPECT_STREQ(c.pTexture, pMaterial->texture->name);
        }
        RpClumpDestroy(pClump);
    }
}

// The game finds a model's texture by name; where it finds it nowhere, one line names the model,
// the texture and where it looked. An image that is there but cannot be read has its reader's line.
TEST_F(ModelWriter, ATextureTheGameCannotFindIsNamedWithTheModelAndTheFolders)
{
    std::string sError;
    ASSERT_TRUE(Write(MODEL_OBJ, MODEL_MTL, sError)) << sError;
    m_Drive.WriteFile("broken/Stripes.bmp", "BM not a picture");
    const struct {
        const char* pImagePath;
        std::vector<std::string> lookupLines;
    } cases[] = {
        {"D:\\images\\", {}},
        {"D:\\elsewhere\\;D:\\other\\",
         {"RwTextureStreamRead: D:\\Model.dff: the texture \"Stripes\" is not in the current texture dictionary, and "
          "there is no image Stripes.bmp in D:\\elsewhere\\ or D:\\other\\"}},
        {"D:\\broken\\", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pImagePath);
        const TestSupport::KitMessages messages;
        RpClump* pClump = ReadModel(c.pImagePath);
        ASSERT_NE(nullptr, pClump) << "a model whose texture is missing still loads";
        std::vector<std::string> lookupLines;
        for (size_t i = 0; i < messages.Count(); ++i)
            if (messages.Text(i).starts_with("RwTextureStreamRead"))
                lookupLines.push_back(messages.Text(i));
        EXPECT_EQ(c.lookupLines, lookupLines);
        RpClumpDestroy(pClump);
    }
}

// An image that is in the image folder under its texture's name already (a HUD picture the data
// build paints there) is what the game reads: it is not written again.
TEST_F(ModelWriter, AnImageInTheImageFolderAlreadyIsLeftAsItIs)
{
    const std::vector<uint8_t> bmp = BmpFileBytes(2, 1, std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128});
    m_Drive.WriteFile("images/Stripes.bmp", std::string_view(reinterpret_cast<const char*>(bmp.data()), bmp.size()));
    const auto written = std::filesystem::last_write_time(Path("images/Stripes.bmp"));
    std::filesystem::last_write_time(Path("images/Stripes.bmp"), written - std::chrono::hours(1));
    std::filesystem::remove(Path("textures/Stripes.png"));
    std::string sError;
    m_Drive.WriteFile("Model.obj", MODEL_OBJ);
    m_Drive.WriteFile("Model.mtl", "newmtl Painted\nmap_Kd Stripes.bmp\nnewmtl Plain\n");
    ASSERT_TRUE(WriteModelFiles({Path("Model.obj"), Path("Model.dff"), Path("images"), {Path("images")}}, m_Warnings,
                                sError))
        << sError;
    EXPECT_EQ(written - std::chrono::hours(1), std::filesystem::last_write_time(Path("images/Stripes.bmp")));
}

TEST_F(ModelWriter, AGeometryOfMoreThan65535VerticesIsRefused)
{
    std::ostringstream obj;
    obj << "v 0 0 0\nv 1 0 0\nv 0 1 0\n\no Big\n";
    // Each triangle has a texture coordinate of its own, so that every corner is a vertex.
    for (int i = 0; i < 21846; ++i)
        obj << "vt " << i << " 0\nf 1/" << i + 1 << " 2/" << i + 1 << " 3/" << i + 1 << "\n";
    std::string sError;
    EXPECT_FALSE(Write(obj.str(), "", sError));
    EXPECT_EQ(Path("Model.obj") + ":5: object \"Big\" has more than 65535 vertices; a geometry holds at most 65535",
              sError);
}

} // namespace
