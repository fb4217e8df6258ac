/*
 * Checks that on/off render states set through the kit's interface arrive in the cached device
 * states and read back the same, and that unknown states are refused. Values pass as pointers,
 * which Switch() makes from integers. The alias of StartedEngine gives the tests their suite name
 * and an engine to run on.
 */
#include "Kits/RenderWare/RwRenderState.h"

#include "Kits/RenderWare/RwXboxRenderState.h"
#include "Kits/RenderWare/StartedEngine.h"
#include "Support/KitMessages.h"

namespace {

using namespace Platform;
using KitRenderStates = StartedEngine;

void* Switch(uintptr_t nValue) { return reinterpret_cast<void*>(nValue); }

TEST_F(KitRenderStates, SwitchesReachTheDevicesStatesThroughTheCache)
{
    struct SwitchCase {
        RwRenderState eState;
        uint32_t nDeviceState;
    };
    const SwitchCase aCases[] = {{rwRENDERSTATEZTESTENABLE, RenderState::Z_ENABLE},
                                 {rwRENDERSTATEZWRITEENABLE, RenderState::Z_WRITE_ENABLE},
                                 {rwRENDERSTATEVERTEXALPHAENABLE, RenderState::ALPHA_BLEND_ENABLE}};
    for (const SwitchCase& test : aCases) {
        SCOPED_TRACE(test.eState);
        for (uintptr_t nValue : {uintptr_t{0}, uintptr_t{1}, uintptr_t{7}}) {
            ASSERT_TRUE(RwRenderStateSet(test.eState, Switch(nValue)));
            // Starts at a value that is neither 0 nor 1, so an untouched result cannot pass.
            // Setting 7 must give 1 here and below.
            uint32_t nCached = 0xDEAD;
            RwXboxGetCachedRenderState(test.nDeviceState, &nCached);
            EXPECT_EQ(nValue != 0 ? 1u : 0u, nCached) << "any true value switches on";
            int32_t nRead = -1;
            ASSERT_TRUE(RwRenderStateGet(test.eState, &nRead));
            EXPECT_EQ(nValue != 0 ? 1 : 0, nRead);
        }
    }
}

TEST_F(KitRenderStates, UnknownStatesAreRefused)
{
    TestSupport::KitMessages messages;
    int32_t nRead = -1;
    EXPECT_FALSE(RwRenderStateSet(static_cast<RwRenderState>(9), Switch(2)));
    EXPECT_FALSE(RwRenderStateGet(static_cast<RwRenderState>(99), &nRead));
    // A null destination fails without a message, so three failures leave two messages.
    EXPECT_FALSE(RwRenderStateGet(rwRENDERSTATEZTESTENABLE, nullptr));
    EXPECT_EQ(-1, nRead);
    ASSERT_EQ(2u, messages.Count());
    EXPECT_EQ("RwRenderStateSet: unknown render state 9", messages.Text(0));
    EXPECT_EQ("RwRenderStateGet: unknown render state 99", messages.Text(1));
}

} // namespace
