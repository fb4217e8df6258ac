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

#include <sys/stat.h>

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

// Painted names a picture that SetUp puts in the texture folder and not beside the model, so
// finding it takes the folder list given to the writer. Plain has no map and is neither white nor
// opaque, for the checks on rounding and on the modulate flag.
constexpr const char* MODEL_MTL = R"(newmtl Painted
Kd 1 1 1
map_Kd Stripes.png
newmtl Plain
Kd 0.5 0.25 1
d 0.5
)";

// Each test puts sources on a temporary drive, runs the writer over them and looks at what it left
// behind. The writer is given host paths under m_sFolder, while the game's reader opens the same
// files as D:. Write and ReadModel are the usual pair; tests that need other paths call
// WriteModelFiles themselves.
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

    // Replaces both sources, then converts them to Model.dff. The warnings are cleared first, so
    // afterwards m_Warnings holds this call's alone. An earlier Model.dff is not removed, so a
    // test that checks that nothing was written has to delete it beforehand or compare it with its
    // old bytes.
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
        // Without a clump chunk the result is null, and the stream is closed all the same. A clump
        // that is returned belongs to the caller, who destroys it with RpClumpDestroy.
        RpClump* pClump = RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr) ? RpClumpStreamRead(pStream) : nullptr;
        RwStreamClose(pStream, nullptr);
        return pClump;
    }

    std::string Path(const std::string& sName) const { return m_sFolder + "/" + sName; }

    // A file that cannot be opened reads as empty, with no failure reported.
    // AFailedModelLeavesNothingBehind relies on this to compare files that should not exist.
    std::vector<uint8_t> ReadBytes(const std::string& sName) const
    {
        std::ifstream file(Path(sName), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Lists one level of the folder, subfolders included. A directory iterator gives no set order,
    // so the names are sorted by character code to match a fixed list: ".modelwriter-pictures",
    // then "Stripes.bmp", then "keep".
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

// The cross product of the edges a to b and a to c, divided by its length, points to the side from
// which the corners run counter-clockwise. For (0,0,0), (1,0,0), (0,1,0) the edges are (1,0,0) and
// (0,1,0) and the result is (0,0,1). Corners on one line give length 0 and a result of NaN, so the
// faces passed in must have an area.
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
    EXPECT_EQ((std::vector<std::string>{".modelwriter-pictures", "Stripes.bmp", "keep"}), FolderFiles("images"))
        << "the texture's one image, and the record of the picture it was written from";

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
    // The source counts v up from the picture's foot and the game down from its top, so each v is
    // written as 1 - v: "vt 0 0" reads back as (0, 1) and "vt 0 0.25" as (0, 0.75).
    const RwTexCoords uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0.75f}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectModelVectorNear(positions[i], quad.verts[i]);
        ExpectModelVectorNear({0, 0, 1}, quad.normals[i]);
        EXPECT_FLOAT_EQ(uvs[i].u, pQuad->texCoords[0][i].u);
        EXPECT_FLOAT_EQ(uvs[i].v, pQuad->texCoords[0][i].v);
    }
    // Vertices 0 and 2 are about 1.41 apart, 1 and 3 about 2.24, so the cut runs from 0 to 2. Both
    // triangles keep the winding of the face.
    const uint16_t corners[2][4] = {{0, 1, 2, 0}, {0, 2, 3, 0}}; // three vertices, then the material
    for (size_t t = 0; t < 2; ++t) {
        const RpTriangle& triangle = pQuad->triangles[t];
        EXPECT_EQ(corners[t][0], triangle.vertIndex[0]);
        EXPECT_EQ(corners[t][1], triangle.vertIndex[1]);
        EXPECT_EQ(corners[t][2], triangle.vertIndex[2]);
        EXPECT_EQ(corners[t][3], triangle.matIndex);
    }
    // These are the values for the box around the vertices, (0,0,0) to (2,1,0): its middle, and
    // half its diagonal, the root of 1 + 0.25.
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
    // Two triangles have six corners; four vertices mean that the two corners on the common edge
    // are shared. That needs one smoothing group, as a vertex holds a single normal.
    ASSERT_EQ(4, pFold->numVertices);
    ASSERT_EQ(2, pFold->numTriangles);
    // Without texture coordinates in the source, every vertex reads the texture's origin.
    ASSERT_EQ(1, pFold->numTexCoordSets);
    for (int32_t i = 0; i < pFold->numVertices; ++i) {
        EXPECT_EQ(0.0f, pFold->texCoords[0][static_cast<size_t>(i)].u);
        EXPECT_EQ(0.0f, pFold->texCoords[0][static_cast<size_t>(i)].v);
    }
    // The flag is set here because the material is tinted; the test on faces of many corners has
    // white faces and expects it clear.
    EXPECT_NE(0u, pFold->flags & rpGEOMETRYMODULATEMATERIALCOLOR);
    const RpMorphTarget& fold = pFold->morphTargets[0];
    // The first face lies flat, with normal (0, 0, 1); the second tilts, and its normal has a z of
    // about 0.58. Vertices 0 and 3 belong to one face each and keep its normal. Vertices 1 and 2
    // belong to both, so their z has to lie between 0.58 and 1; the test leaves open how the two
    // faces are weighted.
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
    // A component is stored as the byte nearest to 255 times its value: 0.5 gives 127.5 and so
    // 128, 0.25 gives 63.75 and so 64. Alpha comes from "d 0.5" by the same rule.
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
    // Position 0 asks for more than the line being there: nothing may be printed before it. The
    // comparison stops after "Corrupt JPEG data: ", so the details of the damage are left open.
    EXPECT_EQ(0u, output.Text().find(std::string("Texture ") + Path("textures") +
                                     "/Damaged.jpg: its picture is damaged and shown as the decoder reads it: Corrupt "
                                     "JPEG data: "))
        << output.Text();
}

TEST_F(ModelWriter, FacesOfManyCornersAreCutIntoTrianglesWithFlatNormalsOutsideSmoothingGroups)
{
    // A face of n corners gives n - 2 triangles, so the pentagon gives 3 and the two triangles
    // bring the total to 5. "s off" holds for the later faces too: the last two share the edge
    // between vertices 6 and 7, yet their normals may not be blended along it.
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
    // Every corner must carry its own triangle's normal. A vertex shared by two faces of different
    // slope could match one of them at most, so this also proves that such vertices are split.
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
    // In a case sObj and sMtl are the text of the sources, while the variables of the same names
    // above are the paths of the files. 1e999 exceeds even a double and counts as not finite,
    // while -1e39 is finite but beyond a float, so the two bring different messages. The UTF-16
    // texts need the s suffix, as without it a string would end at its first zero byte; one is cut
    // in two so that a zero escape and the digit 0 after it are not read as one octal escape.
    const struct {
        const char* pName;
        std::string sObj;
        std::string sMtl;
        std::string sError;
    } cases[] = {
        {"too few numbers", "v 1 2\n", "", sObj + ":1: \"v\" needs 3 to 7 numbers, not 2"},
        {"a word for a number", "# c\nvn 0 up 1\n", "", sObj + ":2: \"vn\": \"up\" is not a number"},
        {"a coordinate too large to be finite", "v 1e999 -0.05 0.05\n", "",
         sObj + ":1: \"v\": \"1e999\" is not a finite number"},
        {"a coordinate that is no number", "v 0 0 0\nv nan 0 0\n", "", sObj + ":2: \"v\": \"nan\" is not a finite number"},
        {"a coordinate beyond a float", "v 0 -1e39 0\n", "",
         sObj + ":1: \"v\": \"-1e39\" is beyond the largest number a model holds (3.4e38)"},
        {"an infinite vertex colour", "v 0 0 0 1 inf 1\n", "", sObj + ":1: \"v\": \"inf\" is not a finite number"},
        {"an infinite normal", "vn 0 -INFINITY 1\n", "", sObj + ":1: \"vn\": \"-INFINITY\" is not a finite number"},
        {"a texture coordinate that is no number", "vt 0.5 NaN\n", "",
         sObj + ":1: \"vt\": \"NaN\" is not a finite number"},
        {"a colour that is no number", "mtllib Model.mtl\n", "newmtl A\nKd 1 nan 1\n",
         sMtl + ":2: \"Kd\": \"nan\" is not a finite number"},
        {"an infinite value", "mtllib Model.mtl\n", "newmtl A\nNs 1e400\n",
         sMtl + ":2: \"Ns\": \"1e400\" is not a finite number"},
        {"a face of two vertices", sFaces + "f 1 2\n", "", sObj + ":4: a face needs 3 vertices or more, not 2"},
        {"a vertex not yet given", sFaces + "f 1 2 4\n", "", sObj + ":4: vertex 4 does not exist (3 so far)"},
        {"a relative vertex too far back", sFaces + "f -1 -2 -4\n", "", sObj + ":4: vertex -4 does not exist (3 so far)"},
        {"vertex 0", sFaces + "f 0 1 2\n", "", sObj + ":4: vertex 0 does not exist (3 so far)"},
        {"a texture coordinate never given", sFaces + "f 1/1 2/1 3/1\n", "",
         sObj + ":4: texture coordinate 1 does not exist (0 so far)"},
        {"a normal never given", sFaces + "f 1//1 2//1 3//1\n", "", sObj + ":4: normal 1 does not exist (0 so far)"},
        {"a face vertex of letters", sFaces + "f 1 2 c\n", "", sObj + ":4: face vertex \"c\" is not an index"},
        {"a face vertex ending in a slash", sFaces + "f 1/ 2 3\n", "", sObj + ":4: face vertex \"1/\" is not an index"},
        {"a face vertex without its normal", "vt 0 0\n" + sFaces + "f 1/1/ 2/1 3/1\n", "",
         sObj + ":5: face vertex \"1/1/\" is not an index"},
        {"a vertex the OBJ reader does not read", sFaces + "v\f1 1 0\nf 1 2 4\n", "",
         sObj + ": a face names a vertex, texture coordinate or normal that the OBJ reader does not read in the file"},
        {"an undefined material", "mtllib Model.mtl\n" + sFaces + "usemtl Gold\nf 1 2 3\n", "newmtl Plain\n",
         sObj + ":5: material \"Gold\" is not defined"},
        {"a missing material file", "mtllib Absent.mtl\n", "", sObj + ":1: cannot read the material file \"Absent.mtl\""},
        {"a faulty material file", "mtllib Model.mtl Other.mtl\n", "newmtl Plain\n",
         Path("Other.mtl") + ":2: \"Kd\" needs 1 or 3 numbers, not 2"},
        {"a map option without its value", "mtllib Model.mtl\n", "newmtl A\nmap_Kd -s\n",
         sMtl + ":2: \"map_Kd\": \"-s\" needs a number"},
        {"a map option of a word for a number", "mtllib Model.mtl\n", "newmtl A\nmap_Kd -bm high Stripes.png\n",
         sMtl + ":2: \"map_Kd\": \"-bm\" needs a number, not \"high\""},
        {"an unknown map option", "mtllib Model.mtl\n", "newmtl A\nmap_Kd -glow 1 Stripes.png\n",
         sMtl + ":2: \"map_Kd\": unknown option \"-glow\""},
        {"a map of options alone", "mtllib Model.mtl\n", "newmtl A\nmap_Kd -s 1 1\n",
         sMtl + ":2: \"map_Kd\" needs a file name"},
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
        // Each case starts without a model, so the check below cannot mistake a leftover for
        // something this case wrote.
        std::remove(Path("Model.dff").c_str());
        std::string sError;
        EXPECT_FALSE(Write(c.sObj, c.sMtl, sError));
        // The expected text is compared as a prefix, as the case of Broken.png ends where the
        // reason for the failure begins. A message shorter than expected still fails, since substr
        // then returns all of it.
        EXPECT_EQ(c.sError, sError.substr(0, c.sError.size()));
        EXPECT_FALSE(std::ifstream(Path("Model.dff")).good()) << "nothing is written";
    }
}

// Points, lines, curves and surfaces have no place in a model: each kind is named once, at its
// first line, and the faces are written all the same.
TEST_F(ModelWriter, ElementsOtherThanFacesAreDroppedWithOneWarningForEachKind)
{
    const std::string sObj = Path("Model.obj");
    const std::string sFace = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    const struct {
        const char* pName;
        std::string sObj;
        std::vector<std::string> warnings;
    } cases[] = {
        {"a line", sFace + "l 1 2\n", {sObj + ":5: \"l\" (lines) dropped: a model holds faces alone"}},
        {"lines and points among faces", sFace + "p 1\nl 1 2 3\nf 3 2 1\nl 2 3\np 2 3\nl 3 1\n",
         {sObj + ":5: \"p\" (points) dropped here and on 1 more line: a model holds faces alone",
          sObj + ":6: \"l\" (lines) dropped here and on 2 more lines: a model holds faces alone"}},
        {"a curve and a surface",
         sFace + "cstype bezier\ndeg 1\ncurv 0 1 1 2\nparm u 0 1\nend\nsurf 0 1 0 1 1 2 3\n",
         {sObj + ":7: \"curv\" (curves) dropped: a model holds faces alone",
          sObj + ":10: \"surf\" (surfaces) dropped: a model holds faces alone"}},
        {"a curve on a surface", sFace + "curv2 1 2\n",
         {sObj + ":5: \"curv2\" (curves on surfaces) dropped: a model holds faces alone"}},
        {"faces alone", sFace, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        std::string sError;
        ASSERT_TRUE(Write(c.sObj, "", sError)) << sError;
        EXPECT_EQ(c.warnings, m_Warnings);
        RpClump* pClump = ReadModel();
        ASSERT_NE(nullptr, pClump);
        ASSERT_EQ(1, RpClumpGetNumAtomics(pClump));
        // The case with faces among the lines has two triangles and the others one, so the check
        // asks for at least one.
        EXPECT_LE(1, pClump->atomics[0]->geometry->numTriangles);
        RpClumpDestroy(pClump);
    }
}

// Sources as exporters on other systems write them: each case's one material is read as meant.
TEST_F(ModelWriter, SourcesAsOtherToolsWriteThemAreReadAsMeant)
{
    m_Drive.WriteFile("Other.mtl", "newmtl Blue\nKd 0 0 1\n");
    // On an "mtllib" line this name looks like two files, while "Model.mtl Other.mtl" really is
    // two; the table has a case of each, so both readings must work.
    m_Drive.WriteFile("enemy ship.mtl", "newmtl Green\nKd 0 1 0\n");
    const std::string sFace = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\n";
    const std::string sObj = Path("Model.obj");
    const std::string sMtl = Path("Model.mtl");
    const auto Model = [&sFace](const std::string& sMaterial) {
        return "mtllib Model.mtl\n" + sFace + "usemtl " + sMaterial + "\nf 1/1 2/1 3/1\n";
    };
    // A null pTexture means that the material must have no texture, and the warnings must match in
    // full. Without "d", opacity is 1 - Tr: "Tr 0.25" leaves 0.75, and 0.75 of 255 is 191.25,
    // stored as 191; "Tr 1" alone is the exception and reads as opaque. A black "Kd" reads as
    // white beside a map and stays black without one. The texture's name follows the spelling in
    // the material file, not the one on disk, so "stripes.PNG" gives "stripes".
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
        // Maya: a black "Kd" where the colour comes from the texture.
        {"Kd 0 0 0 beside map_Kd", Model("lambert2SG"), "newmtl lambert2SG\nillum 4\nKd 0.00 0.00 0.00\nmap_Kd Stripes.png\n",
         {255, 255, 255, 255}, "Stripes",
         {sMtl + ":3: \"Kd 0 0 0\" beside \"map_Kd\" is read as the texture's own colours, as Maya writes it (a "
                 "guess: without \"map_Kd\" the material is black)"}},
        {"Kd 0 0 0 without a map", Model("A"), "newmtl A\nKd 0 0 0\n", {0, 0, 0, 255}, nullptr, {}},
        // MeshLab: "Tr 1" for an opaque material.
        {"Tr 1 alone", Model("material_0"), "newmtl material_0\nKd 1.000000 1.000000 1.000000\nTr 1.000000\n",
         {255, 255, 255, 255}, nullptr,
         {sMtl + ":3: \"Tr 1\" is read as opaque, as MeshLab writes it (a guess: read as transparency it would hide "
                 "the material; \"d 0\" does that)"}},
        {"Tr as transparency", Model("A"), "newmtl A\nKd 1 1 1\nTr 0.25\n", {255, 255, 255, 191}, nullptr, {}},
        {"map_Kd without Kd after a material with one", Model("A"),
         "newmtl Before\nKd 0 0 1\nnewmtl A\nmap_Kd Stripes.png\n", {255, 255, 255, 255}, "Stripes", {}},
        {"map_Kd without Kd alone", Model("A"), "newmtl A\nmap_Kd Stripes.png\n", {255, 255, 255, 255}, "Stripes", {}},
        {"one value for three", Model("A"), "newmtl A\nKd 0.5\n", {128, 128, 128, 255}, nullptr, {}},
        {"map options with later values left out", Model("A"), "newmtl A\nKd 1 1 1\nmap_Kd -s 2 2 Stripes.png\n",
         {255, 255, 255, 255}, "Stripes", {}},
        {"map options of every kind", Model("A"),
         "newmtl A\nKd 1 1 1\nmap_Kd -blendu off -o 0.5 -mm 0 1 -clamp on -t 1 1 1 -bm 2 textures\\Stripes.png\n",
         {255, 255, 255, 255}, "Stripes", {}},
        {"a material file named with a space", "mtllib enemy ship.mtl\n" + sFace + "usemtl Green\nf 1/1 2/1 3/1\n", "",
         {0, 255, 0, 255}, nullptr, {}},
        {"a Windows path from the artist's machine", Model("A"), "newmtl A\nKd 1 1 1\nmap_Kd C:\\Users\\me\\Stripes.png\n",
         {255, 255, 255, 255}, "Stripes",
         {sMtl + ":3: texture \"C:\\Users\\me\\Stripes.png\" is a path on another machine: read as \"Stripes.png\", "
                 "found at " + Path("textures") + "/Stripes.png"}},
        {"an absolute path that is not here", Model("A"), "newmtl A\nKd 1 1 1\nmap_Kd /home/artist/My Pictures/Stripes.png\n",
         {255, 255, 255, 255}, "Stripes",
         {sMtl + ":3: texture \"/home/artist/My Pictures/Stripes.png\" is a path on another machine: read as "
                 "\"Stripes.png\", found at " + Path("textures") + "/Stripes.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        std::string sError;
        // A failure here ends the whole table, as the checks after it need a written model. The
        // cases share one image folder, which works because those with a texture all name the same
        // picture.
        ASSERT_TRUE(Write(c.sObj, c.sMtl, sError)) << sError;
        EXPECT_EQ(c.warnings, m_Warnings);
        RpClump* pClump = ReadModel();
        ASSERT_NE(nullptr, pClump);
        // Each case uses a single material, so it is material 0 even where the material file
        // defines another one before it.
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
    // The model is written once and read along three image paths. The sound image and the broken
    // one are both found, so the lookup has nothing to report; the middle path has two folders
    // without the image, and its line must name both.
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
        // Other messages are left out of the comparison, since the broken image brings a line from
        // its own reader.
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
    // Moves the file's time back an hour, so that a rewrite shows even where the file system keeps
    // times coarsely and the whole test runs within one step.
    std::filesystem::last_write_time(Path("images/Stripes.bmp"), written - std::chrono::hours(1));
    std::filesystem::remove(Path("textures/Stripes.png"));
    std::string sError;
    m_Drive.WriteFile("Model.obj", MODEL_OBJ);
    m_Drive.WriteFile("Model.mtl", "newmtl Painted\nmap_Kd Stripes.bmp\nnewmtl Plain\n");
    // The image folder is also the texture folder here, so the picture and the image to write are
    // one file. Write would not do, as it passes "textures" instead.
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

// Vertex colours ("v x y z r g b", as Blender and MeshLab write them) are the geometry's prelight
// colours, and the geometry is drawn in them unlit; a vertex without one is white.
TEST_F(ModelWriter, VertexColoursAreKeptAsPrelightColours)
{
    // Both faces are in one smoothing group, so the four vertices are written once each, in the
    // order the faces first name them: 1, 2, 3, 4. The third has no colour and must come out
    // white; 0.5 becomes 128.
    const std::string sObj = "v 0 0 0 1 0 0\nv 1 0 0 0 0.5 0\nv 0 1 0\nv 1 1 0 0 0 1\ns 1\nf 1 2 3\nf 2 4 3\n";
    std::string sError;
    ASSERT_TRUE(Write(sObj, "", sError)) << sError;
    EXPECT_TRUE(m_Warnings.empty());
    RpClump* pClump = ReadModel();
    ASSERT_NE(nullptr, pClump);
    const RpGeometry* pGeometry = pClump->atomics[0]->geometry;
    EXPECT_NE(0u, pGeometry->flags & rpGEOMETRYPRELIT);
    EXPECT_EQ(0u, pGeometry->flags & rpGEOMETRYLIGHT) << "the colours are the light";
    ASSERT_EQ(4u, pGeometry->preLitLum.size());
    std::vector<std::vector<int>> colours;
    for (const RwRGBA& c : pGeometry->preLitLum)
        colours.push_back({c.red, c.green, c.blue, c.alpha});
    EXPECT_EQ((std::vector<std::vector<int>>{{255, 0, 0, 255}, {0, 128, 0, 255}, {255, 255, 255, 255}, {0, 0, 255, 255}}),
              colours);
    RpClumpDestroy(pClump);

    // Without any colour the list must be empty rather than full of white, and the light flag must
    // stay, since nothing else would shade the model.
    ASSERT_TRUE(Write("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "", sError)) << sError;
    pClump = ReadModel();
    ASSERT_NE(nullptr, pClump);
    EXPECT_TRUE(pClump->atomics[0]->geometry->preLitLum.empty()) << "a model without colours has none";
    EXPECT_NE(0u, pClump->atomics[0]->geometry->flags & rpGEOMETRYLIGHT);
    RpClumpDestroy(pClump);
}

// Two models whose pictures have one name write one image: the second is refused, naming both
// pictures, and the first model's image stays. A model may write its own image again from a picture
// that changed or moved, and models that share one picture share its image.
TEST_F(ModelWriter, APictureNeverReplacesAnotherModelsPictureOfTheSameName)
{
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    const std::vector<uint8_t> blue = {0, 0, 255, 255};
    std::string sError;
    // Makes two folders with the same file names but a picture of a different colour in each. Both
    // pictures would become images/texture.bmp.
    for (const auto& [sFolder, pixels] : {std::pair{"red", red}, std::pair{"blue", blue}}) {
        m_Drive.WriteFile(sFolder + "/Model.obj"s, "mtllib Model.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl A\nf 1 2 3\n");
        m_Drive.WriteFile(sFolder + "/Model.mtl"s, "newmtl A\nmap_Kd texture.png\n");
        ASSERT_TRUE(Platform::WritePngFile(Path(sFolder + "/texture.png"s).c_str(), 1, 1, pixels, sError));
    }
    // The models share the image folder, and no texture folders are given, so each picture is
    // found beside its own model. The model goes to the drive's root under the folder's name, as
    // red.dff or blue.dff.
    const auto WriteIn = [this](const std::string& sFolder, std::string& sError) {
        return WriteModelFiles({Path(sFolder + "/Model.obj"), Path(sFolder + ".dff"), Path("images"), {}}, m_Warnings,
                               sError);
    };
    ASSERT_TRUE(WriteIn("red", sError)) << sError;
    const std::vector<uint8_t> redImage = ReadBytes("images/texture.bmp");

    // The image folder's record of pictures outlives the call that wrote it, so a later call for
    // another model can still tell whose image it would replace.
    EXPECT_FALSE(WriteIn("blue", sError));
    EXPECT_EQ(Path("images/texture.bmp") + ": the picture " + Path("blue/texture.png") + " of " +
                  Path("blue/Model.obj") + " would replace the picture " + Path("red/texture.png") + " of " +
                  Path("red/Model.obj") + "; the game finds both by the name \"texture\": give one of the pictures "
                  "another name",
              sError);
    EXPECT_EQ(redImage, ReadBytes("images/texture.bmp"));
    EXPECT_FALSE(std::filesystem::exists(Path("blue.dff")));

    // The red model's picture, repainted, and a third model of the same picture.
    ASSERT_TRUE(Platform::WritePngFile(Path("red/texture.png").c_str(), 1, 1, std::vector<uint8_t>{255, 255, 0, 255},
                                       sError));
    // The picture is now yellow but has the same path, so the red model may replace its own image,
    // and the bytes must differ from those saved above.
    EXPECT_TRUE(WriteIn("red", sError)) << sError;
    EXPECT_NE(redImage, ReadBytes("images/texture.bmp"));
    // Uses the red model's material file and so the same picture by path, which is no clash
    // although the model is another.
    m_Drive.WriteFile("red/Other.obj", "mtllib Model.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl A\nf 1 2 3\n");
    EXPECT_TRUE(WriteModelFiles({Path("red/Other.obj"), Path("other.dff"), Path("images"), {}}, m_Warnings, sError))
        << sError;

    // Once the red model's picture is gone, its image is free.
    std::filesystem::remove(Path("red/texture.png"));
    // The same call that was refused above: the picture the image was made from no longer exists,
    // so the image may be replaced.
    EXPECT_TRUE(WriteIn("blue", sError)) << sError;
}

// A model is written with its images or not at all: when one file cannot be written (here an
// image whose place is a folder), the images written before it, the model and the files they would
// replace are as they were, and no temporary file is left.
TEST_F(ModelWriter, AFailedModelLeavesNothingBehind)
{
    std::string sError;
    ASSERT_TRUE(Platform::WritePngFile(Path("textures/Second.png").c_str(), 1, 1, std::vector<uint8_t>{0, 255, 0, 255},
                                       sError));
    // Material A alone makes a model that can be written. The failing write below adds a face of
    // material B, so that one image can be ready when the other fails.
    const std::string sFaces = "mtllib Model.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nusemtl A\nf 1/1 2/1 3/1\n";
    const std::string sMtl = "newmtl A\nmap_Kd Stripes.png\n";
    for (const bool bBefore : {false, true}) {
        SCOPED_TRACE(bBefore ? "over a model written before" : "a new model");
        // Clears what the round before left, above all the folder named Second.bmp, which would
        // block the first write. "keep" goes too, which is why the lists below do not name it.
        std::filesystem::remove_all(Path("images"));
        std::filesystem::remove(Path("Model.dff"));
        std::filesystem::create_directories(Path("images"));
        // These stay empty in the round with a new model. ReadBytes gives empty bytes for an
        // absent file too, so the same comparisons then serve both rounds.
        std::vector<uint8_t> stripesBefore, modelBefore, recordBefore;
        if (bBefore) {
            ASSERT_TRUE(Write(sFaces, sMtl, sError)) << sError;
            stripesBefore = ReadBytes("images/Stripes.bmp");
            modelBefore = ReadBytes("Model.dff");
            recordBefore = ReadBytes("images/.modelwriter-pictures");
            // Repaints the picture after the successful write, so that its image would now come
            // out different. Otherwise a replaced Stripes.bmp would hold the same bytes and pass
            // unnoticed.
            ASSERT_TRUE(Platform::WritePngFile(Path("textures/Stripes.png").c_str(), 1, 1,
                                               std::vector<uint8_t>{9, 9, 9, 255}, sError));
        }
        // A folder in the place of the second image stops the write whoever runs the test, while
        // file permissions alone would not stop root.
        std::filesystem::create_directories(Path("images/Second.bmp"));
        EXPECT_FALSE(Write(sFaces + "usemtl B\nf 1/1 3/1 2/1\n", sMtl + "newmtl B\nmap_Kd Second.png\n", sError));
        EXPECT_EQ(Path("images/Second.bmp") + ": cannot be written (Is a directory)", sError);
        EXPECT_EQ(stripesBefore, ReadBytes("images/Stripes.bmp"));
        EXPECT_EQ(modelBefore, ReadBytes("Model.dff"));
        EXPECT_EQ(recordBefore, ReadBytes("images/.modelwriter-pictures"));
        // The blocking folder itself is in both lists. As the list is exact, it also shows that no
        // temporary file is left beside the images.
        const std::vector<std::string> files =
            bBefore ? std::vector<std::string>{".modelwriter-pictures", "Second.bmp", "Stripes.bmp"}
                    : std::vector<std::string>{"Second.bmp"};
        EXPECT_EQ(files, FolderFiles("images"));
        for (const auto& entry : std::filesystem::directory_iterator(m_sFolder))
            EXPECT_FALSE(entry.path().filename().string().ends_with(".part")) << entry.path();
    }
}

// The model's place is taken as every file the program writes takes it: a link is followed and
// stays a link, a file keeps its mode, and a FIFO, a read-only file or a missing folder is refused
// with its cause before anything is written, the images included.
TEST_F(ModelWriter, TheModelsPlaceIsTakenAsEveryWrittenFilesPlace)
{
    m_Drive.WriteFile("Model.obj", MODEL_OBJ);
    m_Drive.WriteFile("Model.mtl", MODEL_MTL);
    const std::string sBefore = "the model before";
    m_Drive.WriteFile("linked.dff", sBefore);
    std::filesystem::create_symlink("linked.dff", Path("link.dff"));
    m_Drive.WriteFile("kept.dff", sBefore);
    m_Drive.WriteFile("locked.dff", sBefore);
    using std::filesystem::perms;
    // This is 0640 in octal. A new file under the common umask of 022 would get 0644, so a model
    // that replaced the old file without taking over its mode would show.
    const perms keptMode = perms::owner_read | perms::owner_write | perms::group_read;
    std::filesystem::permissions(Path("kept.dff"), keptMode);
    std::filesystem::permissions(Path("locked.dff"), perms::owner_read | perms::group_read | perms::others_read);
    // Nothing reads from this FIFO, and opening one for writing normally waits for a reader, so a
    // writer that opened it without looking at its kind would hang the test.
    ASSERT_EQ(0, mkfifo(Path("fifo.dff").c_str(), 0644));
    const struct {
        const char* pModel;
        const char* pCause;   // empty: written
        const char* pWritten; // the file that then holds the model
    } places[] = {
        {"fifo.dff", "it is a FIFO, not a regular file", nullptr},
        {"locked.dff", "Permission denied", nullptr}, // whoever runs the test, root too
        {"none/Model.dff", "No such file or directory", nullptr},
        {"link.dff", "", "linked.dff"},
        {"kept.dff", "", "kept.dff"},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.pModel);
        // Takes away the image and the record left by the place before, so that the image folder
        // holds "keep" alone. Removing a file that is not there is no error.
        std::filesystem::remove(Path("images/Stripes.bmp"));
        std::filesystem::remove(Path("images/.modelwriter-pictures"));
        std::string sError;
        const bool bWritten =
            WriteModelFiles({Path("Model.obj"), Path(place.pModel), Path("images"), {Path("textures")}}, m_Warnings, sError);
        EXPECT_EQ(place.pCause[0] == '\0', bWritten) << sError;
        if (place.pWritten == nullptr) {
            EXPECT_EQ(Path(place.pModel) + ": cannot be written (" + place.pCause + ")", sError);
            EXPECT_EQ(std::vector<std::string>{"keep"}, FolderFiles("images")) << "an image written without its model";
        } else {
            // For the link the bytes are read from its target, which shows that the model went
            // through the link.
            EXPECT_NE(std::vector<uint8_t>(sBefore.begin(), sBefore.end()), ReadBytes(place.pWritten));
            EXPECT_EQ(3u, FolderFiles("images").size());
        }
    }
    // The places are looked at again after all the writes: putting a new file in their stead by
    // renaming would turn the link or the FIFO into a regular file and could give kept.dff another
    // mode.
    EXPECT_TRUE(std::filesystem::is_fifo(Path("fifo.dff")));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.dff")));
    EXPECT_EQ(std::vector<uint8_t>(sBefore.begin(), sBefore.end()), ReadBytes("locked.dff"));
    EXPECT_EQ(keptMode, std::filesystem::status(Path("kept.dff")).permissions());
    // Lists the whole drive: no temporary file is left, and the folder "none" has not been made
    // for the refused model.
    EXPECT_EQ((std::vector<std::string>{"Model.mtl", "Model.obj", "fifo.dff", "images", "kept.dff", "link.dff",
                                        "linked.dff", "locked.dff", "textures"}),
              FolderFiles("."));
}

} // namespace
