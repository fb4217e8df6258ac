#pragma once
// The graphics layer open headless on the demo drive, for the benchmarks that play the demo level.
#include "Game/Graphics/Graphics.h"
#include "Platform/Display/Display.h"
#include "Platform/Files/Drive.h"
#include "TAV/Core/PathResolver.h"

class DemoDrive {
public:
    DemoDrive()
    {
        Platform::SetDisplaySettings({.bHeadless = true, .bPaceFrames = false});
        Platform::SetDriveFolder(DEMO_DRIVE_FOLDER);
        SetPathResolver(&m_Resolver);
        GraphicsOpen();
    }
    ~DemoDrive()
    {
        GraphicsClose();
        SetPathResolver(nullptr);
    }
    DemoDrive(const DemoDrive&) = delete;
    DemoDrive& operator=(const DemoDrive&) = delete;

private:
    TPathResolver m_Resolver;
};
