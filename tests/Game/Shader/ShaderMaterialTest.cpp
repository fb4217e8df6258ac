// The shader plug-in's material data: defaults, map references through setting, copying and
// destruction, and the material extension written and read through the kit's material stream.
#include "ShaderPluginFixture.h"

#include "ClumpWriter.h"
#include "Game/Shader/ShaderMaterialStream.h"
#include "Kits/RenderWare/KitStreamFixtures.h"
#include "ShaderMaterialWriter.h"
#include "Support/KitMessages.h"

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

namespace {

using ShaderMaterial = ShaderPluginFixture;

// A material chunk whose extension holds what the function writes, and nothing of the plug-ins.
std::vector<uint8_t> MaterialWithExtension(const std::function<void(ChunkWriter&)>& fnExtension)
{
    ChunkWriter writer;
    writer.Begin(rwID_MATERIAL);
    writer.Begin(rwID_STRUCT);
    for (int32_t nWord : {0, -1, 0, 0, 0, 0, 0}) // flags, white, unused, untextured, surface values
        writer.Int32(nWord);
    writer.End();
    writer.Begin(rwID_EXTENSION);
    // What the function writes becomes the extension's content, since it runs between Begin and
    // End; a function that writes nothing leaves an empty extension.
    fnExtension(writer);
    writer.End();
    writer.End();
    return writer.Data();
}

// Null stands for two things: no material chunk in the bytes, or a read that failed.
// RwStreamFindChunk has to come first, because it takes the stream past the chunk's header to the
// contents that RpMaterialStreamRead expects. The caller destroys the material.
RpMaterial* ReadMaterial(const std::vector<uint8_t>& data)
{
    MemoryStream stream(data);
    if (!RwStreamFindChunk(stream, rwID_MATERIAL, nullptr, nullptr))
        return nullptr;
    return RpMaterialStreamRead(stream);
}

// The payload of the first shader sub-chunk in the bytes; empty when there is none.
std::vector<uint8_t> ShaderPayload(const std::vector<uint8_t>& data)
{
    // The identifier 0x00ACDE00 as it lies in the stream, lowest byte first.
    const uint8_t aID[4] = {0x00, 0xDE, 0xAC, 0x00};
    // The bytes are searched one by one instead of chunk by chunk, so the nesting does not matter.
    // The header size is added to i, not taken from the data's size, which would wrap round for
    // very short data.
    for (size_t i = 0; i + rwCHUNKHEADERSIZE <= data.size(); ++i)
        if (std::equal(aID, aID + 4, data.begin() + static_cast<std::ptrdiff_t>(i))) {
            // The length follows the identifier, lowest byte first: 14 00 00 00 is 20. The top
            // byte is widened before its shift, since a set high bit would not fit an int.
            const uint32_t nLength = data[i + 4] | data[i + 5] << 8 | data[i + 6] << 16 | uint32_t{data[i + 7]} << 24;
            const auto itStart = data.begin() + static_cast<std::ptrdiff_t>(i + rwCHUNKHEADERSIZE);
            return {itStart, itStart + nLength};
        }
    return {};
}

void ExpectColor(const RwRGBAReal& expected, const RwRGBAReal* pActual)
{
    ASSERT_NE(nullptr, pActual);
    EXPECT_EQ(expected.red, pActual->red);
    EXPECT_EQ(expected.green, pActual->green);
    EXPECT_EQ(expected.blue, pActual->blue);
    EXPECT_EQ(expected.alpha, pActual->alpha);
}

TEST_F(ShaderMaterial, MapsHoldOneReferenceEachThroughSettingCopyingAndDestruction)
{
    RpMaterial* pMaterial = RpMaterialCreate();
    ASSERT_NE(nullptr, pMaterial);
    EXPECT_EQ(nullptr, RpShaderMaterialGetNormMap(pMaterial));
    EXPECT_EQ(nullptr, RpShaderMaterialGetGlossMap(pMaterial));
    ExpectColor({1.0f, 1.0f, 1.0f, 1.0f}, RpShaderMaterialGetSpecularColor(pMaterial));
    EXPECT_EQ(0.0f, RpShaderMaterialGetSpecularPower(pMaterial));

    RwTexture* pBumps = MakeTexture("bumps");
    RwTexture* pOther = MakeTexture("other");
    EXPECT_EQ(pMaterial, RpShaderMaterialSetNormMap(pMaterial, pBumps));
    // Setting the same map again must leave the count unchanged: one reference is the test's, one
    // the material's.
    EXPECT_EQ(pMaterial, RpShaderMaterialSetNormMap(pMaterial, pBumps));
    EXPECT_EQ(2, pBumps->refCount);
    EXPECT_EQ(pMaterial, RpShaderMaterialSetGlossMap(pMaterial, pBumps));
    EXPECT_EQ(3, pBumps->refCount);
    EXPECT_EQ(pBumps, RpShaderMaterialGetGlossMap(pMaterial));

    // A copy drops the maps it had and holds its own references to the source's.
    RpMaterial* pCopy = RpMaterialCreate();
    RpShaderMaterialSetNormMap(pCopy, pOther);
    ASSERT_TRUE(_rwPluginRegistryCopyObject(_rpMaterialGetPluginRegistry(), pCopy, pMaterial));
    EXPECT_EQ(1, pOther->refCount);
    // Three before the copy, and two more for the copy's normal and gloss maps.
    EXPECT_EQ(5, pBumps->refCount);
    EXPECT_EQ(pBumps, RpShaderMaterialGetNormMap(pCopy));

    // Replacing the normal map takes one reference from pBumps, 5 to 4, and adds one to pOther, 1
    // to 2.
    RpShaderMaterialSetNormMap(pMaterial, pOther);
    EXPECT_EQ(4, pBumps->refCount);
    EXPECT_EQ(2, pOther->refCount);
    RpMaterialDestroy(pMaterial);
    EXPECT_EQ(3, pBumps->refCount);
    EXPECT_EQ(1, pOther->refCount);
    RpMaterialDestroy(pCopy);
    EXPECT_EQ(1, pBumps->refCount);
    // With both materials gone the counts are down to the test's own references, which are given
    // up last.
    RwTextureDestroy(pBumps);
    RwTextureDestroy(pOther);
}

TEST_F(ShaderMaterial, AccessorsWithoutAMaterialAssertInTheKitAndTouchNothing)
{
    // Catches the kit's messages so that they can be counted: the four calls below with a null
    // material have to raise four.
    TestSupport::KitMessages messages;
    const RwRGBAReal color{};
    EXPECT_EQ(nullptr, RpShaderMaterialSetNormMap(nullptr, nullptr));
    EXPECT_EQ(nullptr, RpShaderMaterialGetSpecularColor(nullptr));
    EXPECT_EQ(nullptr, RpShaderMaterialSetSpecularColor(nullptr, &color));
    EXPECT_EQ(0.0f, RpShaderMaterialGetSpecularPower(nullptr));
    ASSERT_EQ(4u, messages.Count());
    EXPECT_EQ(rwDEBUGASSERT, messages.Type(0));
    EXPECT_EQ("RpShaderMaterialSetNormMap: material != NULL", messages.Text(0));

    RpMaterial* pMaterial = RpMaterialCreate();
    // The material is valid here, so it is the check of the colour that answers, with the fifth
    // message.
    EXPECT_EQ(nullptr, RpShaderMaterialSetSpecularColor(pMaterial, nullptr));
    ASSERT_EQ(5u, messages.Count());
    EXPECT_EQ("RpShaderMaterialSetSpecularColor: c != NULL", messages.Text(4));
    RpMaterialDestroy(pMaterial);
}

struct RoundTripCase {
    const char* pName;
    const char* pNormalMap; // NULL: none
    const char* pGlossMap;
    RwRGBAReal color;
    float fPower;
    // The flag word expected at the head of the payload: 0x1 for a normal map, 0x2 for a gloss
    // map, 0x4 for specular values.
    int32_t nFlags;
    // Differs from color in alpha where specular values are stored: alpha is not written and reads
    // back as 0.
    RwRGBAReal readColor;
};

TEST_F(ShaderMaterial, ExtensionRoundTripsAndMatchesTheToolsWriter)
{
    const RoundTripCase aCases[] = {
        // A colour without power is not stored: the read material keeps its default.
        {"payload 0", nullptr, nullptr, {0.5f, 0.5f, 0.5f, 1.0f}, 0.0f, 0x0, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"specular", nullptr, nullptr, {0.5f, 0.25f, 1.0f, 1.0f}, 2.0f, 0x4, {0.5f, 0.25f, 1.0f, 0.0f}},
        {"normal map", "bumps", nullptr, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 0x1, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"both maps and specular", "bumps", "shine", {0.0f, 0.5f, 0.75f, 1.0f}, 8.0f, 0x7,
         {0.0f, 0.5f, 0.75f, 0.0f}},
    };
    for (const RoundTripCase& test : aCases) {
        SCOPED_TRACE(test.pName);
        RpMaterial* pMaterial = RpMaterialCreate();
        RwTexture* pNormalMap = test.pNormalMap != nullptr ? MakeTexture(test.pNormalMap) : nullptr;
        RwTexture* pGlossMap = test.pGlossMap != nullptr ? MakeTexture(test.pGlossMap) : nullptr;
        // Set to a chosen value so that the comparison after reading shows that these settings
        // travel with the texture.
        if (pNormalMap != nullptr)
            pNormalMap->filterAddressing = 0x3302;
        RpShaderMaterialSetNormMap(pMaterial, pNormalMap);
        RpShaderMaterialSetGlossMap(pMaterial, pGlossMap);
        RpShaderMaterialSetSpecularColor(pMaterial, &test.color);
        RpShaderMaterialSetSpecularPower(pMaterial, test.fPower);

        ChunkWriter writer;
        WriteMaterial(writer, pMaterial);
        const std::vector<uint8_t> payload = ShaderPayload(writer.Data());
        ASSERT_LE(4u, payload.size());
        EXPECT_EQ(test.nFlags, payload[0] | payload[1] << 8 | payload[2] << 16 | payload[3] << 24);
        EXPECT_EQ(ShaderMaterialStreamGetSize(pMaterial, ShaderMaterialOffset(), 0),
                  static_cast<int32_t>(payload.size()));
        // Sizes are given for the cases without maps, as texture chunks vary with their names: 4
        // bytes of flags, and 16 more for red, green, blue and power make 20.
        if (test.nFlags == 0 || test.nFlags == 0x4) {
            EXPECT_EQ(test.nFlags == 0 ? 4u : 20u, payload.size());
        }
        // The same data through the test's own writer has to give the same bytes, which ties that
        // writer's output to the plug-in's.
        const ShaderMaterialData data{pNormalMap, pGlossMap, test.color, test.fPower};
        EXPECT_EQ(payload, ShaderPayload(MaterialWithExtension([&](ChunkWriter& w) { WriteShaderMaterial(w, data); })));

        RpMaterial* pRead = ReadMaterial(writer.Data());
        ASSERT_NE(nullptr, pRead);
        // The maps are compared by name and settings because the read ones are other objects: a
        // reference count of 1 leaves no room for the test's own reference.
        for (auto [pWritten, pReadMap] : {std::pair{pNormalMap, RpShaderMaterialGetNormMap(pRead)},
                                          std::pair{pGlossMap, RpShaderMaterialGetGlossMap(pRead)}}) {
            if (pWritten == nullptr) {
                EXPECT_EQ(nullptr, pReadMap);
                continue;
            }
            ASSERT_NE(nullptr, pReadMap);
            EXPECT_STREQ(RwTextureGetName(pWritten), RwTextureGetName(pReadMap));
            EXPECT_EQ(pWritten->filterAddressing, pReadMap->filterAddressing);
            EXPECT_EQ(1, pReadMap->refCount); // the material's own
        }
        ExpectColor(test.readColor, RpShaderMaterialGetSpecularColor(pRead));
        EXPECT_EQ(test.fPower, RpShaderMaterialGetSpecularPower(pRead));
        RpMaterialDestroy(pRead);
        RpMaterialDestroy(pMaterial);
        for (RwTexture* pMap : {pNormalMap, pGlossMap})
            if (pMap != nullptr)
                RwTextureDestroy(pMap);
    }
}

TEST_F(ShaderMaterial, MaterialWithoutTheSubChunkKeepsTheDefaults)
{
    RpMaterial* pRead = ReadMaterial(MaterialWithExtension([](ChunkWriter&) {}));
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(nullptr, RpShaderMaterialGetNormMap(pRead));
    EXPECT_EQ(nullptr, RpShaderMaterialGetGlossMap(pRead));
    ExpectColor({1.0f, 1.0f, 1.0f, 1.0f}, RpShaderMaterialGetSpecularColor(pRead));
    EXPECT_EQ(0.0f, RpShaderMaterialGetSpecularPower(pRead));
    RpMaterialDestroy(pRead);
}

void WriteTextureNamed(ChunkWriter& writer, const char* pName)
{
    // A texture without a raster is enough, as its chunk carries the name and not the image.
    RwTexture* pTexture = RwTextureSetName(RwTextureCreate(nullptr), pName);
    WriteTexture(writer, pTexture);
    RwTextureDestroy(pTexture);
}

struct ReadCase {
    const char* pName;
    std::function<void(ChunkWriter&)> fnExtension;
    bool bReads;
    const char* pNormalMap; // expected when it reads
    const char* pGlossMap;
};

TEST_F(ShaderMaterial, ExtensionReadFailsOnMissingDataAndPassesOverMissingImages)
{
    // The payload function is captured by value, because the returned function is kept in the
    // table and runs after this call has ended.
    const auto fnSubChunk = [](std::function<void(ChunkWriter&)> fnPayload) {
        return [fnPayload](ChunkWriter& writer) {
            writer.Begin(SHADER_MATERIAL_CHUNK);
            fnPayload(writer);
            writer.End();
        };
    };
    const ReadCase aCases[] = {
        {"flags cut short", fnSubChunk([](ChunkWriter& w) { w.Bytes("\1\0", 2); }), false, nullptr, nullptr},
        {"normal map announced, no texture chunk", fnSubChunk([](ChunkWriter& w) { w.Int32(0x1); }), false, nullptr,
         nullptr},
        {"texture chunk only after the sub-chunk",
         [fnSubChunk](ChunkWriter& w) {
             // The sub-chunk ends right after its flags, so the search for the texture must stop
             // there and not run on into the next chunk, where one does lie.
             fnSubChunk([](ChunkWriter& s) { s.Int32(0x1); })(w);
             w.Begin(0x00ACDE01);
             WriteTextureNamed(w, "bumps");
             w.End();
         },
         false, nullptr, nullptr},
        {"specular values cut short", fnSubChunk([](ChunkWriter& w) {
             // Flag 0x4 promises four floats, and two are written.
             w.Int32(0x4);
             w.Real(0.5f);
             w.Real(0.5f);
         }),
         false, nullptr, nullptr},
        {"normal map image missing", fnSubChunk([](ChunkWriter& w) {
             // Both maps are announced. The first image cannot be found, yet its chunk must be
             // passed over in full for the gloss map to be read after it.
             w.Int32(0x3);
             WriteTextureNamed(w, "missing-bumps");
             WriteTextureNamed(w, "shine");
         }),
         true, nullptr, "shine"},
        {"other chunks before the texture chunk", fnSubChunk([](ChunkWriter& w) {
             w.Int32(0x1);
             w.String("note");
             WriteTextureNamed(w, "bumps");
         }),
         true, "bumps", nullptr},
    };
    for (const ReadCase& test : aCases) {
        SCOPED_TRACE(test.pName);
        TestSupport::KitMessages messages;
        RpMaterial* pRead = ReadMaterial(MaterialWithExtension(test.fnExtension));
        // A failed extension fails the whole material, so nothing is left to check in such a case.
        ASSERT_EQ(test.bReads, pRead != nullptr);
        if (pRead == nullptr)
            continue;
        for (auto [pExpected, pMap] : {std::pair{test.pNormalMap, RpShaderMaterialGetNormMap(pRead)},
                                       std::pair{test.pGlossMap, RpShaderMaterialGetGlossMap(pRead)}}) {
            if (pExpected == nullptr) {
                EXPECT_EQ(nullptr, pMap);
                continue;
            }
            ASSERT_NE(nullptr, pMap);
            EXPECT_STREQ(pExpected, RwTextureGetName(pMap));
        }
        RpMaterialDestroy(pRead);
    }
}

} // namespace
