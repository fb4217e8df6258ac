// Texture dictionaries written by the dictionary writer and read back by the game's reader.
#include "TexDictionaryWriter.h"

#include "Kits/RenderWare/KitStreamFixtures.h"
#include "Kits/RenderWare/RwTexDictionaryStream.h"
#include "Support/KitMessages.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The caller owns the returned texture. rgba replaces the whole pixel buffer, so it has to hold
// nWidth * nHeight * 4 bytes. Mask name and filter value are fixed, which lets the read-back test
// compare them with constants.
RwTexture* MakeTexture(const char* pName, int32_t nWidth, int32_t nHeight, const std::vector<uint8_t>& rgba)
{
    RwImage* pImage = RwImageCreate(nWidth, nHeight, 32);
    pImage->pixels = rgba;
    RwTexture* pTexture = RwTextureCreate(pImage);
    RwTextureSetName(pTexture, pName);
    RwTextureSetMaskName(pTexture, "mask");
    pTexture->filterAddressing = 0x2306;
    return pTexture;
}

// What a texel reads back as after the pixel format stored it.
std::vector<uint8_t> Stored(NativePixelFormat eFormat, const uint8_t* p)
{
    switch (eFormat) {
    case NativePixelFormat::L8: {
        // The weights add up to 256, so the shift by 8 divides by their sum and the 128 rounds to
        // nearest. Texel 0 of the test image, (0, 255, 40), gives (0 + 38250 + 1160 + 128) >> 8 =
        // 154.
        const auto l = static_cast<uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29 + 128) >> 8);
        return {l, l, l, 255};
    }
    // These formats keep no alpha, so it reads back opaque. Colour lost to fewer bits is not
    // worked out here; the caller's tolerance covers it.
    case NativePixelFormat::X8R8G8B8:
    case NativePixelFormat::R5G6B5:
    case NativePixelFormat::X1R5G5B5: return {p[0], p[1], p[2], 255};
    // One bit of alpha splits at 128: the test image's alphas 120 and 140 become 0 and 255.
    case NativePixelFormat::A1R5G5B5: return {p[0], p[1], p[2], static_cast<uint8_t>(p[3] >= 128 ? 255 : 0)};
    default: return {p[0], p[1], p[2], p[3]};
    }
}

TEST_F(PluginsOpen, WrittenDictionariesReadBackInEveryPixelFormatAndLayout)
{
    // A 4 x 2 image whose texels differ in every channel.
    std::vector<uint8_t> rgba;
    // The values stay within a byte up to i = 7, which gives (252, 45, 159, 140). The first row is
    // opaque and the second is not, so a lost alpha shows.
    for (uint8_t i = 0; i < 8; ++i)
        rgba.insert(rgba.end(), {static_cast<uint8_t>(i * 36), static_cast<uint8_t>(255 - i * 30),
                                 static_cast<uint8_t>(i * 17 + 40), static_cast<uint8_t>(i < 4 ? 255 : i * 20)});
    const struct {
        NativePixelFormat eFormat;
        // Five bits leave steps of about 255 / 31 = 8.2, four bits steps of 255 / 15 = 17. A whole
        // step is allowed, so rounding and cutting off both pass.
        int nTolerance; // the format's steps
    } formats[] = {
        {NativePixelFormat::A8R8G8B8, 0}, {NativePixelFormat::X8R8G8B8, 0}, {NativePixelFormat::L8, 0},
        {NativePixelFormat::R5G6B5, 8},   {NativePixelFormat::A1R5G5B5, 8}, {NativePixelFormat::X1R5G5B5, 8},
        {NativePixelFormat::A4R4G4B4, 17},
    };
    TestSupport::KitMessages messages; // the note on old dictionaries
    RwTexDictionary* pSource = RwTexDictionaryCreate();
    RwTexDictionaryAddTexture(pSource, MakeTexture("wide", 4, 2, rgba));
    // Gives up the maker's reference; the dictionary has to keep the texture alive, since each
    // pass below writes it.
    RwTextureDestroy(pSource->textures[0]);
    for (const auto& format : formats)
        for (bool bSwizzled : {false, true})
            for (uint32_t nVersion : {0x34000u, rwLIBRARYCURRENTVERSION}) {
                SCOPED_TRACE(testing::Message() << "format " << static_cast<uint32_t>(format.eFormat)
                                                << (bSwizzled ? " swizzled" : " linear") << " version 0x" << std::hex
                                                << nVersion);
                ChunkWriter writer(nVersion);
                std::string sError;
                ASSERT_TRUE(WriteTexDictionary(writer, pSource, {format.eFormat, bSwizzled}, sError)) << sError;
                MemoryStream stream(writer.Data());
                // The dictionary reader starts behind the chunk header, so the header has to be
                // found and consumed first.
                ASSERT_TRUE(RwStreamFindChunk(stream, rwID_TEXDICTIONARY, nullptr, nullptr));
                RwTexDictionary* pRead = RwTexDictionaryStreamRead(stream);
                ASSERT_NE(nullptr, pRead);
                ASSERT_EQ(1u, pRead->textures.size());
                const RwTexture* pTexture = pRead->textures[0];
                EXPECT_STREQ("wide", pTexture->name);
                EXPECT_STREQ("mask", pTexture->mask);
                EXPECT_EQ(0x2306u, pTexture->filterAddressing);
                ASSERT_EQ(4, pTexture->image->width);
                ASSERT_EQ(2, pTexture->image->height);
                // Texels are compared in the source's order, so a swizzled dictionary passes only
                // if reading undoes the reordering.
                for (size_t i = 0; i < 8; ++i) {
                    const std::vector<uint8_t> expected = Stored(format.eFormat, &rgba[i * 4]);
                    for (size_t c = 0; c < 4; ++c)
                        EXPECT_NEAR(expected[c], pTexture->image->pixels[i * 4 + c], format.nTolerance)
                            << "texel " << i << " channel " << c;
                }
                RwTexDictionaryDestroy(pRead);
            }
    RwTexDictionaryDestroy(pSource);
}

TEST_F(PluginsOpen, TexturesThatDoNotFitTheLayoutAreRefused)
{
    RwTexture* pOdd = MakeTexture("odd", 3, 2, std::vector<uint8_t>(24, 0));
    RwTexture* pEmpty = RwTextureCreate(nullptr);
    RwTextureSetName(pEmpty, "empty");
    NativeTexture native;
    std::string sError;
    EXPECT_TRUE(EncodeNativeTexture(pOdd, {}, native, sError)) << "a linear layout takes any size";
    // Width 3 is no power of two, so the texture that passed as linear fails once swizzled.
    EXPECT_FALSE(EncodeNativeTexture(pOdd, {NativePixelFormat::A8R8G8B8, true}, native, sError));
    EXPECT_EQ("texture \"odd\" of 3 x 2 does not fit the layout (swizzled sizes are powers of two)", sError);
    EXPECT_FALSE(EncodeNativeTexture(pEmpty, {}, native, sError));
    EXPECT_EQ("texture \"empty\" has no image", sError);
    RwTextureDestroy(pOdd);
    RwTextureDestroy(pEmpty);
}

} // namespace
