/*
 * Checks the cache that stands between the kit's render states and the device. Setting a state
 * changes only the cached value; a flush then sends the changed ones to the device. The tests
 * compare both sides, the cache through the kit's getter and the device directly, and so see what
 * was sent, held back or refused. A flush is needed before the device can be expected to follow.
 */
#include "Kits/RenderWare/RwXboxRenderState.h"

#include "Kits/RenderWare/StartedEngine.h"
#include "Support/KitMessages.h"

namespace {

using namespace Platform;
using RenderStateCache = StartedEngine;

// Starts from 0xDEAD, so a getter that writes nothing is told apart from one that answers 0.
uint32_t Cached(uint32_t nState)
{
    uint32_t nValue = 0xDEAD;
    RwXboxGetCachedRenderState(nState, &nValue);
    return nValue;
}

// Asks the device itself, past the cache, so it shows only what has really been sent.
uint32_t OnDevice(Device* pDevice, uint32_t nState)
{
    uint32_t nValue = 0xDEAD;
    pDevice->GetRenderState(nState, nValue);
    return nValue;
}

TEST_F(RenderStateCache, StartsFromTheDeviceAndReachesItOnlyWhenFlushed)
{
    EXPECT_EQ(FILL_SOLID, Cached(RenderState::FILL_MODE));
    EXPECT_EQ(CULL_CCW, Cached(RenderState::CULL_MODE));

    RwXboxSetCachedRenderState(RenderState::FILL_MODE, FILL_WIREFRAME);
    RwXboxSetCachedRenderState(RenderState::CULL_MODE, CULL_CW);
    EXPECT_EQ(FILL_WIREFRAME, Cached(RenderState::FILL_MODE)) << "reads the cached value";
    EXPECT_EQ(CULL_CW, Cached(RenderState::CULL_MODE));
    EXPECT_EQ(FILL_SOLID, OnDevice(m_pDevice, RenderState::FILL_MODE)) << "not yet flushed";

    _rwXbFlushCacheBuffer();
    EXPECT_EQ(FILL_WIREFRAME, OnDevice(m_pDevice, RenderState::FILL_MODE));
    EXPECT_EQ(CULL_CW, OnDevice(m_pDevice, RenderState::CULL_MODE));
}

TEST_F(RenderStateCache, PassesOnOnlyValuesThatChanged)
{
    // A state set behind the cache's back shows whether the cache sends it again.
    RwXboxSetCachedRenderState(RenderState::Z_FUNC, 0x202);
    _rwXbFlushCacheBuffer();
    // The cache still takes 0x202 as the device's value. Setting 0x202 again is therefore no
    // change, and the device keeps 0x207.
    m_pDevice->SetRenderState(RenderState::Z_FUNC, 0x207);
    RwXboxSetCachedRenderState(RenderState::Z_FUNC, 0x202);
    _rwXbFlushCacheBuffer();
    EXPECT_EQ(0x207u, OnDevice(m_pDevice, RenderState::Z_FUNC)) << "unchanged values are not sent";

    // The detour over 0x203 marks the state as changed. The flush then sends the final 0x202,
    // although that equals the value sent last, and the device goes from 0x207 to 0x202.
    RwXboxSetCachedRenderState(RenderState::Z_FUNC, 0x203);
    RwXboxSetCachedRenderState(RenderState::Z_FUNC, 0x202);
    _rwXbFlushCacheBuffer();
    EXPECT_EQ(0x202u, OnDevice(m_pDevice, RenderState::Z_FUNC)) << "the last value set is sent";
}

TEST_F(RenderStateCache, ValuesTheDeviceRefusesAreReportedAndNotKept)
{
    TestSupport::KitMessages messages;
    // A bad value is accepted here without a message; the device refuses it only at the flush,
    // which is where the one message comes from.
    RwXboxSetCachedRenderState(RenderState::CULL_MODE, 2);
    RwXboxSetCachedRenderState(21, 7);
    _rwXbFlushCacheBuffer();
    ASSERT_EQ(1u, messages.Count());
    EXPECT_EQ(rwDEBUGERROR, messages.Type(0));
    EXPECT_EQ("_rwXbFlushCacheBuffer: the device refused render state 147 = 0x2", messages.Text(0));
    // After the refusal the cache goes back to the value the device still has, so the two agree
    // again.
    EXPECT_EQ(CULL_CCW, Cached(RenderState::CULL_MODE));
    EXPECT_EQ(7u, OnDevice(m_pDevice, 21)) << "the other states still arrive";

    // COUNT is 256, one past the last valid state. The set and the get report one message each,
    // which with the refusal above makes three, and the getter answers 0.
    RwXboxSetCachedRenderState(RenderState::COUNT, 1);
    EXPECT_EQ(0u, Cached(RenderState::COUNT));
    EXPECT_EQ(3u, messages.Count());
    EXPECT_EQ("RwXboxSetCachedRenderState: unknown render state 256", messages.Text(1));
}

// Uses no fixture, so there is no device behind the cache. The three calls leave two messages, the
// first of them from the set, and the getter writes 0 over its caller's 0xDEAD.
TEST(RenderStateCacheClosed, RefusesWhileTheEngineIsNotStarted)
{
    TestSupport::KitMessages messages;
    RwXboxSetCachedRenderState(RenderState::FILL_MODE, FILL_WIREFRAME);
    EXPECT_EQ(0u, Cached(RenderState::FILL_MODE));
    _rwXbFlushCacheBuffer();
    EXPECT_EQ(2u, messages.Count());
    EXPECT_EQ("RwXboxSetCachedRenderState: the engine is not started", messages.Text(0));
}

} // namespace
