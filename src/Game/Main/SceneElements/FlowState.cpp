/*
 * Pairs each flow state with its enumerator's name for lookup through one table.
 */
#include "Game/Main/SceneElements/FlowState.h"

namespace {

const TEnumEntry s_aFlowStateEntries[] = {
    {"FLOW_STATE_INVALID", FLOW_STATE_INVALID},
    {"FLOW_STATE_DIRECTED_SEEKING", FLOW_STATE_DIRECTED_SEEKING},
    {"FLOW_STATE_DIRECTED_TRACKING", FLOW_STATE_DIRECTED_TRACKING},
    {"FLOW_STATE_FREE", FLOW_STATE_FREE},
    {"NUM_FLOWSTATES", NUM_FLOWSTATES},
    {nullptr, 0},
};

} // namespace

// The 5 leaves out the closing null entry. An entry's index is its value plus one, because the
// first state is -1.
const TEnumTable g_FlowStateTable = {"EFlowState", 5, s_aFlowStateEntries};
