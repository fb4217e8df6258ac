#pragma once
// Follows the console's pads and memory units as they are plugged in and pulled out: an open pad
// handle per port, a mounted drive letter per memory-unit slot. One per program, initialised by
// the first input manager and never again; it closes nothing at exit.
#include "Platform/Pads/Pads.h"

#include <cstdint>

class TXboxDeviceTracker {
public:
    static constexpr int NUM_PORTS = 4;

    static void Initialize();
    // Applies the insertions and removals since the last update.
    static void Update();
    // Pads: bit n is port n. Memory units: bit port + 16 x slot. Removals go first.
    static void ApplyChanges(Platform::PeripheralType eType, uint32_t nInsertions, uint32_t nRemovals);
    static bool IsConnected(int nPort);
    static uint32_t GetHandle(int nPort);
};
