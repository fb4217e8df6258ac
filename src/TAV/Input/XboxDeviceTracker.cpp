/*
 * Follows which pads and memory units are plugged in, and opens or closes them to match.
 * Initialize applies what is already present, Update applies later changes, and both go through
 * ApplyChanges, which picks the handler for the type. The results live in one shared state, from
 * which the pad devices read their handles by port.
 */
#include "TAV/Input/XboxDeviceTracker.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/DebugPrint.h"

#include <string>

namespace {

constexpr int NUM_PORTS = TXboxDeviceTracker::NUM_PORTS;
constexpr int NUM_SLOTS = 2;

constexpr Platform::PeripheralType TRACKED_TYPES[] = {Platform::PeripheralType::GAMEPAD,
                                                      Platform::PeripheralType::MEMORY_UNIT};

// In both arrays 0 means that nothing is open or mounted at that place.
struct TTrackerState {
    bool bInitialized = false;
    char aDriveLetters[NUM_PORTS][NUM_SLOTS] = {};
    uint32_t aPadHandles[NUM_PORTS] = {};
};

TTrackerState s_Tracker;

void ApplyPadChanges(uint32_t nInsertions, uint32_t nRemovals)
{
    for (int nPort = 0; nPort < NUM_PORTS; ++nPort) {
        uint32_t nBit = 1u << nPort;
        uint32_t& hPad = s_Tracker.aPadHandles[nPort];
        // Removals go before insertions: a pad pulled and plugged back between two updates sets
        // both bits, so its old handle is closed and a new one opened.
        if ((nRemovals & nBit) && hPad != 0) {
            Platform::PadClose(hPad);
            hPad = 0;
        }
        if (nInsertions & nBit) {
            // A handle left open would never be closed again.
            if (hPad != 0)
                Platform::PadClose(hPad);
            hPad = Platform::PadOpen(static_cast<uint32_t>(nPort));
        }
    }
}

void ApplyMemoryUnitChanges(uint32_t nInsertions, uint32_t nRemovals)
{
    for (int nPort = 0; nPort < NUM_PORTS; ++nPort) {
        for (int nSlot = 0; nSlot < NUM_SLOTS; ++nSlot) {
            // Slot 0 uses the bits from 0 and slot 1 those from 16, so port 2 is bit 2 in slot 0
            // and bit 18 in slot 1.
            uint32_t nBit = 1u << (nPort + 16 * nSlot);
            char& cDrive = s_Tracker.aDriveLetters[nPort][nSlot];
            // Only a unit that was mounted is unmounted; clearing the letter keeps a second
            // removal from unmounting it again.
            if ((nRemovals & nBit) && cDrive != 0) {
                Platform::UnmountMemoryUnit(static_cast<uint32_t>(nPort), static_cast<uint32_t>(nSlot));
                cDrive = 0;
            }
            if (nInsertions & nBit)
                cDrive = Platform::MountMemoryUnit(static_cast<uint32_t>(nPort), static_cast<uint32_t>(nSlot));
        }
    }
}

} // namespace

void TXboxDeviceTracker::Initialize()
{
    // A second call returns here, so that devices already open are not opened again.
    if (s_Tracker.bInitialized)
        return;
    std::string sError;
    // A failed start is only logged; the steps below still run.
    if (!Platform::PeripheralsStart(sError))
        DebugPrint("Input: %s\n", sError.c_str());
    // Whatever is plugged in at the start is passed as insertions, with no removals, and so takes
    // the same path as later changes.
    for (Platform::PeripheralType eType : TRACKED_TYPES)
        ApplyChanges(eType, Platform::GetPeripherals(eType), 0);
    s_Tracker.bInitialized = true;
}

void TXboxDeviceTracker::Update()
{
    for (Platform::PeripheralType eType : TRACKED_TYPES) {
        uint32_t nInsertions = 0;
        uint32_t nRemovals = 0;
        if (Platform::GetPeripheralChanges(eType, nInsertions, nRemovals))
            ApplyChanges(eType, nInsertions, nRemovals);
    }
}

void TXboxDeviceTracker::ApplyChanges(Platform::PeripheralType eType, uint32_t nInsertions, uint32_t nRemovals)
{
    if (eType == Platform::PeripheralType::GAMEPAD)
        ApplyPadChanges(nInsertions, nRemovals);
    else if (eType == Platform::PeripheralType::MEMORY_UNIT)
        ApplyMemoryUnitChanges(nInsertions, nRemovals);
}

bool TXboxDeviceTracker::IsConnected(int nPort)
{
    if (!TAV_ASSERT((nPort >= 0) && (nPort < NUM_PORTS)))
        return false;
    // A handle of 0 from PadOpen therefore also reads as not connected.
    return s_Tracker.aPadHandles[nPort] != 0;
}

uint32_t TXboxDeviceTracker::GetHandle(int nPort)
{
    if (!TAV_ASSERT((nPort >= 0) && (nPort < NUM_PORTS)))
        return 0;
    // The handle can change when a pad is plugged in again, so callers fetch it at each use.
    return s_Tracker.aPadHandles[nPort];
}
