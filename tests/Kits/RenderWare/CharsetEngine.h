#pragma once
// A fixture for printing with character sets: the engine started once for the whole suite on a
// headless 720 x 480 device, the character set module open, and the back buffer cleared to a
// known colour before each test.
#include "Kits/RenderWare/RtCharset.h"
#include "Kits/RenderWare/RwEngine.h"
#include "Kits/RenderWare/RwXboxDevice.h"
#include "Platform/Display/Display.h"
#include "Support/TestDisplay.h"

#include <gtest/gtest.h>

#include <vector>

class CharsetEngine : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Platform::SetDisplaySettings({.bHeadless = true, .bPaceFrames = false});
        RwXboxDeviceConfig config;
        RwXboxDeviceConfigGetDefaultValues(&config);
        config.backBufferWidth = 720;
        RwEngineOpenParams params{&config};
        s_bStarted = RwEngineInit(nullptr, 0, 0) && RwEngineOpen(&params) && RwEngineStart();
    }

    static void TearDownTestSuite()
    {
        RwEngineStop();
        RwEngineClose();
        RwEngineTerm();
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_bStarted);
        m_pDevice = RwXboxGetCurrentD3DDevice();
        m_pDevice->Clear(Platform::CLEAR_TARGET, CLEAR_COLOR, 1.0f, 0);
        RtCharsetOpen();
    }

    void TearDown() override { RtCharsetClose(); }

    TestSupport::Pixel At(uint32_t nX, uint32_t nY)
    {
        if (m_Pixels.empty())
            m_Pixels = Platform::DisplayReadBackBuffer();
        return TestSupport::PixelAt(m_Pixels, 720, nX, nY);
    }

    // Reads the back buffer again at the next At.
    void Redraw() { m_Pixels.clear(); }

    static constexpr uint32_t CLEAR_COLOR = 0xFF0000C8; // blue 200
    static constexpr TestSupport::Pixel CLEAR_PIXEL{0, 0, 200, 255};

    Platform::Device* m_pDevice = nullptr;
    std::vector<uint8_t> m_Pixels;

private:
    static inline bool s_bStarted = false;
};
