/*
 * Drives a TAppStateMain through attract mode, game and end mode, with logging test states in
 * place of the real ones. The fixture makes a new main state for each test and empties the log
 * that the test states share. A test then gives it sub-states, starts it, runs frames and compares
 * the log text after each step. Other tests send single messages straight to its handler, leave
 * sub-states out, or load a package whose states would contain each other, and compare the
 * assertions raised.
 */
#include "ShellDoubles.h"

#include "Game/Main/Application/ApplicationIds.h"
#include "Support/AssertionCapture.h"
#include "TAV/ActivityFramework/Message.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "Support/DataDrive.h"
#include "Support/UnsetRequired.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {


class AppStateMainTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        // The log is static and outlives a test, so entries left by an earlier one would spoil the
        // first comparison here.
        TTestState::s_aLog.clear();
        m_pMain = Create<TAppStateMain>();
    }

    // The name becomes the prefix of the state's log entries, as in "game:update". The state
    // counts as done from the update numbered nDoneAtUpdate: with 2, its first frame runs in full
    // and its second is its last.
    TTestState* MakeState(const char* pName, int nDoneAtUpdate)
    {
        TTestState* pState = Create<TTestState>();
        pState->m_sName = pName;
        pState->m_nDoneAtUpdate = nDoneAtUpdate;
        return pState;
    }

    // The handler's answer to a message in a state; whether it asked for a switch.
    bool Handle(uint32_t nState, uint32_t nMessage, bool* pbSwitch = nullptr)
    {
        // A new info for each call, so the switch flag read below can come only from this message.
        TStateMachineInfo info;
        info.nCurrentState = nState;
        const TMessage message(nMessage, nullptr, nullptr);
        bool bHandled = m_pMain->HandleStateEvent(nullptr, &info, &message);
        if (pbSwitch != nullptr)
            *pbSwitch = info.bChangeState;
        return bHandled;
    }

    TAppStateMain* m_pMain = nullptr;
};

// Attract mode, game and end mode each run until done; the main state moves on one frame later,
// and is done one frame after the end mode.
TEST_F(AppStateMainTest, SubStatesRunInTurnOneFrameApart)
{
    m_pMain->SetStateAttractMode(MakeState("attract", 2));
    m_pMain->SetStateGame(MakeState("game", 1));
    m_pMain->SetStateEndMode(MakeState("end", 1));
    m_pMain->Start();
    EXPECT_EQ("attract:entry", TakeLog());

    // Attract mode is done at its second update, so frame 2 logs no end or render. The game is
    // entered during frame 3, too late for that frame's begin and update, but it still gets end
    // and render. The empty last frame is the one in which the main state itself finishes.
    const char* const aFrames[] = {
        "attract:begin attract:update attract:end attract:render",
        "attract:begin attract:update",
        "game:entry game:end game:render",
        "game:begin game:update",
        "end:entry end:end end:render",
        "end:begin end:update",
        "",
    };
    for (const char* pFrame : aFrames) {
        // Checked before each frame runs, so the main state must still be unfinished when the
        // empty seventh frame begins.
        EXPECT_FALSE(m_pMain->GetIsDone());
        EXPECT_EQ(pFrame, FrameLog(m_pMain));
    }
    EXPECT_TRUE(m_pMain->GetIsDone());
    EXPECT_EQ(nullptr, m_pMain->GetSubState());
}

// Only attract mode answers MSG_Exit (doing nothing); messages other than entry, update and exit
// are not handled in any state.
TEST_F(AppStateMainTest, ExitIsHandledInAttractModeOnly)
{
    struct Case {
        uint32_t nState;
        bool bExitHandled;
    };
    const Case aCases[] = {{GLOBAL_STATE, false},
                           {ID_MAINSTATE_AttractMode, true},
                           {ID_MAINSTATE_StartGame, false},
                           {ID_MAINSTATE_GameQuitting, false},
                           {StaticNameId("Running.ListState"), false}};
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.nState);
        // Starts as true so that the check below also fails if the handler's answer is never
        // written back.
        bool bSwitch = true;
        EXPECT_EQ(c.bExitHandled, Handle(c.nState, MSG_Exit, &bSwitch));
        EXPECT_FALSE(bSwitch);
        EXPECT_FALSE(Handle(c.nState, MSG_Finished));
    }
    EXPECT_EQ(nullptr, m_pMain->GetSubState());
    EXPECT_FALSE(Handle(GLOBAL_STATE, MSG_Update));
}

// A missing sub-state is reported when its state is entered, unless a package left it unset and
// its line named it at load (attract and end mode); none runs and the next frame moves on as if it
// had finished.
TEST_F(AppStateMainTest, MissingSubStateIsReportedAndSkipped)
{
    struct Case {
        const char* pMissing;
        bool bReadFromPackage;
        const char* pExpression;
    };
    // An empty expression means that no assertion may be raised. Only the game row still expects
    // one when the main state counts as read from a package.
    const Case aCases[] = {{"attract", false, "m_pStateAttractMode != NULL"},
                           {"game", false, "m_pStateGame != NULL"},
                           {"end", false, "m_pStateEndMode != NULL"},
                           {"attract", true, ""},
                           {"game", true, "m_pStateGame != NULL"},
                           {"end", true, ""}};
    for (const Case& c : aCases) {
        SCOPED_TRACE(std::string(c.pMissing) + (c.bReadFromPackage ? " read from a package" : " made in code"));
        TAppStateMain* pMain = Create<TAppStateMain>();
        if (c.bReadFromPackage)
            pMain->Initialize(true);
        for (const char* pName : {"attract", "game", "end"}) {
            TTestState* pState = std::string(pName) == c.pMissing ? nullptr : MakeState(pName, 1);
            if (std::string(pName) == "attract")
                pMain->SetStateAttractMode(pState);
            else if (std::string(pName) == "game")
                pMain->SetStateGame(pState);
            else
                pMain->SetStateEndMode(pState);
        }
        // Must exist before Start, which enters attract mode at once and so may already assert.
        TestSupport::ExpectAssertions expected;
        pMain->Start();
        // The limit keeps a main state that never finishes from hanging the test. Three states
        // that are each done at their first update need six frames, one fewer than the seven
        // listed in the first test, so ten is enough.
        for (int nFrame = 0; nFrame < 10 && !pMain->GetIsDone(); ++nFrame)
            RunFrame(pMain);
        EXPECT_TRUE(pMain->GetIsDone());
        EXPECT_EQ(c.pExpression, expected.Expressions());
        // Taking the log also empties it, so the states that ran in this case can't be mistaken
        // for the missing one of the next.
        EXPECT_EQ(std::string::npos, TakeLog().find(std::string(c.pMissing) + ":"));
    }
}

// Attract mode and end mode are named at load when missing; the game state is not asked for.
TEST_F(AppStateMainTest, MissingStatesAreNamedAtLoad)
{
    struct Case {
        bool bAttract, bGame, bEnd;
        const char* pUnset;
    };
    // Several missing states are joined by "; " with StateGame first, which is not the order in
    // which they run.
    const Case aCases[] = {{true, true, true, ""},
                           {false, true, true, "StateAttractMode"},
                           {true, true, false, "StateEndMode"},
                           {true, false, true, "StateGame"},
                           {false, false, false, "StateGame; StateAttractMode; StateEndMode"}};
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.bAttract << c.bGame << c.bEnd);
        TAppStateMain* pMain = Create<TAppStateMain>();
        pMain->SetStateAttractMode(c.bAttract ? MakeState("attract", 1) : nullptr);
        pMain->SetStateGame(c.bGame ? MakeState("game", 1) : nullptr);
        pMain->SetStateEndMode(c.bEnd ? MakeState("end", 1) : nullptr);
        EXPECT_EQ(c.pUnset, TestSupport::UnsetRequired(pMain));
    }
}

// A state that the main state would run inside itself, as itself or through a list that runs it,
// is refused where the package names it, once, and never runs.
TEST_F(AppStateMainTest, AStateThatWouldRunItInsideItselfIsRefusedAtLoad)
{
    struct Case {
        const char* pWhat;
        const char* pEndMode;
        const char* pExpected; // the report, "(<line>): <message>"; or the words it holds
        bool bExactLine;
    };
    // The 6 is the line of the package text below that holds StateEndMode. In the second row the
    // loop goes from $00000402 to the list $00000403 and back. The list names $00000402 in the
    // first row too, but there the main state does not name the list, so only one report is due.
    const Case aCases[] = {
        {"itself", "REF:$00000402",
         "(6): $00000402: StateEndMode: TAppStateMain $00000402 is the state itself: an application state cannot run "
         "inside itself; it is not taken",
         true},
        {"a list that runs it", "REF:$00000403", "runs this state: an application state cannot run inside itself",
         false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        TestSupport::DataDrive drive;
        drive.WriteFile("Data/Main.xmp", std::string("<tavPackage ContextMask='1'>\n"
                                                     "<TTestState ID='$00000401'></TTestState>\n"
                                                     "<TAppStateMain ID='$00000402'>\n"
                                                     "<StateGame>REF:$00000401</StateGame>\n"
                                                     "<StateAttractMode>REF:$00000401</StateAttractMode>\n"
                                                     "<StateEndMode>") +
                                             c.pEndMode +
                                             "</StateEndMode>\n"
                                             "</TAppStateMain>\n"
                                             "<TAppStateList ID='$00000403'><SubStateList>\n"
                                             "<Item>REF:$00000401</Item>\n"
                                             "<Item>REF:$00000402</Item>\n"
                                             "</SubStateList></TAppStateList>\n"
                                             "</tavPackage>\n");
        TestSupport::ExpectAssertions assertions;
        TXmlArchive archive;
        archive.LoadFromFile("Data\\Main.xmp", ELoadMode::LOAD_AUTO);
        std::vector<std::string> reports;
        // Keeps the expression from the bracket of its last part on, such as "(6)", and adds the
        // message. Without " (" in it, find gives npos, npos + 1 wraps to 0 and the whole
        // expression is kept.
        for (const TestSupport::CapturedAssertion& captured : assertions.Captured())
            reports.push_back(captured.sExpression.substr(captured.sExpression.find(" (") + 1) + ": " +
                              captured.sMessage);
        // Stops the test here if nothing was reported, since reports[0] is read next.
        ASSERT_EQ(1u, reports.size());
        if (c.bExactLine)
            EXPECT_EQ(c.pExpected, reports[0]);
        else
            EXPECT_NE(std::string::npos, reports[0].find(c.pExpected)) << reports[0];
        const TAppState* pMain = static_cast<TAppState*>(TInstance::FindInstance(0x402));
        ASSERT_NE(nullptr, pMain);
        EXPECT_FALSE(pMain->Runs(pMain));
        // The next case loads the same three ids again, so this case's instances have to go first.
        DestroyInstances(ALL_CONTEXTS);
    }
}

} // namespace
