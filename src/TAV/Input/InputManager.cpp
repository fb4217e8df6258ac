/*
 * Keeps the owned devices packed at the front of a fixed array, where the first m_nDeviceCount
 * slots are in use. Updates and lookups go through that count, and Shutdown takes it back to 0.
 */
#include "TAV/Input/InputManager.h"

#include "TAV/Core/Assert.h"

void TInputManager::Initialize() { m_nDeviceCount = 0; }

void TInputManager::Shutdown()
{
    while (m_nDeviceCount > 0) {
        // A reference to the slot, so that the deleted device's pointer is cleared in the array
        // itself.
        TInputDevice*& pDevice = m_Devices[--m_nDeviceCount];
        pDevice->Close();
        delete pDevice;
        pDevice = nullptr;
    }
}

void TInputManager::Update(float)
{
    for (uint32_t i = 0; i < m_nDeviceCount; ++i)
        m_Devices[i]->Update();
}

void TInputManager::AddDevice(TInputDevice* pDevice)
{
    // The manager owns the device even when it has no room for it.
    if (!TAV_ASSERT(m_nDeviceCount < INPUT_NUM_DEVICES)) {
        delete pDevice;
        return;
    }
    m_Devices[m_nDeviceCount] = pDevice;
    // The controls are built once, here, before the count makes the device visible to updates and
    // lookups.
    pDevice->BuildControls();
    ++m_nDeviceCount;
}

TInputDevice* TInputManager::FindDevice(int nPort)
{
    for (uint32_t i = 0; i < m_nDeviceCount; ++i)
        if (m_Devices[i]->GetPort() == nPort)
            return m_Devices[i];
    return nullptr;
}

TInputDevice* TInputManager::GetDevice(uint32_t nIndex)
{
    return nIndex < m_nDeviceCount ? m_Devices[nIndex] : nullptr;
}
