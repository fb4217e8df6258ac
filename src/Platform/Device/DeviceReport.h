#pragma once
// How the device turns a call down: it says why on the debugger output and answers the result.
#include <cstdint>

namespace Platform {

uint32_t DeviceRefuse(uint32_t nResult, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));

} // namespace Platform
