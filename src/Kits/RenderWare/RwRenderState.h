#pragma once
// The kit's render states by its own numbers, over the console driver's render-state cache. The
// value travels in the pointer word: the switches take FALSE (0) or TRUE (1). The kit knows the
// states below; any other is refused with the kit's reason.
#include <cstdint>

enum RwRenderState {
    rwRENDERSTATEZTESTENABLE = 6,
    rwRENDERSTATEZWRITEENABLE = 8,
};

bool RwRenderStateSet(RwRenderState eState, void* pValue);
// Writes the state's value where pValue points: an int32_t for the switches.
bool RwRenderStateGet(RwRenderState eState, void* pValue);
