#pragma once
// What the device drawing tests draw with: vertices, colours, and a fixture whose device starts
// each test on a black back buffer.
#include "Platform/Device/DeviceFixture.h"
#include "Platform/Display/Display.h"
#include "Support/TestDisplay.h"

#include <cstdint>
#include <vector>

namespace DeviceDrawing {

struct ColorVertex {
    float x, y, z;
    uint32_t nColor;
};
constexpr uint32_t COLOR_VERTEX_FORMAT = 0x042; // position, diffuse

struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t nColor;
};
constexpr uint32_t SCREEN_VERTEX_FORMAT = 0x044; // pre-transformed position, diffuse

struct TexturedVertex {
    float x, y, z, rhw;
    uint32_t nColor;
    float u, v;
};
constexpr uint32_t TEXTURED_VERTEX_FORMAT = 0x144; // pre-transformed position, diffuse, one texture set

constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t GREEN = 0xFF00FF00;
constexpr uint32_t BLACK = 0xFF000000;
constexpr TestSupport::Pixel RED_PIXEL{255, 0, 0, 255};
constexpr TestSupport::Pixel GREEN_PIXEL{0, 255, 0, 255};
constexpr TestSupport::Pixel BLACK_PIXEL{0, 0, 0, 255};

class DrawingDevice : public DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        if (m_pDevice != nullptr)
            m_pDevice->Clear(Platform::CLEAR_TARGET | Platform::CLEAR_ZBUFFER | Platform::CLEAR_STENCIL, BLACK, 1.0f, 0);
    }

    // A pixel of the back buffer, read back whole into m_Pixels.
    TestSupport::Pixel At(uint32_t nX, uint32_t nY)
    {
        m_Pixels = Platform::DisplayReadBackBuffer();
        return TestSupport::PixelAt(m_Pixels, Platform::DisplayGetWidth(), nX, nY);
    }

    std::vector<uint8_t> m_Pixels;
};

} // namespace DeviceDrawing
