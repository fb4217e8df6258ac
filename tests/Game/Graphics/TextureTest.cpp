/*
 * Checks the texture cache, the texture classes and the render target on a headless graphics
 * device, with small image files written to a temporary drive. The cache tests get textures by
 * name through GetTexture and GetCubeTexture, which share one counted object per name, and hand
 * them back through ReleaseTexture. The fixture counts the device's textures once the graphics
 * layer is open and again before it closes, so a test that leaves one behind fails in TearDown.
 * The last test stands outside the fixture because it needs the device to be absent.
 */
#include "Game/Graphics/Texture.h"

#include "Game/Graphics/OpenGraphics.h"
#include "Game/Shader/Xbox/ShaderXboxEffects.h"
#include "Platform/Textures/PixelFormats.h"
#include "Platform/Textures/TextureFileLoad.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "Support/TextureFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using TestSupport::ExpectAssertions;
namespace Format = Platform::TextureFormat;

// Second argument of every load here. Given as the depth format of TRenderTargetTexture::Create,
// it leaves the target without a depth texture.
constexpr uint32_t FROM_FILE = 0xFFFFFFFF;
// One colour for each cube face, as alpha, red, green, blue: 0xFFFF0000 is opaque red.
const uint32_t CUBE_COLOURS[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};

// The drive is a member, so it exists before SetUp runs and the graphics layer opens on it rather
// than on the demo drive.
class TextureCache : public OpenGraphics {
protected:
    void SetUp() override
    {
        OpenGraphics::SetUp();
        TestSupport::WritePngFile(m_Drive, "Data/hud.png", DdsWriter::SolidImage(8, 4, 0xFF204080));
        // Replaces the normalize.dds that the base SetUp copied. This has to follow the opening of
        // the graphics layer, whose shader plug-in loads its own cube map from the copied file.
        TestSupport::WriteDdsFile(m_Drive, "Data/normalize.dds", DdsWriter::SolidCubeMap(4, CUBE_COLOURS, Format::A8R8G8B8));
        TestSupport::WriteDdsFile(m_Drive, "Data/flat.dds", {Format::DXT1, 1, {DdsWriter::SolidImage(4, 4, 0xFFFFFFFF)}});
        // Taken last, so the count includes what the graphics layer made for itself, such as the
        // plug-in's cube map.
        m_nDeviceTextures = Textures();
    }

    void TearDown() override
    {
        // The device is still needed for this count, so it comes before the base closes the
        // graphics layer.
        EXPECT_EQ(m_nDeviceTextures, Textures()) << "every texture the test made is gone";
        OpenGraphics::TearDown();
    }

    static size_t Textures() { return GraphicsGetDevice()->Textures().Count(); }

    TestSupport::TempDrive m_Drive;
    size_t m_nDeviceTextures = 0;
};

TEST_F(TextureCache, UsersOfOneNameShareOneTextureUntilTheLastGivesItBack)
{
    TTexture* pFirst = GetTexture("D:\\Data\\hud.png", FROM_FILE, 0);
    ASSERT_NE(nullptr, pFirst);
    TTexture* pSecond = GetTexture("D:\\Data\\hud.png", FROM_FILE, 0);
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_EQ(2, pFirst->GetRefCount());
    EXPECT_NE(0u, pFirst->GetD3DTexture());
    const TImageInfo& info = pFirst->GetImageInfo();
    EXPECT_EQ(8u, info.m_nWidth);
    EXPECT_EQ(4u, info.m_nHeight);
    EXPECT_EQ(1u, info.m_nMipLevels) << "what the file holds";
    EXPECT_EQ(Format::A8R8G8B8, info.m_nFormat);
    // The device's texture has more levels than the file: 8x4, 4x2, 2x1 and 1x1 make four.
    EXPECT_EQ(4u, GraphicsGetDevice()->Textures().Find(pFirst->GetD3DTexture())->nLevels) << "the full chain";

    // The first release only lowers the count from 2 to 1. The object stays cached, which is why
    // pFirst may still be read below.
    EXPECT_TRUE(ReleaseTexture(pFirst));
    EXPECT_EQ(pFirst, FindCachedTexture("D:\\Data\\hud.png"));
    EXPECT_EQ(1, pFirst->GetRefCount());
    // This takes the count to 0, so the entry leaves the cache and the texture is destroyed.
    EXPECT_TRUE(ReleaseTexture(pSecond));
    EXPECT_EQ(nullptr, FindCachedTexture("D:\\Data\\hud.png"));
}

TEST_F(TextureCache, KeysAreTheNamesAsWritten)
{
    // The drive finds both spellings of the file; the cache keeps them apart.
    TTexture* pLower = GetTexture("D:\\Data\\hud.png", FROM_FILE, 1);
    TTexture* pUpper = GetTexture("D:\\DATA\\hud.png", FROM_FILE, 1);
    ASSERT_NE(nullptr, pLower);
    ASSERT_NE(nullptr, pUpper);
    EXPECT_NE(pLower, pUpper);
    // A count of 1 shows that the second spelling did not add a user to the first entry.
    EXPECT_EQ(1, pLower->GetRefCount());
    ReleaseTexture(pLower);
    ReleaseTexture(pUpper);
}

TEST_F(TextureCache, OneDdsLoadsAsTwoDAndAsCubeButNotUnderOneEntry)
{
    // The plug-in's own cube map is cached as well, but not under this spelling, or the lookup
    // after the last release would still find it.
    TTexture* pFlat = GetTexture("D:\\Data\\normalize.dds", FROM_FILE, 0);
    ASSERT_NE(nullptr, pFlat);
    EXPECT_FALSE(pFlat->IsCubeMap());
    // The name is now held by a 2D texture, so asking for a cube under it gives null instead of an
    // object of the wrong type.
    EXPECT_EQ(nullptr, GetCubeTexture("D:\\Data\\normalize.dds", FROM_FILE));
    EXPECT_EQ(1, pFlat->GetRefCount()) << "the refused kind changes no count";
    // The only user gives the texture back, which frees the name for the cube load below.
    ReleaseTexture(pFlat);

    TCubeTexture* pCube = GetCubeTexture("D:\\Data\\normalize.dds", FROM_FILE);
    ASSERT_NE(nullptr, pCube);
    EXPECT_TRUE(pCube->IsCubeMap());
    EXPECT_TRUE(GraphicsGetDevice()->Textures().Find(pCube->GetD3DCubeTexture())->bCube);
    EXPECT_EQ(4u, pCube->GetImageInfo().m_nWidth);
    EXPECT_EQ(4u, pCube->GetImageInfo().m_nHeight);
    // The same refusal the other way round: a cached cube is not handed out as a 2D texture.
    EXPECT_EQ(nullptr, GetTexture("D:\\Data\\normalize.dds", FROM_FILE, 0));
    EXPECT_EQ(1, pCube->GetRefCount());
    EXPECT_TRUE(ReleaseTexture(pCube));
    EXPECT_EQ(nullptr, FindCachedTexture("D:\\Data\\normalize.dds"));
}

TEST_F(TextureCache, NamesAreCheckedBeforeAnyFileIsRead)
{
    // bCube picks the class that loads the name, nResult is what its Load returns, and bAsserts
    // tells whether that Load raises its one assertion.
    struct Case {
        const char* pName;
        bool bCube;
        uint32_t nResult;
        bool bAsserts;
    };
    // hud.PNG and flat.DDS differ from files on the drive only in case, which the drive ignores,
    // so their refusal comes from the name alone. A cube takes no .png even though hud.png exists.
    // The two quiet rows are a name without any dot and a well-formed name whose file is missing.
    const Case cases[] = {
        {"", false, Platform::RESULT_INVALID_ARGUMENT, true},
        {"", true, Platform::RESULT_INVALID_ARGUMENT, true},
        {"D:\\Data\\hud", false, Platform::RESULT_NOT_IMPLEMENTED, false},
        {"D:\\Data\\hud.PNG", false, Platform::RESULT_NOT_IMPLEMENTED, true},
        {"D:\\Data\\flat.DDS", false, Platform::RESULT_NOT_IMPLEMENTED, true},
        {"D:\\Data\\hud.gif", false, Platform::RESULT_NOT_IMPLEMENTED, true},
        {"D:\\Data\\hud.png", true, Platform::RESULT_NOT_IMPLEMENTED, true},
        {"D:\\Data.x\\flat", true, Platform::RESULT_NOT_IMPLEMENTED, true},
        {"D:\\Data\\missing.png", false, Platform::RESULT_FILE_NOT_FOUND, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        ExpectAssertions assertions;
        // Both objects live on the stack and never enter the cache. Only one of them is loaded in
        // each row, and neither may end up with a device texture.
        TTexture texture(c.pName);
        TCubeTexture cube(c.pName);
        const uint32_t nResult = c.bCube ? cube.Load(c.pName, FROM_FILE) : texture.Load(c.pName, FROM_FILE, 0);
        EXPECT_EQ(c.nResult, nResult);
        EXPECT_EQ(c.bAsserts ? 1u : 0u, assertions.Count());
        if (c.bAsserts) {
            EXPECT_TRUE(assertions.Saw("0")) << assertions.Expressions();
        }
        EXPECT_EQ(0u, texture.GetD3DTexture());
        EXPECT_EQ(0u, cube.GetD3DCubeTexture());

        // Through the cache: nothing is returned and nothing kept.
        ExpectAssertions cacheAssertions;
        // The casts to the common base give both arms of the conditional one type.
        EXPECT_EQ(nullptr, c.bCube ? static_cast<TTextureBase*>(GetCubeTexture(c.pName, FROM_FILE))
                                   : static_cast<TTextureBase*>(GetTexture(c.pName, FROM_FILE, 0)));
        EXPECT_EQ(nullptr, FindCachedTexture(c.pName));
    }
}

// The cache takes the extensions as written, so that an upper-case one is refused; the line
// before the assertion names the file and the extensions it may have.
TEST_F(TextureCache, AnExtensionNotTakenIsNamedBeforeTheAssertion)
{
    TestSupport::WriteJpegFile(m_Drive, "Data/RocketMarker.JPG", DdsWriter::SolidImage(16, 8, 0xFF808080));
    struct Case {
        const char* pName;
        bool bCube;
        const char* pLine;
    };
    // A 2D texture lists five extensions in its message, a cube only ".dds".
    const Case cases[] = {
        {"D:\\Data\\RocketMarker.JPG", false,
         "Texture D:\\Data\\RocketMarker.JPG: its extension \".JPG\" is none of \".bmp\", \".tga\", \".jpg\", "
         "\".png\", \".dds\" (written as they stand); the file's contents decide its format\n"},
        {"D:\\Data\\hud.png", true,
         "Texture D:\\Data\\hud.png: its extension \".png\" is not \".dds\" (written as it stands); the file's "
         "contents decide its format\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TestSupport::DebugOutputCapture output;
        ExpectAssertions assertions;
        TTexture texture(c.pName);
        TCubeTexture cube(c.pName);
        EXPECT_EQ(Platform::RESULT_NOT_IMPLEMENTED,
                  c.bCube ? cube.Load(c.pName, FROM_FILE) : texture.Load(c.pName, FROM_FILE, 0));
        EXPECT_TRUE(assertions.Saw("0")) << assertions.Expressions();
        const std::string sText = output.Text();
        // Position 0 means that nothing was printed before the explanation.
        EXPECT_EQ(0u, sText.find(c.pLine)) << sText;
        // The search starts behind the explanation, so an assertion printed ahead of it would not
        // count.
        EXPECT_NE(std::string::npos, sText.find("Assertion failed: 0", std::strlen(c.pLine))) << sText;
    }
}

// The drive matches names without case and the loader reads the format from the contents: a
// camera's RocketMarker.JPG loads as "RocketMarker.jpg", a PNG named Backdrop.bmp as itself.
TEST_F(TextureCache, FilesAreFoundWhateverTheirCaseAndReadByTheirContents)
{
    TestSupport::WriteJpegFile(m_Drive, "Data/RocketMarker.JPG", DdsWriter::SolidImage(16, 8, 0xFF808080));
    TestSupport::WritePngFile(m_Drive, "Data/Backdrop.bmp", DdsWriter::SolidImage(6, 2, 0xFF102030));
    struct Case {
        const char* pName;
        uint32_t nWidth;
        uint32_t nHeight;
    };
    // The sizes are those of the images written above and differ from each other, so they show
    // which file was read.
    const Case cases[] = {{"D:\\Data\\RocketMarker.jpg", 16, 8}, {"D:\\Data\\Backdrop.bmp", 6, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TTexture* pTexture = GetTexture(c.pName, FROM_FILE, 1);
        ASSERT_NE(nullptr, pTexture);
        EXPECT_NE(0u, pTexture->GetD3DTexture());
        EXPECT_EQ(c.nWidth, pTexture->GetImageInfo().m_nWidth);
        EXPECT_EQ(c.nHeight, pTexture->GetImageInfo().m_nHeight);
        ReleaseTexture(pTexture);
    }
}

TEST_F(TextureCache, ReleaseAndTheCacheOperationsRefuseWhatIsNotTheirs)
{
    EXPECT_FALSE(ReleaseTexture(nullptr));
    TTexture uncached("D:\\Data\\hud.png");
    // Load called on the object itself bypasses the cache, so the texture has a name and a device
    // texture but no entry.
    ASSERT_EQ(0u, uncached.Load("D:\\Data\\hud.png", FROM_FILE, 1));
    EXPECT_FALSE(ReleaseTexture(&uncached)) << "a name not in the cache";
    EXPECT_NE(0u, uncached.GetD3DTexture()) << "and nothing destroyed";

    // Made with new because ReleaseTexture destroys it below. A stack object such as uncached
    // could not be given up that way.
    auto* pUnnamed = new TTexture();
    EXPECT_EQ(0u, pUnnamed->Create(4, 4, 1, Format::A8R8G8B8));
    // The cache is keyed by name, so a texture without one can be neither added nor removed.
    EXPECT_FALSE(AddTextureToCache(pUnnamed));
    EXPECT_FALSE(RemoveTextureFromCache(pUnnamed));
    EXPECT_TRUE(ReleaseTexture(pUnnamed)) << "an unnamed texture is destroyed at once";

    EXPECT_FALSE(AddTextureToCache(nullptr));
    EXPECT_FALSE(RemoveTextureFromCache(nullptr));
    // Its name has no entry yet; the same call succeeds after the add below.
    EXPECT_FALSE(RemoveTextureFromCache(&uncached));
    EXPECT_TRUE(AddTextureToCache(&uncached));
    TTexture sameName("D:\\Data\\hud.png");
    EXPECT_FALSE(AddTextureToCache(&sameName)) << "a name already cached";
    // The refused add left the first entry in place.
    EXPECT_EQ(&uncached, FindCachedTexture("D:\\Data\\hud.png"));
    // Removal takes out the entry without destroying the texture. It has to happen before the test
    // ends, or the cache would keep a pointer to a dead stack object.
    EXPECT_TRUE(RemoveTextureFromCache(&uncached));
    EXPECT_EQ(nullptr, FindCachedTexture("D:\\Data\\hud.png"));
}

TEST_F(TextureCache, ReleaseAllDestroysEveryCachedTexture)
{
    // Loaded twice for a count of 2, so that ReleaseAllTextures has to destroy a texture that
    // still has several users.
    ASSERT_NE(nullptr, GetTexture("D:\\Data\\hud.png", FROM_FILE, 0));
    ASSERT_NE(nullptr, GetTexture("D:\\Data\\hud.png", FROM_FILE, 0));
    ASSERT_NE(nullptr, GetCubeTexture("D:\\Data\\normalize.dds", FROM_FILE));
    ASSERT_NE(nullptr, _pNormalizeCubeMap) << "the shader plug-in's cube map is cached too";
    ReleaseAllTextures();
    // The plug-in's cube map was counted in SetUp and has just been destroyed with the rest.
    // Without this step TearDown would expect one texture too many.
    --m_nDeviceTextures;
    EXPECT_EQ(nullptr, FindCachedTexture("D:\\Data\\hud.png"));
    EXPECT_EQ(nullptr, FindCachedTexture("D:\\Data\\normalize.dds"));
}

TEST_F(TextureCache, CreatedTexturesRecordWhatWasAsked)
{
    TTexture texture;
    EXPECT_EQ(0u, texture.Create(16, 8, 2, Format::DXT5));
    const TImageInfo& info = texture.GetImageInfo();
    EXPECT_EQ(16u, info.m_nWidth);
    EXPECT_EQ(8u, info.m_nHeight);
    EXPECT_EQ(2u, info.m_nMipLevels);
    EXPECT_EQ(Format::DXT5, info.m_nFormat);

    TCubeTexture cube;
    // A cube is made from a single edge length, which is recorded as both width and height.
    EXPECT_EQ(0u, cube.Create(8, 0, Format::A8R8G8B8));
    EXPECT_EQ(8u, cube.GetImageInfo().m_nWidth);
    EXPECT_EQ(8u, cube.GetImageInfo().m_nHeight);

    // The device has no texels of the console's own format.
    TFourCCTexture fourCC;
    // The failed Create must leave no handle behind, as the next check shows.
    EXPECT_EQ(Platform::RESULT_INVALID_ARGUMENT, fourCC.Create(8, 8, 1));
    EXPECT_EQ(0u, fourCC.GetD3DTexture());
}

TEST_F(TextureCache, RenderTargetTextureDrawsIntoItsSurfacesAndGivesTheDeviceBack)
{
    Platform::Device* pDevice = GraphicsGetDevice();
    TRenderTargetTexture target;
    ASSERT_EQ(0u, target.Create(32, 16, 1, Format::A8R8G8B8, Format::D24S8));
    ASSERT_NE(nullptr, target.GetColorTexture());
    ASSERT_NE(nullptr, target.GetDepthTexture());
    // BeginRender makes the target's surfaces current and fits the viewport to them, 32 by 16
    // here. EndRender puts back the device's own, 720 wide.
    target.BeginRender();
    EXPECT_EQ(32u, pDevice->GetViewport().nWidth);
    EXPECT_EQ(16u, pDevice->GetViewport().nHeight);
    GraphicsClear(0xF3, 0xFF00FF00, 1.0f, 0);
    target.EndRender();
    EXPECT_EQ(720u, pDevice->GetViewport().nWidth);

    // Colour only: the device's depth buffer comes back with its render target.
    TRenderTargetTexture colourOnly;
    ASSERT_EQ(0u, colourOnly.Create(8, 8, 1, Format::A8R8G8B8, FROM_FILE));
    EXPECT_EQ(nullptr, colourOnly.GetDepthTexture());
    // GetDepthStencilSurface hands out a surface that the caller has to release, so both handles
    // are released below even though they are equal.
    uint32_t hDepthBefore = 0;
    pDevice->GetDepthStencilSurface(hDepthBefore);
    colourOnly.BeginRender();
    colourOnly.EndRender();
    uint32_t hDepthAfter = 0;
    pDevice->GetDepthStencilSurface(hDepthAfter);
    EXPECT_EQ(hDepthBefore, hDepthAfter);
    pDevice->ReleaseSurface(hDepthBefore);
    pDevice->ReleaseSurface(hDepthAfter);

    // A second Create replaces what the first made.
    EXPECT_EQ(0u, target.Create(8, 8, 1, Format::A8R8G8B8, FROM_FILE));
    // The first Create made a depth texture and the second asked for none, so a null here shows
    // that the old one was not kept. TearDown's count catches any that was dropped without being
    // destroyed.
    EXPECT_EQ(nullptr, target.GetDepthTexture());
}

// The package tool loads packages that name textures without opening graphics.
TEST(TextureWithoutDevice, IsRefusedWithAMessageAndNotCached)
{
    // A precondition: a device left open by an earlier test would make the loads below succeed.
    ASSERT_EQ(nullptr, GraphicsGetDevice());
    TestSupport::TempDrive drive;
    // Both files exist, so a refusal cannot come from a missing file.
    TestSupport::WritePngFile(drive, "Data/hud.png", DdsWriter::SolidImage(8, 4, 0xFF204080));
    TestSupport::WriteDdsFile(drive, "Data/normalize.dds", DdsWriter::SolidCubeMap(4, CUBE_COLOURS, Format::A8R8G8B8));
    TestSupport::DebugOutputCapture output;
    EXPECT_EQ(nullptr, GetTexture("D:\\Data\\hud.png", FROM_FILE, 1));
    EXPECT_EQ(nullptr, GetCubeTexture("D:\\Data\\normalize.dds", FROM_FILE));
    TTexture made;
    EXPECT_FALSE(Platform::Succeeded(made.Create(4, 4, 1, Format::A8R8G8B8)));
    // The whole output is compared, so each of the three calls prints exactly one line and nothing
    // else is said.
    EXPECT_EQ("Texture D:\\Data\\hud.png is not loaded: no graphics device is open\n"
              "Texture D:\\Data\\normalize.dds is not loaded: no graphics device is open\n"
              "A texture is not made: no graphics device is open\n",
              output.Text());
    EXPECT_EQ(nullptr, FindCachedTexture("D:\\Data\\hud.png"));
    EXPECT_EQ(nullptr, FindCachedTexture("D:\\Data\\normalize.dds"));
}

} // namespace
