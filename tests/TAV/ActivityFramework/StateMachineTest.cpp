/*
 * Runs state machines through scripted handlers and compares the exact order of entry, update,
 * message and exit calls with an expected text. Bind makes an owner with a list of Rule lines and
 * a machine that calls the owner's HandleStateEvent, which logs the call, answers it from the
 * script and may request a switch through TStateMachineInfo. One parameterised suite replays steps
 * on a machine, another covers machines initialised as read data, and single tests cover the
 * remaining cases. TakeLog empties the log, so a comparison covers only what was logged since the
 * last take.
 */
#include "TAV/ActivityFramework/StateMachine.h"

#include "ActivityFixture.h"
#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// The ID_ constants registered below for the same three strings serve as case labels and constexpr
// values, so they have to be compile-time constants that differ from each other and from
// GLOBAL_STATE.
TAV_STATE_ID(TESTMACHINE_A, "A.TestMachine");
TAV_STATE_ID(TESTMACHINE_B, "B.TestMachine");
TAV_STATE_ID(TESTMACHINE_C, "C.TestMachine");
TAV_REGISTER_NAMED_ID(ID_TESTMACHINE_A, "A.TestMachine");
TAV_REGISTER_NAMED_ID(ID_TESTMACHINE_B, "B.TestMachine");
TAV_REGISTER_NAMED_ID(ID_TESTMACHINE_C, "C.TestMachine");

namespace {

// One line of a handler's script: in this state, for this message id, answer so and request
// a switch to the next state (when there is one). Combinations without a line answer false.
struct Rule {
    uint32_t nState;
    uint32_t nMessageId;
    bool bAnswer;
    // Empty means no request. A value equal to nState is still a request, and leads to an exit and
    // a new entry of the same state.
    std::optional<uint32_t> nNextState;
};

std::string StateText(uint32_t nState)
{
    switch (nState) {
    case GLOBAL_STATE: return "GLOBAL";
    case ID_TESTMACHINE_A: return "A";
    case ID_TESTMACHINE_B: return "B";
    case ID_TESTMACHINE_C: return "C";
    default: return "?";
    }
}

// An id without a name keeps its number, which is how message 9 becomes "msg9" and MSG_Finished
// shows up as "msg4" in the expected logs.
std::string MessageText(uint32_t nId)
{
    switch (nId) {
    case MSG_Entry: return "entry";
    case MSG_Exit: return "exit";
    case MSG_Update: return "update";
    default: return "msg" + std::to_string(nId);
    }
}

} // namespace

// The owner of a machine: its member handler logs "<message> <state>" and follows its script.
class TTestMachineOwner : public TActivity {
    TAV_DECLARE_CLASS(TTestMachineOwner);

public:
    // Logs before it looks at the script, so a message without a rule still appears in the trace.
    // The first rule that fits both state and message decides; a later one for the same pair is
    // not reached. The answer and the switch request are separate, so a rule can request a switch
    // and still answer false.
    bool HandleStateEvent(TStateMachine* pMachine, TStateMachineInfo* pInfo, const TMessage* pMessage)
    {
        // Switch requests are written through pInfo, so it has to be the machine's own info and
        // not a copy.
        EXPECT_EQ(&pMachine->GetStateMachineInfo(), pInfo);
        LogActivity(this, MessageText(pMessage->nId) + " " + StateText(pInfo->nCurrentState));
        // The cast relies on the sender of an MSG_Update passing a pointer to a float, so a
        // message built by hand needs one too.
        if (pMessage->nId == MSG_Update)
            m_fLastFrameTime = *static_cast<float*>(pMessage->pParam);
        // The hook runs before the script, so it sees the state in which the message arrived, not
        // one that a rule is about to request.
        if (m_fnOnHandle)
            m_fnOnHandle(pMachine);
        for (const Rule& rule : m_aScript) {
            if (rule.nState != pInfo->nCurrentState || rule.nMessageId != pMessage->nId)
                continue;
            if (rule.nNextState) {
                pInfo->nNextState = *rule.nNextState;
                pInfo->bChangeState = true;
            }
            return rule.bAnswer;
        }
        return false;
    }

    std::vector<Rule> m_aScript;
    float m_fLastFrameTime = 0.0f;
    std::function<void(TStateMachine*)> m_fnOnHandle;
};

TAV_IMPLEMENT_CLASS(TTestMachineOwner, TActivity, FACTORY_PRIORITY_ACTIVITY, 1);

namespace {

using TestSupport::ExpectAssertions;

class StateMachineTest : public ActivityTest {
public:
    // A machine bound to a new owner "O", created and bound but not started.
    TStateMachine* Bind(std::vector<Rule> aScript)
    {
        m_pOwner = Make<TTestMachineOwner>("O");
        m_pOwner->m_aScript = std::move(aScript);
        TStateMachine* pMachine = TStateMachine::Create();
        pMachine->SetMessageReceiver(m_pOwner);
        pMachine->SetInClassProcessStateMachine(m_pOwner, &TTestMachineOwner::HandleStateEvent);
        m_pMachine = pMachine;
        return pMachine;
    }

    // The machine goes before its owner, whom it names as its receiver.
    void TearDown() override
    {
        // Null when the test made no machine through Bind.
        if (m_pMachine != nullptr)
            m_pMachine->Destroy();
        ActivityTest::TearDown();
    }

    TTestMachineOwner* m_pOwner = nullptr;
    // Holds the machine of the latest Bind call. TearDown destroys only this one, so a test should
    // call Bind no more than once.
    TStateMachine* m_pMachine = nullptr;
};

// What a machine does, step by step, under one script.
enum class Step { START, UPDATE, MESSAGE_9, RESTART };

struct TraceCase {
    const char* pWhat;
    std::vector<Rule> aScript;
    std::vector<Step> aSteps;
    // The expected log: entries joined by ", ", each made of the activity's name, the message and
    // the state it was handled in, as in "O update A".
    const char* pTrace;
    uint32_t nFinalState;
};

// Being constants at namespace scope, these can also be used inside a lambda that captures
// nothing, as the free handler test does.
constexpr uint32_t A = ID_TESTMACHINE_A;
constexpr uint32_t B = ID_TESTMACHINE_B;
constexpr uint32_t C = ID_TESTMACHINE_C;

// To read a row, follow its script. In the row with an MSG_Exit rule that asks for C, the update
// in A asks for B, but the exit from A then asks for C, so C is entered instead. The request made
// on exit still counts after that entry, so C is exited and entered once more. C has no rules, so
// the chain ends there.
const TraceCase s_aTraceCases[] = {
    {"entries chain switches at the start",
     {{GLOBAL_STATE, MSG_Entry, true, A}, {A, MSG_Entry, true, B}},
     {Step::START},
     "O entry GLOBAL, O exit GLOBAL, O entry A, O exit A, O entry B",
     B},
    {"updates run in the current state",
     {{GLOBAL_STATE, MSG_Entry, true, A}, {A, MSG_Update, true, {}}},
     {Step::START, Step::UPDATE, Step::UPDATE},
     "O entry GLOBAL, O exit GLOBAL, O entry A, O update A, O update A",
     A},
    {"a switch to the current state exits and enters it",
     {{GLOBAL_STATE, MSG_Entry, true, A}, {A, MSG_Update, true, A}},
     {Step::START, Step::UPDATE},
     "O entry GLOBAL, O exit GLOBAL, O entry A, O update A, O exit A, O entry A",
     A},
    {"a switch requested in an unhandled branch waits for the next handled message",
     {{GLOBAL_STATE, MSG_Entry, true, A}, {A, MSG_Update, false, B}, {A, 9, true, {}}},
     {Step::START, Step::UPDATE, Step::MESSAGE_9},
     "O entry GLOBAL, O exit GLOBAL, O entry A, O update A, O msg9 A, O exit A, O entry B",
     B},
    {"a switch requested on exit replaces the target, which is entered twice",
     {{GLOBAL_STATE, MSG_Entry, true, A}, {A, MSG_Update, true, B}, {A, MSG_Exit, true, C}},
     {Step::START, Step::UPDATE},
     "O entry GLOBAL, O exit GLOBAL, O entry A, O update A, O exit A, O entry C, O exit C, O entry C",
     C},
    {"answers to exit and entry change nothing",
     {{GLOBAL_STATE, MSG_Entry, true, A}, {GLOBAL_STATE, MSG_Exit, false, {}}, {A, MSG_Entry, false, B}},
     {Step::START},
     "O entry GLOBAL, O exit GLOBAL, O entry A, O exit A, O entry B",
     B},
    {"a restart enters GLOBAL_STATE again without leaving the state",
     {{GLOBAL_STATE, MSG_Entry, true, A}, {A, MSG_Update, true, {}}},
     {Step::START, Step::RESTART},
     "O entry GLOBAL, O exit GLOBAL, O entry A, O entry GLOBAL, O exit GLOBAL, O entry A",
     A},
    {"a restart forgets a pending switch",
     {{GLOBAL_STATE, MSG_Entry, false, {}}, {GLOBAL_STATE, MSG_Update, false, B}, {GLOBAL_STATE, 9, true, {}}},
     {Step::START, Step::UPDATE, Step::RESTART, Step::MESSAGE_9},
     "O entry GLOBAL, O update GLOBAL, O entry GLOBAL, O msg9 GLOBAL",
     GLOBAL_STATE},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's description for
// the parameter instead of a dump of its bytes.
void PrintTo(const TraceCase& test, std::ostream* pStream) { *pStream << test.pWhat; }

// WithParamInterface only adds GetParam. TestWithParam would bring in a second testing::Test base
// beside the fixture's own.
class StateMachineTraceTest : public StateMachineTest, public testing::WithParamInterface<TraceCase> {};

// Runs all steps before it looks at the log, so the order of calls across steps is checked as well
// as the order within one.
TEST_P(StateMachineTraceTest, HandlerSeesEntryUpdateAndExitInOrder)
{
    TStateMachine* pMachine = Bind(GetParam().aScript);
    for (Step step : GetParam().aSteps) {
        switch (step) {
        // With false the machine starts inside Initialize: rows with START as their only step
        // already expect entries.
        case Step::START: pMachine->Initialize(false); break;
        case Step::UPDATE: pMachine->Update(0.25f); break;
        case Step::MESSAGE_9: DeliverMessage(9, nullptr, pMachine->GetReceiverInterface()); break;
        case Step::RESTART: pMachine->Restart(); break;
        }
    }
    EXPECT_EQ(TakeLog(), GetParam().pTrace);
    // Comparing the texts makes a mismatch print as a state letter; an unknown state prints as
    // "?".
    EXPECT_EQ(StateText(pMachine->GetStateMachineInfo().nCurrentState), StateText(GetParam().nFinalState));
    // No row may end with a pending request. Where an update answered false asks for B, the later
    // message 9 either carries out the switch or, after a restart, finds the request gone.
    EXPECT_FALSE(pMachine->GetStateMachineInfo().bChangeState);
}

INSTANTIATE_TEST_SUITE_P(Scripts, StateMachineTraceTest, testing::ValuesIn(s_aTraceCases));

TEST_F(StateMachineTest, UpdateCarriesTheFrameTimeAndRunsWhileInactive)
{
    // The entry has no rule and is answered false, so the machine stays in GLOBAL_STATE, where the
    // update finds its rule.
    TStateMachine* pMachine = Bind({{GLOBAL_STATE, MSG_Update, true, {}}});
    pMachine->Initialize(false);
    pMachine->SetIsActive(false);
    pMachine->Update(0.125f);
    EXPECT_EQ(m_pOwner->m_fLastFrameTime, 0.125f);
    EXPECT_EQ(TakeLog(), "O entry GLOBAL, O update GLOBAL");
}

TEST_F(StateMachineTest, UnhandledMessagesGoToTheSubActivitiesOnly)
{
    TStateMachine* pMachine = Bind({{GLOBAL_STATE, MSG_Entry, true, A}});
    pMachine->Initialize(false);
    TakeLog();
    // The message carries only a pointer to this value, so it has to live as long as the message
    // is used.
    float fFrameTime = 0.25f;
    const TMessage update(MSG_Update, nullptr, pMachine->GetReceiverInterface(), &fFrameTime);
    EXPECT_FALSE(pMachine->HandleMessage(update)); // no sub-activities

    TTestActivity* pChild = Make("K");
    pMachine->AddSubActivity(pChild);
    // Drops whatever the child's setup has logged, so the comparison below starts with the
    // updates.
    TakeLog();
    // From here on the child answers the update, so the same message that returned false above
    // returns true below.
    pChild->m_nHandledId = MSG_Update;
    pMachine->Update(0.25f); // a message to the child, not its update
    EXPECT_TRUE(pMachine->HandleMessage(update));
    // The child logs the bare id, and 3 is MSG_Update. The owner is asked first and the child
    // second, once for Update and once for HandleMessage.
    EXPECT_EQ(TakeLog(), "O update A, K got 3, O update A, K got 3");
}

TEST_F(StateMachineTest, FreeHandlerComesBeforeTheMemberHandler)
{
    // Static because the handler is a plain function pointer: a lambda converts to one only if it
    // captures nothing, and it can use a static local without a capture.
    static std::vector<std::string> s_aCalls;
    // The static outlives the test body, so a repeated run in the same process would otherwise
    // start with old entries.
    s_aCalls.clear();
    TStateMachine* pMachine = Bind({{GLOBAL_STATE, MSG_Entry, true, {}}});
    pMachine->GetStateMachineInfo().pProcessStateMachine = [](TStateMachine*, TStateMachineInfo* pInfo,
                                                              const TMessage* pMessage) {
        s_aCalls.push_back(MessageText(pMessage->nId));
        if (pInfo->nCurrentState == GLOBAL_STATE && pMessage->nId == MSG_Entry) {
            pInfo->nNextState = A;
            pInfo->bChangeState = true;
        }
        // Answers true to everything, so no message is left over for the member handler that Bind
        // has set.
        return true;
    };
    pMachine->Initialize(false);
    EXPECT_EQ(s_aCalls, (std::vector<std::string>{"entry", "exit", "entry"}));
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(StateMachineTest, StartWithoutHandlerIsReportedAndOffersTheEntryOn)
{
    TStateMachine* pMachine = TStateMachine::Create();
    TTestActivity* pChild = Make("K");
    pMachine->AddSubActivity(pChild);
    // Has to exist before Initialize, whose assertion it records.
    ExpectAssertions expect;
    pMachine->Initialize(false);
    // This is the failed condition as written in the source, so rewording that check means
    // changing this text too.
    EXPECT_EQ(expect.Expressions(), "(m_StateMachineInfo.pProcessStateMachine != NULL) || "
                                    "(m_StateMachineInfo.pInClassProcessStateMachine != NULL)");
    // 1 is MSG_Entry. Without a handler the entry counts as unhandled and passes to the
    // sub-activity.
    EXPECT_EQ(TakeLog(), "K got 1");
}

// A machine read from a package or snapshot has no handler of its own: its owner binds one in
// code, before or after the machine is initialised, or never (the owner lacks its link to the
// machine, which the owner's load named at its line). It starts when it first runs, and a machine
// never bound says nothing more.
enum class Binding { BEFORE_INITIALIZE, AFTER_INITIALIZE, NEVER };

struct ReadMachineCase {
    const char* pWhat;
    Binding binding;
    Step firstRun;
    const char* pLogAtInitialize;
    const char* pLogAtFirstRun;
};

// Each row splits one start between Initialize(true) and the first run. With late binding and
// message 9, Initialize logs nothing; the message then causes the entry of GLOBAL_STATE and the
// switch to A before it is itself handled in A. In the restart rows the late start and the restart
// together give one entry of GLOBAL_STATE, not two.
const ReadMachineCase s_aReadMachineCases[] = {
    {"bound before it is read starts at once", Binding::BEFORE_INITIALIZE, Step::UPDATE,
     "O entry GLOBAL, O exit GLOBAL, O entry A", "O update A"},
    {"bound later starts at its first update", Binding::AFTER_INITIALIZE, Step::UPDATE, "",
     "O entry GLOBAL, O exit GLOBAL, O entry A, O update A"},
    {"bound later starts at its first message", Binding::AFTER_INITIALIZE, Step::MESSAGE_9, "",
     "O entry GLOBAL, O exit GLOBAL, O entry A, O msg9 A"},
    {"bound later starts once when restarted", Binding::AFTER_INITIALIZE, Step::RESTART, "",
     "O entry GLOBAL, O exit GLOBAL, O entry A"},
    {"never bound offers its entry, then the update, on", Binding::NEVER, Step::UPDATE, "", "K got 1, K got 3"},
    {"never bound offers its entry once when restarted", Binding::NEVER, Step::RESTART, "", "K got 1"},
};

void PrintTo(const ReadMachineCase& test, std::ostream* pStream) { *pStream << test.pWhat; }

class StateMachineReadTest : public StateMachineTest, public testing::WithParamInterface<ReadMachineCase> {};

TEST_P(StateMachineReadTest, StartsWhenItFirstRunsBoundOrNot)
{
    const ReadMachineCase& test = GetParam();
    TStateMachine* pMachine = Bind({{GLOBAL_STATE, MSG_Entry, true, A}, {A, MSG_Update, true, {}}, {A, 9, true, {}}});
    TStateMachineInfo& info = pMachine->GetStateMachineInfo();
    // info is a reference, so this assignment resets the machine itself and drops the handler that
    // Bind has just set.
    if (test.binding != Binding::BEFORE_INITIALIZE)
        info = TStateMachineInfo{};
    TTestActivity* pChild = Make("K");
    pChild->m_nHandledId = 9;
    pMachine->AddSubActivity(pChild);
    TakeLog();

    pMachine->Initialize(true);
    EXPECT_EQ(TakeLog(), test.pLogAtInitialize);
    if (test.binding == Binding::AFTER_INITIALIZE)
        pMachine->SetInClassProcessStateMachine(m_pOwner, &TTestMachineOwner::HandleStateEvent);
    {
        // Covers only the first run. The empty result demands that even a machine without a
        // handler starts without an assertion here, unlike after Initialize(false).
        ExpectAssertions expect;
        switch (test.firstRun) {
        case Step::UPDATE: pMachine->Update(0.25f); break;
        case Step::MESSAGE_9: DeliverMessage(9, nullptr, pMachine->GetReceiverInterface()); break;
        case Step::RESTART: pMachine->Restart(); break;
        // No row uses START as its first run; the case makes the switch cover the whole enum.
        case Step::START: break;
        }
        EXPECT_EQ(expect.Expressions(), "");
    }
    EXPECT_EQ(TakeLog(), test.pLogAtFirstRun);
    // Started once: the next update runs in the state reached.
    pMachine->Update(0.25f);
    EXPECT_EQ(TakeLog(), test.binding == Binding::NEVER ? "K got 3" : "O update A");
}

INSTANTIATE_TEST_SUITE_P(Bindings, StateMachineReadTest, testing::ValuesIn(s_aReadMachineCases));

TEST_F(StateMachineTest, EndlessSwitchingIsReportedAndStopped)
{
    // Every entry asks for the other state.
    TStateMachine* pMachine = Bind({{GLOBAL_STATE, MSG_Entry, true, A}, {A, MSG_Entry, true, B},
                                    {B, MSG_Entry, true, A}, {A, MSG_Update, true, {}}, {B, MSG_Update, true, {}}});
    {
        ExpectAssertions expect;
        pMachine->Initialize(false);
        // Stops the test on a mismatch, because the next line reads the first captured entry and
        // needs it to exist.
        ASSERT_EQ(expect.Expressions(), "nSwitches < MAX_SWITCHES_PER_MESSAGE");
        const std::string sMessage = expect.Captured()[0].sMessage;
        EXPECT_NE(sMessage.find("keeps switching states: stopped after 64 switches in state"), std::string::npos)
            << sMessage;
        // The first switch enters A and the second B, so even-numbered switches end in B. The
        // limit of 64 is even, hence B.
        EXPECT_NE(sMessage.find("(B.TestMachine)"), std::string::npos) << sMessage;
    }
    // 64 exits and entries after the first entry, and nothing pending afterwards.
    EXPECT_EQ(LogLength(), size_t{1 + 2 * TStateMachine::MAX_SWITCHES_PER_MESSAGE});
    TakeLog();
    EXPECT_FALSE(pMachine->GetStateMachineInfo().bChangeState);
    // The machine has to remain usable after the stop and handle an update in the state where it
    // was left.
    pMachine->Update(0.25f);
    EXPECT_EQ(TakeLog(), "O update B");
}

// The two ways in which owners bind their machines.
TEST_F(StateMachineTest, OwnerStartsTheMachineThenAddsIt)
{
    TStateMachine* pMachine = Bind({{GLOBAL_STATE, MSG_Entry, true, A}, {A, MSG_Update, true, {}},
                                    {A, MSG_Finished, true, B}});
    m_pOwner->m_fnOnHandle = [this](TStateMachine* pCalling) {
        // Limited to GLOBAL_STATE because only the calls made during Initialize come before
        // AddSubActivity; later calls find a parent.
        if (pCalling->GetStateMachineInfo().nCurrentState == GLOBAL_STATE) {
            EXPECT_EQ(pCalling->GetParentActivity(), nullptr); // not yet in the owner's tree
        }
    };
    pMachine->Initialize(false);
    m_pOwner->AddSubActivity(pMachine);
    m_pOwner->Update(0.25f); // the owner's walk updates the machine
    // A message that reaches the owner is offered to the machine in its current state.
    DeliverMessage(MSG_Finished, nullptr, m_pOwner->GetReceiverInterface());
    EXPECT_EQ(TakeLog(), "O entry GLOBAL, O exit GLOBAL, O entry A, O update A, O msg4 A, O exit A, O entry B");
    // The hook refers to the test's own checks, so it is removed before TearDown destroys the
    // machine.
    m_pOwner->m_fnOnHandle = nullptr;
}

TEST_F(StateMachineTest, MachineGivenItsParentIsAttachedBeforeItStarts)
{
    TStateMachine* pMachine = Bind({{GLOBAL_STATE, MSG_Entry, true, A}});
    // Only the parent is named here and no AddSubActivity call follows, yet after Initialize the
    // machine must be listed among the owner's children.
    pMachine->SetParentActivity(m_pOwner);
    TTestMachineOwner* pOwner = m_pOwner;
    // Checks the parent on every call, the very first entry included, so attaching the machine
    // after its start would fail here.
    m_pOwner->m_fnOnHandle = [pOwner](TStateMachine* pCalling) {
        EXPECT_EQ(pCalling->GetParentActivity(), pOwner);
    };
    pMachine->Initialize(false);
    EXPECT_EQ(ChildrenOf(m_pOwner), std::vector<TActivity*>{pMachine});
    EXPECT_EQ(TakeLog(), "O entry GLOBAL, O exit GLOBAL, O entry A");
    m_pOwner->m_fnOnHandle = nullptr;
}

} // namespace
