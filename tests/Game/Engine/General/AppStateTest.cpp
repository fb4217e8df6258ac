/*
 * Checks chains of application states, in which a state can run a sub-state and the deepest active
 * one does the work. MakeState is called for the leaf first, since a parent is given its sub-state
 * when it is made; Start on the top state then enters them downwards. Frames, resets and messages
 * go in at the top, and the shared static log shows which state handled them. Further tests follow
 * a sub-state that finishes, is cleared or is refused, and a state that is started again.
 */
#include "Game/Engine/General/AppState.h"

#include "Support/AssertionCapture.h"
#include "TAV/ActivityFramework/Message.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Design/FactoryNode.h"
#include "TestStates.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::ExpectAssertions;

class AppStateTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        // The log is static, so the previous test's entries would still be in it.
        TTestState::s_aLog.clear();
    }

    // With nDoneAtUpdate at 0 a state runs on without ending by itself; with 2 it reports done at
    // its second update.
    TTestState* MakeState(const char* pName, int nDoneAtUpdate = 0, TAppState* pSubStateOnEntry = nullptr)
    {
        TTestState* pState = Create<TTestState>();
        pState->m_sName = pName;
        pState->m_nDoneAtUpdate = nDoneAtUpdate;
        pState->m_pSubStateOnEntry = pSubStateOnEntry;
        return pState;
    }
};

TEST_F(AppStateTest, ANewStateIsDoneAndTheBaseClassCannotBeCreated)
{
    // A state counts as done until Start is called, so one that was only made is not taken for a
    // running one.
    EXPECT_TRUE(MakeState("new")->GetIsDone());
    EXPECT_EQ(FACTORY_MODE_ABSTRACT, TAppState::GetFactory()->GetMode());
    EXPECT_EQ(FACTORY_PRIORITY_APPLICATION, TAppState::GetFactory()->GetPriority());
}

TEST_F(AppStateTest, StartRunsTheFirstEntriesAndStartsTheSubStateWithinTheCall)
{
    TTestState* pLeaf = MakeState("leaf");
    TTestState* pTop = MakeState("top", 0, pLeaf);
    pTop->Start();
    EXPECT_EQ("top:entry leaf:entry", JoinedLog());
    EXPECT_FALSE(pTop->GetIsDone());
    EXPECT_FALSE(pLeaf->GetIsDone());
    EXPECT_EQ(pLeaf, pTop->GetSubState());
    ASSERT_NE(nullptr, pTop->GetStateMachine());
    EXPECT_EQ(ID_TESTSTATE_Running, pTop->GetStateMachine()->GetStateMachineInfo().nCurrentState);
    EXPECT_TRUE(pTop->IsSubActivity(pTop->GetStateMachine()));
    EXPECT_FALSE(pTop->IsSubActivity(pLeaf)) << "a sub-state is no sub-activity";
}

TEST_F(AppStateTest, OnlyTheDeepestOfThreeStatesDoesTheFramesWork)
{
    TTestState* pLeaf = MakeState("leaf");
    TTestState* pMiddle = MakeState("middle", 0, pLeaf);
    TTestState* pTop = MakeState("top", 0, pMiddle);
    pTop->Start();
    EXPECT_EQ("leaf:begin leaf:update leaf:end leaf:render", FrameLog(pTop));
    EXPECT_EQ("leaf:begin leaf:update leaf:end leaf:render", FrameLog(pTop));
    // FrameLog returns the entries of its own frame, but Reset is called directly here, so the log
    // has to be emptied by hand.
    TTestState::s_aLog.clear();
    pTop->Reset();
    EXPECT_EQ("leaf:reset", JoinedLog());
}

TEST_F(AppStateTest, AFinishedSubStateIsDroppedInItsLastUpdateAndTheParentRunsInTheNext)
{
    // With 2 the first frame is an ordinary one, so the second shows just the difference that
    // finishing makes.
    TTestState* pLeaf = MakeState("leaf", 2);
    TTestState* pMiddle = MakeState("middle", 0, pLeaf);
    TTestState* pTop = MakeState("top", 0, pMiddle);
    pTop->Start();
    EXPECT_EQ("leaf:begin leaf:update leaf:end leaf:render", FrameLog(pTop));
    // The leaf reports done in its update: the middle drops it at once, so the end of the frame
    // and the rendering reach the middle, whose machine has not run in this frame.
    EXPECT_EQ("leaf:begin leaf:update middle:end middle:render", FrameLog(pTop));
    EXPECT_EQ(nullptr, pMiddle->GetSubState());
    EXPECT_EQ("middle:begin middle:update middle:end middle:render", FrameLog(pTop));
    EXPECT_EQ(pMiddle, pTop->GetSubState());
}

TEST_F(AppStateTest, TheDeepestStateAloneAnswersAMessage)
{
    TTestState* pLeaf = MakeState("leaf");
    TTestState* pTop = MakeState("top", 0, pLeaf);
    pTop->Start();
    TTestState::s_aLog.clear();
    EXPECT_TRUE(DeliverMessage(MSG_TestPing, nullptr, pTop->GetReceiverInterface()));
    EXPECT_EQ("leaf:ping", JoinedLog());

    // What the deepest state does not answer goes nowhere else.
    TMessage unknown(MSG_Finished, nullptr, pTop->GetReceiverInterface());
    EXPECT_FALSE(pTop->HandleMessage(unknown));

    pTop->SetSubState(nullptr);
    TTestState::s_aLog.clear();
    EXPECT_TRUE(DeliverMessage(MSG_TestPing, nullptr, pTop->GetReceiverInterface()));
    EXPECT_EQ("top:ping", JoinedLog());
}

TEST_F(AppStateTest, ClearingTheSubStateStartsNothingAndHandsTheUpdateToTheOwnMachine)
{
    TTestState* pLeaf = MakeState("leaf");
    TTestState* pTop = MakeState("top", 0, pLeaf);
    pTop->Start();
    TTestState::s_aLog.clear();
    pTop->SetSubState(nullptr);
    EXPECT_EQ("", JoinedLog());
    // With no sub-state left to take the calls, the whole frame stays with the top state.
    EXPECT_EQ("top:begin top:update top:end top:render", FrameLog(pTop));
    EXPECT_FALSE(pLeaf->GetIsDone()) << "the state let go is neither stopped nor told";
}

TEST_F(AppStateTest, AStateThatWouldRunInsideItselfIsRefused)
{
    TTestState* pLeaf = MakeState("leaf");
    TTestState* pMiddle = MakeState("middle", 0, pLeaf);
    TTestState* pTop = MakeState("top", 0, pMiddle);
    pTop->Start();
    // The first pass offers the leaf to itself, the second offers the top, whose chain of top,
    // middle and leaf already contains the caller. The casts give the braced list one element
    // type.
    for (TAppState* pLoop : {static_cast<TAppState*>(pLeaf), static_cast<TAppState*>(pTop)}) {
        ExpectAssertions expected;
        pLeaf->SetSubState(pLoop);
        EXPECT_EQ("!pState->RunsInChain(this)", expected.Expressions());
        EXPECT_EQ(nullptr, pLeaf->GetSubState());
    }
    // The refusals leave the running chain as it was, with the leaf still the deepest.
    EXPECT_EQ("leaf:begin leaf:update leaf:end leaf:render", FrameLog(pTop));
}

TEST_F(AppStateTest, TheSubStatePropertyStartsTheStateItSets)
{
    TTestState* pLeaf = MakeState("leaf");
    TTestState* pTop = MakeState("top");
    pTop->Start();
    TTestState::s_aLog.clear();
    TFactoryNode* pSubState = FindMember(TAppState::GetMemberList(), "SubState");
    ASSERT_NE(nullptr, pSubState);
    // The leaf has been made but not started, so the entry logged next can only come from setting
    // the property.
    EXPECT_TRUE(pSubState->Set(pTop, TVariant(PROPERTY_POINTER, static_cast<TInstance*>(pLeaf))));
    EXPECT_EQ("leaf:entry", JoinedLog());
    EXPECT_EQ(pLeaf, pTop->GetSubState());
    for (const char* pName : {"StateMachine", "IsDone"})
        EXPECT_FALSE(FindMember(TAppState::GetMemberList(), pName)->IsReadOnly()) << pName;
}

TEST_F(AppStateTest, StartingAgainReentersTheFirstStateOnTheSameMachine)
{
    TTestState* pState = MakeState("state", 1);
    pState->Start();
    TStateMachine* pMachine = pState->GetStateMachine();
    RunFrame(pState);
    EXPECT_TRUE(pState->GetIsDone());
    TTestState::s_aLog.clear();
    pState->Start();
    EXPECT_EQ("state:entry", JoinedLog());
    EXPECT_FALSE(pState->GetIsDone());
    EXPECT_EQ(pMachine, pState->GetStateMachine());
    // Counted over all lists and contexts, so a second machine made by the restart would raise the
    // count to 2.
    EXPECT_EQ(1, TStateMachine::GetFactory()->CountInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS));
}

} // namespace
