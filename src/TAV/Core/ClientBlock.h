#pragma once
// The debug-heap block type of the framework's own memory (instances and array elements), so that
// leak reports tell it from the rest.
#include <cstdint>

constexpr uint32_t TAV_CLIENT_BLOCK_TYPE = 0x1000004;
