#pragma once
// The kit's console driver: the device configuration that RwEngineOpen receives as its display
// identifier, and the device that the driver opens with it.
#include "Platform/Device/Device.h"

#include <cstdint>

// Ten words, in the console driver's order.
struct RwXboxDeviceConfig {
    uint32_t backBufferWidth;
    uint32_t backBufferHeight;
    uint32_t backBufferFormat;  // 6: A8R8G8B8, the only format this driver has
    uint32_t backBufferCount;
    uint32_t multiSampleType;   // 0x11: none, the only type this driver has
    uint32_t swapEffect;
    uint32_t depthStencilFormat; // 0x2A: D24S8, the only format this driver has
    uint32_t presentationFlags;
    uint32_t refreshRate;        // frames per second that presents are paced at
    uint32_t presentationInterval;
};
static_assert(sizeof(RwXboxDeviceConfig) == 40);

constexpr uint32_t rwXBOX_FORMAT_A8R8G8B8 = 6;
constexpr uint32_t rwXBOX_MULTISAMPLE_NONE = 0x11;
constexpr uint32_t rwXBOX_FORMAT_D24S8 = 0x2A;

void RwXboxDeviceConfigGetDefaultValues(RwXboxDeviceConfig* pConfig);

// The device between RwEngineOpen and RwEngineClose, NULL otherwise.
Platform::Device* RwXboxGetCurrentD3DDevice();

struct RwMatrix;
// The device's form of a kit matrix (both are for row vectors); NULL gives the identity.
Platform::DeviceMatrix _rwXboxDeviceMatrix(const RwMatrix* pMatrix);

// Counts the devices opened: objects that hold device resources release them only into the
// device they were made on.
uint32_t _rwXboxDeviceGeneration();

// The engine's part: opens the display and the device, or says why not and answers false.
bool _rwXboxDeviceOpen(const RwXboxDeviceConfig& config);
void _rwXboxDeviceClose();
