// A package may chain application states as deep as it likes, each starting the next on entry:
// the start, the frame calls, the reset, rendering and messages reach the deepest active state
// along the chain's links, and run on a small stack that a call per state would overflow.
#include "Game/Engine/General/AppState.h"

#include "Support/AssertionCapture.h"
#include "Support/SmallStack.h"
#include "TAV/ActivityFramework/Message.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TestStates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Far deeper than a call per state leaves room for on a small stack, however small the call.
constexpr int STATE_CHAIN = 50000;

class AppStateDepthTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        TTestState::s_aLog.clear();
        // From the last, each state starting the one after it on entry; the last reports done
        // at its second update.
        TAppState* pNext = nullptr;
        for (int i = STATE_CHAIN - 1; i >= 0; --i) {
            TTestState* pState = Create<TTestState>();
            pState->m_sName = i + 1 == STATE_CHAIN ? "last" : i + 2 == STATE_CHAIN ? "above" : "s";
            pState->m_nDoneAtUpdate = i + 1 == STATE_CHAIN ? 2 : 0;
            pState->m_pSubStateOnEntry = pNext;
            pNext = pState;
            m_aChain.push_back(pState);
        }
        std::reverse(m_aChain.begin(), m_aChain.end());
    }

    // What the calls logged, run on a small stack.
    std::string LogOnSmallStack(const std::function<void()>& fnCalls)
    {
        TTestState::s_aLog.clear();
        TestSupport::OnSmallStack(fnCalls);
        return JoinedLog();
    }

    std::vector<TTestState*> m_aChain;
};

TEST_F(AppStateDepthTest, AChainAsDeepAsAPackageMakesItStartsRunsAndEnds)
{
    TTestState* pTop = m_aChain.front();
    TTestState* pLast = m_aChain.back();
    TTestState* pAbove = m_aChain[STATE_CHAIN - 2];

    // Each state is entered in turn, from the top, within the one start.
    std::string sEntries;
    for (int i = 0; i + 2 < STATE_CHAIN; ++i)
        sEntries += "s:entry ";
    EXPECT_EQ(sEntries + "above:entry last:entry", LogOnSmallStack([&] { pTop->Start(); }));
    for (size_t i = 0; i + 1 < m_aChain.size(); ++i)
        ASSERT_EQ(m_aChain[i + 1], m_aChain[i]->GetSubState());
    EXPECT_FALSE(pLast->GetIsDone());

    EXPECT_EQ("last:begin last:update last:end last:render", LogOnSmallStack([&] { RunFrame(pTop); }));
    EXPECT_EQ("last:reset last:ping", LogOnSmallStack([&] {
                  pTop->Reset();
                  EXPECT_TRUE(pTop->HandleMessage(TMessage(MSG_TestPing, nullptr, pTop->GetReceiverInterface())));
              }));

    // The last state ends in its update; the state above it lets go of it in the same update and
    // is the deepest from then on.
    EXPECT_EQ("last:begin last:update above:end above:render", LogOnSmallStack([&] { RunFrame(pTop); }));
    EXPECT_EQ(nullptr, pAbove->GetSubState());
    EXPECT_EQ(pAbove, pTop->GetDeepestActive());
    EXPECT_FALSE(pAbove->GetIsDone());
    EXPECT_EQ("above:begin above:update above:end above:render", LogOnSmallStack([&] { RunFrame(pTop); }));
}

TEST_F(AppStateDepthTest, AStateCannotRunInsideTheDeepChainItHeads)
{
    TTestState* pTop = m_aChain.front();
    LogOnSmallStack([&] { pTop->Start(); });
    TestSupport::ExpectAssertions expected;
    TestSupport::OnSmallStack([&] { m_aChain.back()->SetSubState(pTop); });
    EXPECT_EQ(1u, expected.Count());
    EXPECT_EQ(nullptr, m_aChain.back()->GetSubState());
    EXPECT_EQ("last:begin last:update last:end last:render", LogOnSmallStack([&] { RunFrame(pTop); }));
}

} // namespace
