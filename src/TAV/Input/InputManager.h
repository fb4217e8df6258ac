#pragma once
// The input manager: the input devices by index, updated once per frame. A device's index is the
// device index that input channels bind. Not a reflected class: its creator owns it, and runs
// Shutdown before deleting it (the destructor does not release the devices).
#include "TAV/Input/InputDevice.h"
#include "TAV/Input/InputIds.h"

class TInputManager {
public:
    virtual ~TInputManager() = default;
    virtual void Initialize();
    // Closes and deletes the devices, the last first.
    virtual void Shutdown();
    // Updates every device in index order; fElapsed in seconds.
    virtual void Update(float fElapsed);

    // The manager owns the device from now on; it gets the next index.
    void AddDevice(TInputDevice* pDevice);
    // The first device on that port, NULL when none.
    TInputDevice* FindDevice(int nPort);
    // The device at that index, NULL when the index holds none.
    TInputDevice* GetDevice(uint32_t nIndex);

protected:
    TInputDevice* m_Devices[INPUT_NUM_DEVICES] = {};
    uint32_t m_nDeviceCount = 0;
};
