// Texture bindings of the console driver: device textures made from kit textures, filter and
// addressing as stage states, and the alpha switch.
#include "Kits/RenderWare/RwXboxTextureState.h"

#include "Kits/RenderWare/RwTexture.h"
#include "Kits/RenderWare/RwXboxRenderState.h"
#include "Kits/RenderWare/StartedEngine.h"

#include <gtest/gtest.h>

namespace {

namespace Stage = Platform::TextureStageState;

// Adds small textures with known texels to the started engine. Binding goes through the kit, while
// the checks read the device, so a test sees what a binding really changed there.
class TextureBinding : public StartedEngine {
protected:
    // A 2 x 1 texture: opaque red, then green of the given alpha.
    static RwTexture* CreateTexture(uint8_t nAlpha, uint32_t nFilterAddressing)
    {
        RwImage* pImage = RwImageCreate(2, 1, 32);
        // Bytes in the order red, green, blue, alpha, 4 for each of the 2 texels. With alpha 255
        // the device holds them as the words 0xFFFF0000 and 0xFF00FF00.
        const uint8_t aPixels[8] = {255, 0, 0, 255, 0, 255, 0, nAlpha};
        pImage->pixels.assign(aPixels, aPixels + 8);
        RwTexture* pTexture = RwTextureCreate(pImage);
        pTexture->filterAddressing = nFilterAddressing;
        return pTexture;
    }

    // Reads stage 1 only, so a texture has to be bound to that stage for its states to show here.
    uint32_t StageState(uint32_t nState)
    {
        uint32_t nValue = 0;
        m_pDevice->GetTextureStageState(1, nState, nValue);
        return nValue;
    }
};

TEST_F(TextureBinding, DeviceTextureIsMadeOnceFromTheImageAndDiesWithTheTexture)
{
    // The device may hold textures already, so the counts below are compared with this one and not
    // with 0.
    const size_t nBefore = m_pDevice->Textures().Count();
    RwTexture* pTexture = CreateTexture(255, 0);
    // A second reference: the first destroy below only gives one back, and the device texture must
    // live until the second.
    RwTextureAddRef(pTexture);
    RwXboxRenderStateSetTexture(pTexture, 0);
    const uint32_t hTexture = pTexture->deviceTexture;
    ASSERT_NE(0u, hTexture);
    uint32_t hBound = 0;
    m_pDevice->GetTexture(0, hBound);
    EXPECT_EQ(hTexture, hBound);
    const Platform::Texture* pDeviceTexture = m_pDevice->Textures().Find(hTexture);
    ASSERT_NE(nullptr, pDeviceTexture);
    EXPECT_EQ(std::vector<uint32_t>({0xFFFF0000, 0xFF00FF00}), pDeviceTexture->pixels);
    // Binding to another stage must reuse the handle, so the device's count grows by one in all
    // and not by one for each stage.
    RwXboxRenderStateSetTexture(pTexture, 2);
    EXPECT_EQ(hTexture, pTexture->deviceTexture) << "made once";
    EXPECT_EQ(nBefore + 1, m_pDevice->Textures().Count());

    RwXboxRenderStateSetTexture(nullptr, 0);
    m_pDevice->GetTexture(0, hBound);
    EXPECT_EQ(0u, hBound);
    RwTextureDestroy(pTexture);
    EXPECT_EQ(nBefore + 1, m_pDevice->Textures().Count()) << "a reference is left";
    RwTextureDestroy(pTexture);
    EXPECT_EQ(nBefore, m_pDevice->Textures().Count());
}

TEST_F(TextureBinding, FilterAndAddressingBecomeStageStates)
{
    // The low byte is the filter, the next four bits the U addressing and the four above them V.
    // 0x3102 is thus filter 2 (linear, no mip levels), U 1 (wrap) and V 3 (clamp). In 0x0000
    // nothing is set, which falls back to point filtering and wrapping.
    const struct {
        uint32_t nFilterAddressing;
        uint32_t nMinMag, nMip, nAddressU, nAddressV;
    } cases[] = {
        {0x0000, Platform::TEXF_POINT, Platform::TEXF_NONE, Platform::TADDRESS_WRAP, Platform::TADDRESS_WRAP},
        {0x3102, Platform::TEXF_LINEAR, Platform::TEXF_NONE, Platform::TADDRESS_WRAP, Platform::TADDRESS_CLAMP},
        {0x2203, Platform::TEXF_POINT, Platform::TEXF_POINT, Platform::TADDRESS_MIRROR, Platform::TADDRESS_MIRROR},
        {0x4306, Platform::TEXF_LINEAR, Platform::TEXF_LINEAR, Platform::TADDRESS_CLAMP, Platform::TADDRESS_BORDER},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.nFilterAddressing);
        RwTexture* pTexture = CreateTexture(255, test.nFilterAddressing);
        RwXboxRenderStateSetTexture(pTexture, 1);
        EXPECT_EQ(test.nMinMag, StageState(Stage::MIN_FILTER));
        EXPECT_EQ(test.nMinMag, StageState(Stage::MAG_FILTER));
        EXPECT_EQ(test.nMip, StageState(Stage::MIP_FILTER));
        EXPECT_EQ(test.nAddressU, StageState(Stage::ADDRESS_U));
        EXPECT_EQ(test.nAddressV, StageState(Stage::ADDRESS_V));
        // Empties the stage before the texture goes, so the next case does not start with a
        // destroyed one bound.
        RwXboxRenderStateSetTexture(nullptr, 1);
        RwTextureDestroy(pTexture);
    }
}

TEST_F(TextureBinding, TransparentTexelsSwitchBlendingOnForStageZeroOnly)
{
    const struct {
        uint8_t nAlpha;
        // The same half transparent texture is tried on stage 1 and on stage 0, and only stage 0
        // may switch blending on; the opaque one leaves it off even there.
        uint32_t nStage;
        uint32_t nBlend;
    } cases[] = {{255, 0, 0}, {128, 1, 0}, {128, 0, 1}};
    for (const auto& test : cases) {
        // Blending starts switched off in each case, so a 1 read afterwards can only come from the
        // binding.
        RwXboxSetCachedRenderState(Platform::RenderState::ALPHA_BLEND_ENABLE, 0);
        RwTexture* pTexture = CreateTexture(test.nAlpha, 0);
        RwXboxRenderStateSetTexture(pTexture, test.nStage);
        // 9 is neither of the expected values, so a getter that writes nothing fails the check.
        // The cached state is read, which needs no flush.
        uint32_t nBlend = 9;
        RwXboxGetCachedRenderState(Platform::RenderState::ALPHA_BLEND_ENABLE, &nBlend);
        // Without the cast to int the alpha, a uint8_t, would be printed as a character.
        EXPECT_EQ(test.nBlend, nBlend) << "alpha " << int{test.nAlpha} << " on stage " << test.nStage;
        RwXboxRenderStateSetTexture(nullptr, test.nStage);
        RwTextureDestroy(pTexture);
    }
}

} // namespace
