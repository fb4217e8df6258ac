/*
 * Sets up a pad device for each port, plugged or not, so that device indices match ports. Update
 * refreshes the tracker first, so that the devices poll with current handles.
 */
#include "TAV/Input/InputManagerXbox.h"

#include "TAV/Input/DeviceXboxController.h"
#include "TAV/Input/XboxDeviceTracker.h"

void TInputManagerXbox::Initialize()
{
    TInputManager::Initialize();
    TXboxDeviceTracker::Initialize();
    for (int nPort = 0; nPort < TXboxDeviceTracker::NUM_PORTS; ++nPort) {
        auto* pPad = new TDeviceXboxController();
        pPad->Open(nPort);
        AddDevice(pPad);
    }
}

void TInputManagerXbox::Update(float fElapsed)
{
    TXboxDeviceTracker::Update();
    TInputManager::Update(fElapsed);
}
