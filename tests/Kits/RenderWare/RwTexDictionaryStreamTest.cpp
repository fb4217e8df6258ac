/*
 * Checks the reading of native texture dictionaries, from raw chunk bytes to named textures with
 * RGBA pixels. A test fills in NativeTexture descriptions, WriteDictionary() turns them into a
 * chunk, and ReadDictionary() finds that chunk and reads it. A refused dictionary comes back as
 * null, even if a good texture precedes the bad one; an accepted one belongs to the test, which
 * destroys it. The last test feeds a dictionary and a geometry to the fuzz target and repeats this
 * with single bytes changed.
 */
#include "Kits/RenderWare/RwTexDictionaryStream.h"

#include "ChunkWriter.h"
#include "ClumpWriter.h"
#include "TexDictionaryWriter.h"
#include "Kits/RenderWare/KitStreamFixtures.h"
#include "Support/DebugOutputCapture.h"
#include "Support/KitMessages.h"

#include <gtest/gtest.h>


// C linkage keeps the parameter types out of the symbol, so this declaration has to be kept in
// step with the definition by hand; the linker would not notice a difference.
extern "C" int KitStreamFuzzOneInput(const uint8_t* pData, size_t nSize);

namespace {

using TestSupport::KitMessages;

// A 2 x 2 texture of 32-bit texels in the swizzled order, its pixels left to each test.
NativeTexture Grass()
{
    NativeTexture native;
    native.sName = "grass";
    native.nFilterAddressing = 0x1102;
    native.nRasterFormat = 0x500; // 8888
    // Tests that give their texels row by row set this to 0.
    native.nRasterType = 4;
    native.nWidth = 2;
    native.nHeight = 2;
    return native;
}

// Without a count the textures' own number is meant; passing one lets the header disagree with the
// content. nCountBytes chooses between a count of 2 and of 4 bytes.
std::vector<uint8_t> WriteDictionary(const std::vector<NativeTexture>& textures, uint32_t nCountBytes = 4,
                                     std::optional<uint32_t> count = std::nullopt)
{
    ChunkWriter writer;
    WriteNativeTexDictionary(writer, textures, nCountBytes, count);
    return writer.Data();
}

RwTexDictionary* ReadDictionary(const std::vector<uint8_t>& data)
{
    MemoryStream stream(data);
    // A missing dictionary chunk and a refused dictionary both give null, so tests of refusals
    // also look at the messages.
    if (!RwStreamFindChunk(stream, rwID_TEXDICTIONARY, nullptr, nullptr))
        return nullptr;
    return RwTexDictionaryStreamRead(stream);
}

// Pixel (x, y) of a 2 x 2 swizzled image lies at x + 2y as well; a 4 x 2 one shows the interleave.
std::vector<uint8_t> Bgra(std::initializer_list<uint32_t> argb)
{
    std::vector<uint8_t> bytes;
    // Emits the low byte first, so 0xFF000013 becomes 13 00 00 FF: blue, green, red, alpha.
    for (uint32_t n : argb)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(n >> (8 * i)));
    return bytes;
}

TEST_F(PluginsOpen, ADictionaryReadsItsTexturesWithNamesAndPixels)
{
    NativeTexture swizzled = Grass();
    swizzled.nWidth = 4;
    // Swizzled order of a 4 x 2 image: (0,0) (1,0) (0,1) (1,1) (2,0) (3,0) (2,1) (3,1).
    swizzled.pixels = Bgra({0xFF000000, 0xFF000001, 0xFF000010, 0xFF000011, 0xFF000002, 0xFF000003, 0xFF000012,
                            0xFF000013});
    NativeTexture palettised = Grass();
    palettised.sName = "sky";
    palettised.nRasterFormat = 0x2500;
    palettised.nRasterType = 0;
    // 256 entries of 4 bytes. Entry 7 gets 90 in its first byte, which comes out as the first byte
    // of the RGBA pixel: palette entries start with red, whereas the texels above start with blue.
    palettised.palette.assign(1024, 0);
    palettised.palette[4 * 7] = 90;
    palettised.pixels = {7, 0, 0, 7};
    RwTexDictionary* pDict = ReadDictionary(WriteDictionary({swizzled, palettised}));
    ASSERT_NE(nullptr, pDict);
    ASSERT_EQ(2u, pDict->textures.size());
    RwTexture* pGrass = RwTexDictionaryFindNamedTexture(pDict, "grass");
    ASSERT_NE(nullptr, pGrass);
    ASSERT_NE(nullptr, pGrass->image);
    EXPECT_EQ(0x1102u, pGrass->filterAddressing);
    const std::vector<uint8_t>& rgba = pGrass->image->pixels;
    const int32_t nStride = pGrass->image->stride;
    // One row down, three texels in, and the third byte of the texel.
    EXPECT_EQ(0x13, rgba[static_cast<size_t>(nStride) + 3 * 4 + 2]); // (3, 1), blue
    // This is the check that proves the reordering. Texels taken row by row would put 0x10 at (2,
    // 0), while (3, 1) is last in both orders and would pass either way.
    EXPECT_EQ(0x02, rgba[2 * 4 + 2]);                                  // (2, 0)
    RwTexture* pSky = RwTexDictionaryFindNamedTexture(pDict, "sky");
    ASSERT_NE(nullptr, pSky);
    EXPECT_EQ(90, pSky->image->pixels[0]);
    // Finding a texture by name adds no reference, so the dictionary's destruction is all the
    // clean-up needed.
    EXPECT_EQ(1, pGrass->refCount);
    RwTexDictionaryDestroy(pDict);
}

TEST_F(PluginsOpen, BlockCompressedTexturesAreDecoded)
{
    NativeTexture dxt1 = Grass();
    dxt1.sName = "dxt1";
    dxt1.nWidth = 4;
    dxt1.nHeight = 4;
    dxt1.nCompression = 0x0C;
    // Red and blue end points; texel 1 takes the second, the others the first.
    dxt1.pixels = {0x00, 0xF8, 0x1F, 0x00, 0x04, 0x00, 0x00, 0x00};
    NativeTexture dxt5 = dxt1;
    dxt5.sName = "dxt5";
    dxt5.nCompression = 0x0F;
    // Alpha end points 255 and 0; texel 0 takes the second.
    const std::vector<uint8_t> alpha = {255, 0, 0x01, 0, 0, 0, 0, 0};
    // The alpha half of a block precedes its colour half, hence the insertion at the front.
    dxt5.pixels.insert(dxt5.pixels.begin(), alpha.begin(), alpha.end());
    RwTexDictionary* pDict = ReadDictionary(WriteDictionary({dxt1, dxt5}));
    ASSERT_NE(nullptr, pDict);
    const std::vector<uint8_t>& first = RwTexDictionaryFindNamedTexture(pDict, "dxt1")->image->pixels;
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}), std::vector<uint8_t>(first.begin(), first.begin() + 8));
    const std::vector<uint8_t>& second = RwTexDictionaryFindNamedTexture(pDict, "dxt5")->image->pixels;
    // Texel 0 has alpha 0 but keeps its red, which the last check reads; texel 1 stays opaque.
    EXPECT_EQ(0, second[3]);
    EXPECT_EQ(255, second[7]);
    EXPECT_EQ(255, second[0]);
    RwTexDictionaryDestroy(pDict);
}

TEST_F(PluginsOpen, ATextureLargerThanTheDeviceIsScaledToFit)
{
    NativeTexture wide = Grass();
    wide.sName = "wide";
    wide.nRasterType = 0;
    wide.nWidth = 5000;
    wide.nHeight = 2;
    // One colour throughout, so the scaled pixels do not depend on how the scaling blends
    // neighbours.
    for (int i = 0; i < 5000 * 2; ++i)
        wide.pixels.insert(wide.pixels.end(), {0x30, 0x20, 0x10, 0xFF});
    TestSupport::DebugOutputCapture output;
    RwTexDictionary* pDict = ReadDictionary(WriteDictionary({wide}));
    ASSERT_NE(nullptr, pDict);
    const RwImage* pImage = RwTexDictionaryFindNamedTexture(pDict, "wide")->image;
    EXPECT_EQ(4096, pImage->width);
    // Just the side over the limit shrinks; the proportions of the image are not kept.
    EXPECT_EQ(2, pImage->height);
    EXPECT_EQ((std::vector<uint8_t>{0x10, 0x20, 0x30, 0xFF}), std::vector<uint8_t>(pImage->pixels.end() - 4, pImage->pixels.end()));
    EXPECT_EQ("Texture \"wide\" in memory: its 5000 x 2 pixels are scaled to 4096 x 2, the largest the device takes\n",
              output.Text());
    RwTexDictionaryDestroy(pDict);
}

TEST_F(PluginsOpen, ADictionaryStructOfTwoBytesHoldsTheCount)
{
    NativeTexture source = Grass();
    source.pixels.assign(16, 0);
    // All three textures carry the name "grass", and the dictionary keeps each of them.
    RwTexDictionary* pDict = ReadDictionary(WriteDictionary({source, source, source}, 2));
    ASSERT_NE(nullptr, pDict);
    EXPECT_EQ(3u, pDict->textures.size());
    RwTexDictionaryDestroy(pDict);
    pDict = ReadDictionary(WriteDictionary({}));
    ASSERT_NE(nullptr, pDict);
    EXPECT_TRUE(pDict->textures.empty());
    RwTexDictionaryDestroy(pDict);
}

TEST_F(PluginsOpen, BadDictionariesAreRefused)
{
    NativeTexture good = Grass();
    good.pixels.assign(16, 0);
    // Each function spoils one property of a copy of the good texture. A 2 x 2 texture of 32-bit
    // texels needs 16 bytes, so 8 are too few; compression 0x0F needs a whole 16-byte block even
    // for 2 x 2, so 8 are too few there as well.
    const struct {
        const char* pName;
        void (*pDamage)(NativeTexture&);
    } cases[] = {
        {"another platform", [](NativeTexture& s) { s.nPlatform = 8; }},
        {"fewer pixel bytes than the size needs", [](NativeTexture& s) { s.pixels.resize(8); }},
        {"a pixel format without entry", [](NativeTexture& s) { s.nRasterFormat = 0x700; }},
        {"a cube texture", [](NativeTexture& s) { s.nCube = 1; }},
        {"an unknown compression", [](NativeTexture& s) { s.nCompression = 0x2; }},
        {"a cut compressed level", [](NativeTexture& s) {
             s.nCompression = 0x0F;
             s.pixels.resize(8);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        NativeTexture source = good;
        c.pDamage(source);
        KitMessages messages;
        // The good texture goes first, so the refusal comes when one texture has already been
        // read.
        EXPECT_EQ(nullptr, ReadDictionary(WriteDictionary({good, source})));
        EXPECT_GE(messages.Count(), 1u);
    }
    KitMessages messages;
    EXPECT_EQ(nullptr, ReadDictionary(WriteDictionary({good}, 4, 1000))) << "a count past the chunk";
}

// A raster with a side of 0 holds no pixels, whatever its data size says: it is refused by name,
// plain or block-compressed, before anything indexes its pixels or scales it.
TEST_F(PluginsOpen, ATextureWithASideOfZeroIsRefusedByName)
{
    const struct {
        uint16_t nWidth, nHeight;
        uint8_t nCompression;
        const char* pMessage;
    } cases[] = {
        {0, 100, 0, "texture \"flat\" of 0 x 100 has no pixels"},
        {0, 32768, 0, "texture \"flat\" of 0 x 32768 has no pixels"},
        {5000, 0, 0, "texture \"flat\" of 5000 x 0 has no pixels"},
        {0, 5000, 0x0C, "texture \"flat\" of 0 x 5000 has no pixels"},
        {5000, 0, 0x0C, "texture \"flat\" of 5000 x 0 has no pixels"},
    };
    NativeTexture good = Grass();
    good.pixels.assign(16, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pMessage);
        // The pixels stay empty. A side of 0 needs 0 bytes, so a comparison of data sizes alone
        // would find nothing missing.
        NativeTexture flat = Grass();
        flat.sName = "flat";
        flat.nRasterType = 0;
        flat.nWidth = c.nWidth;
        flat.nHeight = c.nHeight;
        flat.nCompression = c.nCompression;
        KitMessages messages;
        EXPECT_EQ(nullptr, ReadDictionary(WriteDictionary({good, flat})));
        ASSERT_GE(messages.Count(), 1u);
        EXPECT_NE(std::string::npos, messages.Text(0).find(c.pMessage)) << messages.Text(0);
    }
}

// Texels in the swizzled order fill a raster whose sides are powers of two; another raster, whose
// swizzled indices would reach past its pixels, is refused by name.
TEST_F(PluginsOpen, ASwizzledTextureWhoseSidesAreNotPowersOfTwoIsRefusedByName)
{
    NativeTexture odd = Grass();
    odd.sName = "odd";
    odd.nWidth = 3;
    // All 24 bytes that 3 x 2 texels need are there, so the sides are the one thing wrong. In the
    // swizzled order listed for the 4 x 2 image, texel (2, 1) has index 6, while six texels end at
    // index 5.
    odd.pixels.assign(3 * 2 * 4, 0x40);
    KitMessages messages;
    EXPECT_EQ(nullptr, ReadDictionary(WriteDictionary({odd})));
    ASSERT_GE(messages.Count(), 1u);
    EXPECT_NE(std::string::npos,
              messages.Text(0).find("texture \"odd\" of 3 x 2 is swizzled, which needs sides that are powers of two"))
        << messages.Text(0);
}

// A dictionary followed by a geometry whose material names one of its textures, as the fuzz
// target reads them: whole, then with every byte damaged in turn. None may crash or leak.
TEST(KitStreamFuzz, DictionariesAndGeometriesReadWithoutHarm)
{
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
    NativeTexture source = Grass();
    source.pixels.assign(16, 0x40);
    std::vector<uint8_t> data = WriteDictionary({source});
    RpGeometry* pGeometry = RpGeometryCreate(3, 1, rpGEOMETRYTEXTURED);
    RpMaterial* pMaterial = RpMaterialCreate();
    RwTexture* pTexture = RwTextureCreate(nullptr);
    RwTextureSetName(pTexture, "grass");
    RpMaterialSetTexture(pMaterial, pTexture);
    // The texture has to be named and set on the material before WriteGeometry() runs, since the
    // written chunk is what carries the name "grass" to the reader.
    _rpMaterialListAppendMaterial(&pGeometry->matList, pMaterial);
    pGeometry->triangles[0] = {{0, 1, 2}, 0};
    ChunkWriter writer;
    WriteGeometry(writer, pGeometry);
    // The geometry is now bytes in the writer, so the objects can go before the data is used.
    RwTextureDestroy(pTexture);
    RpMaterialDestroy(pMaterial);
    RpGeometryDestroy(pGeometry);
    // Both iterators must belong to one vector, so this line depends on Data() returning a
    // reference.
    data.insert(data.end(), writer.Data().begin(), writer.Data().end());
    EXPECT_EQ(0, KitStreamFuzzOneInput(data.data(), data.size()));
    for (size_t i = 0; i < data.size(); ++i)
        for (uint8_t nValue : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}}) {
            const uint8_t nKept = data[i];
            data[i] = nValue;
            // The result is ignored, since a damaged byte may or may not make the data unreadable;
            // what counts is that the call returns.
            KitStreamFuzzOneInput(data.data(), data.size());
            // Put back so that each run has a single damaged byte.
            data[i] = nKept;
        }
    RwEngineTerm();
}

} // namespace
