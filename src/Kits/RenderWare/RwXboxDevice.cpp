/*
 * Owns the one device of the driver and opens and closes it together with the display. Opening
 * checks the configuration, opens the display, then creates the device on it; closing goes the
 * other way round. The generation number moves on with each attempt to create a device, so that
 * holders of device handles can tell whether theirs belong to the current one.
 */
#include "Kits/RenderWare/RwXboxDevice.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwMatrix.h"
#include "Platform/Display/Display.h"

#include <memory>
#include <string>

namespace {

std::unique_ptr<Platform::Device> g_pDevice;
// Raised before a device is created, so the first one has generation 1 and 0 matches none. An
// attempt that fails uses up a number too; what counts is whether two numbers are equal.
uint32_t g_nDeviceGeneration = 0;

// Presents are paced at this rate when the configuration names none.
constexpr uint32_t DEFAULT_REFRESH_RATE = 60;

} // namespace

void RwXboxDeviceConfigGetDefaultValues(RwXboxDeviceConfig* pConfig)
{
    *pConfig = RwXboxDeviceConfig{
        .backBufferWidth = 640,
        .backBufferHeight = 480,
        .backBufferFormat = rwXBOX_FORMAT_A8R8G8B8,
        .backBufferCount = 1,
        .multiSampleType = rwXBOX_MULTISAMPLE_NONE,
        .swapEffect = 1,
        .depthStencilFormat = rwXBOX_FORMAT_D24S8,
        .presentationFlags = 0,
        .refreshRate = DEFAULT_REFRESH_RATE,
        .presentationInterval = 0,
    };
}

Platform::Device* RwXboxGetCurrentD3DDevice() { return g_pDevice.get(); }

Platform::DeviceMatrix _rwXboxDeviceMatrix(const RwMatrix* pMatrix)
{
    // With row vectors the translation stands in the fourth row, and the fourth column is 0, 0, 0,
    // 1.
    if (pMatrix == nullptr)
        return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    const RwV3d& r = pMatrix->right;
    const RwV3d& u = pMatrix->up;
    const RwV3d& a = pMatrix->at;
    const RwV3d& p = pMatrix->pos;
    return {{{r.x, r.y, r.z, 0}, {u.x, u.y, u.z, 0}, {a.x, a.y, a.z, 0}, {p.x, p.y, p.z, 1}}};
}

uint32_t _rwXboxDeviceGeneration() { return g_nDeviceGeneration; }

bool _rwXboxDeviceOpen(const RwXboxDeviceConfig& config)
{
    // Refused before anything is opened, so there is nothing to undo here.
    if (config.backBufferFormat != rwXBOX_FORMAT_A8R8G8B8 || config.depthStencilFormat != rwXBOX_FORMAT_D24S8 ||
        config.multiSampleType != rwXBOX_MULTISAMPLE_NONE) {
        RwDebugSendMessage(rwDEBUGERROR, "RwEngineOpen",
                           "unsupported device: back buffer format 0x%x, depth format 0x%x, multisampling 0x%x",
                           config.backBufferFormat, config.depthStencilFormat, config.multiSampleType);
        return false;
    }
    std::string sError;
    uint32_t nRefreshRate = config.refreshRate != 0 ? config.refreshRate : DEFAULT_REFRESH_RATE;
    if (!Platform::DisplayOpen(config.backBufferWidth, config.backBufferHeight, nRefreshRate, sError)) {
        RwDebugSendMessage(rwDEBUGERROR, "RwEngineOpen", "cannot open the display: %s", sError.c_str());
        return false;
    }
    ++g_nDeviceGeneration;
    g_pDevice = Platform::Device::Create(sError);
    if (g_pDevice == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RwEngineOpen", "cannot create the device: %s", sError.c_str());
        // The display is already open at this point and is closed again, so that a failed opening
        // leaves neither behind.
        Platform::DisplayClose();
        return false;
    }
    return true;
}

void _rwXboxDeviceClose()
{
    // The device goes before the display it was created on.
    g_pDevice.reset();
    Platform::DisplayClose();
}
