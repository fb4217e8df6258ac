/*
 * Checks how a list of application states runs its entries one after another, and how entries and
 * position come through packages, snapshots and cut-off data. SetUp makes an empty list, the
 * helpers fill it, and Start comes before the frames. An update that finds no running entry
 * advances the index and starts the entry there, or reports the list done once the index reaches
 * the size. The entries share one static log, which the sequencing tests compare frame by frame,
 * while the storage tests compare the list's contents after a read.
 */
#include "Game/Engine/General/AppStateList.h"

#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/ActivityFramework/Message.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Design/FactoryNode.h"
#include "TAV/Xml/XmlArchive.h"
#include "SnapshotRoundTrip.h"
#include "TestStates.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using TestSupport::ArchiveNode;
using TestSupport::ExpectAssertions;
using TestSupport::MemoryArchiveReader;
using TestSupport::MemoryArchiveWriter;

class AppStateListTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        // The log is static and outlives a test, so what the previous one logged must go first.
        TTestState::s_aLog.clear();
        m_pList = Create<TAppStateList>();
    }

    // An entry that reports done at its own n-th update.
    TTestState* AddEntry(const char* pName, int nDoneAtUpdate)
    {
        TTestState* pState = Create<TTestState>();
        pState->m_sName = pName;
        pState->m_nDoneAtUpdate = nDoneAtUpdate;
        // The list holds the state through a TRawPtr and the state may die first: its slot then
        // counts as null but stays, so later entries keep their indexes.
        m_pList->GetSubStateList().emplace_back(pState);
        return pState;
    }

    void AddNullEntry() { m_pList->GetSubStateList().emplace_back(nullptr); }

    // As a package presets it: "SubStateIndex" has no setter.
    static void Preset(TAppStateList* pList, int32_t nIndex)
    {
        // The group carries the index alone, so entries added before the call stay in the list.
        ArchiveNode file = ArchiveNode::Group("", {ArchiveNode::Value("SubStateIndex", std::to_string(nIndex))});
        MemoryArchiveReader reader(file);
        pList->ReadProperties(&reader);
        EXPECT_TRUE(reader.m_Errors.empty());
    }

    TAppStateList* m_pList = nullptr;
};

TEST_F(AppStateListTest, RegistersItsClassAndStateNames)
{
    EXPECT_EQ(0x26BD1059u, TAppStateList::GetClassId());
    EXPECT_EQ(0x095CF0E6u, ID_LISTSTATE_Running);
    EXPECT_EQ(FACTORY_PRIORITY_APPLICATION, TAppStateList::GetFactory()->GetPriority());
    EXPECT_EQ(-1, m_pList->GetSubStateIndex());
}

TEST_F(AppStateListTest, AnEmptyListIsDoneAfterItsFirstUpdate)
{
    m_pList->Start();
    // Start only brings the list's machine into its running state. The update then moves the index
    // from -1 to 0, which equals the size of 0 and ends the list.
    EXPECT_FALSE(m_pList->GetIsDone());
    EXPECT_EQ(ID_LISTSTATE_Running, m_pList->GetStateMachine()->GetStateMachineInfo().nCurrentState);
    RunFrame(m_pList);
    EXPECT_TRUE(m_pList->GetIsDone());
    EXPECT_EQ(nullptr, m_pList->GetSubState());
}

TEST_F(AppStateListTest, EntriesRunInTurnWithOneIdleUpdateBetween)
{
    AddEntry("a", 2);
    AddEntry("b", 1);
    m_pList->Start();
    // Begin-of-frame calls go to the list while it has no entry; the entry that its update
    // starts is the deepest state for the rest of the frame.
    const char* const aFrames[] = {
        "a:entry a:end a:render",          // the list's first update starts a
        "a:begin a:update a:end a:render", // a's first update
        "a:begin a:update",                // a is done and dropped in the same update
        "b:entry b:end b:render",          // the update without an entry: it starts b
        "b:begin b:update",                // b is done
        "",                                // the list reports done
    };
    // The done flag is checked before each of the six frames and again after the loop, so the list
    // must finish in the sixth and no earlier.
    for (size_t i = 0; i < std::size(aFrames); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(m_pList->GetIsDone());
        EXPECT_EQ(aFrames[i], FrameLog(m_pList));
    }
    EXPECT_TRUE(m_pList->GetIsDone());
    // One past the last entry: the index goes from -1 to 0 for a, to 1 for b, and to 2, the size,
    // in the update that reports done.
    EXPECT_EQ(2, m_pList->GetSubStateIndex());
}

TEST_F(AppStateListTest, NullAndDeadEntriesCostOneUpdateEach)
{
    AddNullEntry();
    TTestState* pDead = AddEntry("dead", 1);
    AddEntry("c", 1);
    {
        TestSupport::DebugOutputCapture quiet; // the dying state reports the entry still on it
        MarkAsGarbage(pDead);
        TerminateGarbage();
    }
    m_pList->Start();
    // The slots are null, dead and c, so the index goes to 0, 1 and 2 in the first three frames
    // and only the third logs anything. The fourth ends c, and the fifth moves the index to 3, the
    // size. An update does not search ahead for a live entry.
    const char* const aFrames[] = {"", "", "c:entry c:end c:render", "c:begin c:update", ""};
    for (size_t i = 0; i < std::size(aFrames); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(aFrames[i], FrameLog(m_pList));
    }
    EXPECT_TRUE(m_pList->GetIsDone());
}

TEST_F(AppStateListTest, APresetIndexChoosesWhereTheRunBegins)
{
    struct Case {
        const char* pName;
        int32_t nPreset;
        const char* pExpectedAssertion; // "" for none
        bool bDoneAfterFirstUpdate;
        int32_t nIndexAfterFirstUpdate;
    };
    // Each list has two entries, and the first update checks the stored index before advancing it.
    // 0 goes to 1 and starts the second entry; 1 goes to 2, the size, and ends the list. -7
    // asserts and begins at 0. 5 asserts and still goes to 6, while the largest int32_t asserts
    // and stays, since adding one would overflow.
    const Case cases[] = {
        {"last entry already ran", 1, "", true, 2},
        {"first entry skipped", 0, "", false, 1},
        {"below -1", -7, "m_nSubStateIndex >= 0", false, 0},
        {"beyond the end", 5, "m_nSubStateIndex < (signed)m_SubStateList.size()", true, 6},
        {"at the top of the range", std::numeric_limits<int32_t>::max(),
         "m_nSubStateIndex < (signed)m_SubStateList.size()", true, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TAppStateList* pList = Create<TAppStateList>();
        for (int i = 0; i < 2; ++i) {
            TTestState* pEntry = Create<TTestState>();
            pList->GetSubStateList().emplace_back(pEntry);
        }
        Preset(pList, c.nPreset);
        pList->Start();
        ExpectAssertions expected;
        RunFrame(pList);
        EXPECT_EQ(c.pExpectedAssertion, expected.Expressions());
        EXPECT_EQ(c.bDoneAfterFirstUpdate, pList->GetIsDone());
        EXPECT_EQ(c.nIndexAfterFirstUpdate, pList->GetSubStateIndex());
        EXPECT_EQ(!c.bDoneAfterFirstUpdate, pList->GetSubState() != nullptr);
    }
}

TEST_F(AppStateListTest, AFinishedListStartedAgainReportsAndEndsAtOnce)
{
    AddEntry("a", 1);
    m_pList->Start();
    // One entry takes three frames: the first starts a, the second ends it, and the third moves
    // the index from 0 to 1, the size, and reports done.
    for (int i = 0; i < 3; ++i)
        RunFrame(m_pList);
    ASSERT_TRUE(m_pList->GetIsDone());
    // Start does not rewind the index. It is still 1, so the next update fails the check 1 < 1,
    // starts nothing and reports done.
    m_pList->Start();
    ExpectAssertions expected;
    EXPECT_EQ("", FrameLog(m_pList)) << "no entry runs twice";
    EXPECT_EQ("m_nSubStateIndex < (signed)m_SubStateList.size()", expected.Expressions());
    EXPECT_TRUE(m_pList->GetIsDone());
}

TEST_F(AppStateListTest, EntriesAndIndexGoThroughPackages)
{
    TTestState* pFirst = AddEntry("first", 1);
    AddNullEntry();
    TTestState* pGone = AddEntry("gone", 1);
    // The casts give the braced list one element type; the loop could not deduce it from pointers
    // to different classes.
    for (TInstance* pInstance : {static_cast<TInstance*>(m_pList), static_cast<TInstance*>(pFirst),
                                 static_cast<TInstance*>(pGone)})
        pInstance->Initialize(false);
    ArchiveNode written;
    MemoryArchiveWriter writer(written);
    // Written while the third entry is still alive, so the archive holds a real reference to it.
    // Once that state has died, the same archive serves as input with a reference that finds
    // nothing.
    m_pList->WriteProperties(&writer);
    const std::string sFirst = TestSupport::RefText(pFirst);
    const std::string sGone = TestSupport::RefText(pGone);
    // The activity's part first: an application state adds nothing of its own to packages.
    EXPECT_EQ("IsFinished=false\nIsActive=true\nSubActivities\nParentActivity=NULL\nMessageReceiver=NULL\n"
              "SubStateList\n  Item=" + sFirst + "\n  Item=NULL\n  Item=" + sGone +
                  "\nSubStateIndex=-1\n",
              written.Text());

    {
        TestSupport::DebugOutputCapture quiet;
        MarkAsGarbage(pGone);
        TerminateGarbage();
    }
    // The declared list shows an entry that died as NULL.
    const IPropertyContainer* pEntries = FindMember(TAppStateList::GetMemberList(), "SubStateList")->GetContainer();
    std::string sShown;
    for (TContainerPosition* pPos = pEntries->Begin(m_pList); pPos != nullptr; pEntries->Next(pPos)) {
        char sItem[32];
        pEntries->ItemToText(pPos, sItem);
        sShown += std::string(sItem) + " ";
    }
    EXPECT_EQ(sFirst + " NULL NULL ", sShown);

    // In a partial load an entry that is gone reads as no entry, without a warning.
    TAppStateList* pRead = Create<TAppStateList>();
    MemoryArchiveReader reader(written);
    reader.m_bPartial = true;
    TestSupport::DebugOutputCapture output;
    pRead->ReadProperties(&reader);
    EXPECT_EQ("", output.Text());
    EXPECT_TRUE(reader.m_Errors.empty());
    // All three slots come back, with null both for the entry written as NULL and for the one that
    // died, so an index still means the same entry.
    ASSERT_EQ(3u, pRead->GetSubStateList().size());
    EXPECT_EQ(pFirst, pRead->GetSubStateList()[0].GetPtr());
    EXPECT_EQ(nullptr, pRead->GetSubStateList()[1].GetPtr());
    EXPECT_EQ(nullptr, pRead->GetSubStateList()[2].GetPtr());
    EXPECT_EQ(-1, pRead->GetSubStateIndex());
}

TEST_F(AppStateListTest, EntriesAndIndexGoThroughSnapshots)
{
    g_nCurrentContext = TestSupport::CONTEXT_SNAPSHOT;
    TAppStateList* pList = CreateNamed<TAppStateList>("List");
    TTestState* pFirst = CreateNamed<TTestState>("First");
    TTestState* pSecond = CreateNamed<TTestState>("Second");
    for (TInstance* pInstance : {static_cast<TInstance*>(pList), static_cast<TInstance*>(pFirst),
                                 static_cast<TInstance*>(pSecond)})
        pInstance->Initialize(false);
    // Second, null, First differs from the order of creation, so the comparison after the restore
    // shows that the list's own order is kept.
    pList->GetSubStateList().emplace_back(pSecond);
    pList->GetSubStateList().emplace_back(nullptr);
    pList->GetSubStateList().emplace_back(pFirst);
    // 1 differs from the -1 of a new list, so a restore that dropped the index would show.
    Preset(pList, 1);

    ASSERT_TRUE(TestSupport::SaveAndRestoreContext());
    pList = TestSupport::Restored<TAppStateList>("List");
    ASSERT_NE(nullptr, pList);
    ASSERT_EQ(3u, pList->GetSubStateList().size());
    EXPECT_EQ(TestSupport::Restored<TTestState>("Second"), pList->GetSubStateList()[0].GetPtr());
    EXPECT_EQ(nullptr, pList->GetSubStateList()[1].GetPtr());
    EXPECT_EQ(TestSupport::Restored<TTestState>("First"), pList->GetSubStateList()[2].GetPtr());
    EXPECT_EQ(1, pList->GetSubStateIndex());
}

TEST_F(AppStateListTest, AnEntryCountBeyondTheSnapshotEndsWithIt)
{
    struct Case {
        const char* pName;
        std::vector<uint8_t> aList; // what follows the activity's part
        const char* pExpectedAssertion;
        int32_t nIndex;
    };
    // The second case ends with its count: the check of nSize against nLeft fails, and the index,
    // with no bytes left for it, comes out as 0.
    const Case cases[] = {
        {"no entries, index 5", {0, 0, 0, 0, 5, 0, 0, 0}, "", 5},
        {"a count the snapshot does not hold", {0xFF, 0xFF, 0xFF, 0xFF}, "nSize <= nLeft", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        TAppStateList* pList = Create<TAppStateList>();
        // An entry from before the read. The loop below demands null for whatever the list then
        // holds, so this one must not survive.
        pList->GetSubStateList().emplace_back(Create<TTestState>());
        std::vector<uint8_t> aBytes = TestSupport::ACTIVITY_SNAPSHOT;
        aBytes.insert(aBytes.end(), c.aList.begin(), c.aList.end());
        ExpectAssertions expected;
        TestSupport::ReadBytes(pList, aBytes);
        EXPECT_EQ(c.pExpectedAssertion, expected.Expressions());
        EXPECT_EQ(c.nIndex, pList->GetSubStateIndex());
        for (const TRawPtr<TAppState>& pEntry : pList->GetSubStateList())
            EXPECT_EQ(nullptr, pEntry.GetPtr()) << "no entry is read from beyond the snapshot's end";
    }
}

TEST_F(AppStateListTest, ItsHandlerAnswersOnlyEntryAndUpdate)
{
    m_pList->Start();
    TStateMachineInfo info;
    // Three states by five messages give 15 pairs, of which one is skipped and 14 go straight to
    // the handler. Entry is answered in the global state and in the list's running state, but not
    // in ID_TESTSTATE_Running, which is no state of the list.
    for (uint32_t nState : {GLOBAL_STATE, ID_LISTSTATE_Running, ID_TESTSTATE_Running}) {
        for (uint32_t nId : {MSG_Entry, MSG_Exit, MSG_Update, MSG_Finished, MSG_TestPing}) {
            if (nState == ID_LISTSTATE_Running && nId == MSG_Update)
                continue; // moves the list on: the sequencing tests cover it
            SCOPED_TRACE(testing::Message() << "state " << nState << " message " << nId);
            // A fresh info for each pair keeps a state change requested by one message from
            // showing up in the next check.
            info = TStateMachineInfo{};
            info.nCurrentState = nState;
            float fFrameTime = 0.0f;
            TMessage message(nId, nullptr, nullptr, &fFrameTime);
            bool bExpected = nId == MSG_Entry && nState != ID_TESTSTATE_Running;
            EXPECT_EQ(bExpected, m_pList->HandleStateEvent(m_pList->GetStateMachine(), &info, &message));
            EXPECT_EQ(nState == GLOBAL_STATE && nId == MSG_Entry, info.bChangeState);
        }
    }
}

// A package list that would run a state inside itself (naming itself, or a list that runs it)
// has that entry refused at its line and left out; the entries around it stay in order.
TEST_F(AppStateListTest, APackageEntryThatWouldRunTheListInsideItselfIsLeftOut)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Lists.xmp", "<tavPackage ContextMask='1'>\n"
                                      "<TTestState ID='$00000301'></TTestState>\n"
                                      "<TAppStateList ID='$00000302'><SubStateList>\n"
                                      "<Item>REF:$00000301</Item>\n"
                                      "<Item>REF:$00000302</Item>\n"
                                      "<Item>REF:$00000303</Item>\n"
                                      "</SubStateList></TAppStateList>\n"
                                      "<TAppStateList ID='$00000303'><SubStateList>\n"
                                      "<Item>REF:$00000302</Item>\n"
                                      "<Item>REF:$00000301</Item>\n"
                                      "</SubStateList></TAppStateList>\n"
                                      "</tavPackage>\n");
    ExpectAssertions assertions;
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Lists.xmp", ELoadMode::LOAD_AUTO);
    std::vector<std::string> reports;
    // Keeps the expression from its bracket on, so the file name plays no part: text ending in "
    // (5)" leaves "(5)". Without a bracket, find gives npos, npos + 1 wraps to 0 and the whole
    // expression is kept.
    for (const TestSupport::CapturedAssertion& captured : assertions.Captured())
        reports.push_back(captured.sExpression.substr(captured.sExpression.find(" (") + 1) + ": " + captured.sMessage);
    EXPECT_EQ((std::vector<std::string>{
                  "(5): $00000302: SubStateList: TAppStateList $00000302 is the state itself: an application state "
                  "cannot run inside itself; the entry is left out",
                  "(9): $00000303: SubStateList: TAppStateList $00000302 runs this state: an application state cannot "
                  "run inside itself; the entry is left out"}),
              reports);
    auto* pState = TInstance::FindInstance(0x301);
    auto* pOuter = static_cast<TAppStateList*>(TInstance::FindInstance(0x302));
    auto* pInner = static_cast<TAppStateList*>(TInstance::FindInstance(0x303));
    ASSERT_NE(nullptr, pOuter);
    ASSERT_NE(nullptr, pInner);
    // Two of the three items remain. In the inner list 301 moves up to index 0, since a refused
    // entry leaves no null slot behind, unlike one that has died.
    ASSERT_EQ(2u, pOuter->GetSubStateList().size());
    EXPECT_EQ(pState, pOuter->GetSubStateList()[0].GetPtr());
    EXPECT_EQ(pInner, pOuter->GetSubStateList()[1].GetPtr());
    ASSERT_EQ(1u, pInner->GetSubStateList().size());
    EXPECT_EQ(pState, pInner->GetSubStateList()[0].GetPtr());
}

} // namespace
