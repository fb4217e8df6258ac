#pragma once
// EFlowState: how the flow marker moves through its active section. In a directed section it
// first seeks the section's spline (flying straight on while the camera blends over from the
// section it left), then tracks the spline through its directed turtle; in a free section it
// flies along its own flow frame, steered by the section's splines. Packages write the states by
// the names of their enumerators.
#include "TAV/Design/EnumTable.h"

#include <cstdint>

enum EFlowState : int32_t {
    FLOW_STATE_INVALID = -1,         // no section entered yet
    FLOW_STATE_DIRECTED_SEEKING = 0, // flying towards a directed section's spline, blending
    FLOW_STATE_DIRECTED_TRACKING = 1, // following the directed turtle along the spline
    FLOW_STATE_FREE = 2,              // flying along the marker's own flow frame
    NUM_FLOWSTATES = 3,               // the count of the name table; never a state
};

// The names of the states, "FLOW_STATE_INVALID" to "NUM_FLOWSTATES".
extern const TEnumTable g_FlowStateTable;
