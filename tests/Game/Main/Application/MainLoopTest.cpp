#include "ShellDoubles.h"

#include "Game/Engine/General/Clock.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/LiveInstanceReport.h"
#include "Platform/System/Session.h"
#include "Support/AssertionCapture.h"
#include "TAV/Sound/SoundMgrXBox.h"
#include "Support/DataDrive.h"
#include "Support/DebugOutputCapture.h"
#include "Support/FileSizeLimit.h"
#include "Support/ScopedCounter.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/ObjectModelFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

void CountOne(TInstance*, void* pUser) { ++*static_cast<uint32_t*>(pUser); }

uint32_t LiveInstances()
{
    uint32_t nCount = 0;
    ForEachInstance(INSTANCE_LISTS_ALL, ALL_CONTEXTS, CountOne, &nCount);
    return nCount;
}

// An application whose top state runs three test states, each done at its first update.
class MainLoopTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        TTestState::s_aLog.clear();
        g_pShellTestCounter = &*m_Counter;
        m_pMain = Create<TProbeMainState>();
        m_pMain->SetStateAttractMode(MakeState("attract"));
        m_pMain->SetStateGame(MakeState("game"));
        m_pMain->SetStateEndMode(MakeState("end"));
        m_pApplication = Create<TApplication>();
        m_pApplication->SetAppStateMain(m_pMain);
    }

    void TearDown() override
    {
        g_pShellTestCounter = nullptr;
        Platform::SessionStop();
        ObjectModelTest::TearDown();
    }

    TTestState* MakeState(const char* pName)
    {
        TTestState* pState = Create<TTestState>();
        pState->m_sName = pName;
        pState->m_nDoneAtUpdate = 1;
        return pState;
    }

    // With a sound manager, initialised: ready to run.
    void Prepare()
    {
        m_pApplication->SetSoundMgr(Create<TSoundMgrXBox>());
        m_pApplication->Initialize(false);
    }

    TestSupport::DataDrive m_Drive;
    TestSupport::ScopedCounter m_Counter;
    TProbeMainState* m_pMain = nullptr;
    TApplication* m_pApplication = nullptr;
};

// Each sub-state runs until done; one frame passes between them, in which the main state is the
// deepest; the frame in which the main state is done is complete, and no frame follows it.
TEST_F(MainLoopTest, StatesFollowOneFrameApartAndTheLastFrameIsComplete)
{
    Prepare();
    m_pMain->m_pGarbageWhenDone.Assign(TClock::GetFactory()->CreateInstance());
    m_pMain->m_fLastRenderSeconds = 3.0;
    m_pApplication->Run();

    EXPECT_EQ("attract:entry "
              "attract:reset attract:begin attract:update main:end main:render "
              "main:begin main:update game:entry game:end game:render "
              "game:begin game:update main:end main:render "
              "main:begin main:update end:entry end:end end:render "
              "end:begin end:update main:end main:render "
              "main:begin main:update main:end main:render main:garbage-gone",
              TakeLog());
    // The timer ticked after that render, and the count came after the garbage went.
    EXPECT_FLOAT_EQ(3.0f, m_pApplication->GetFrameTimer().GetDeltaTime());
    EXPECT_EQ(LiveInstances(), m_pApplication->GetNumInstances());
    EXPECT_FALSE(m_pApplication->GetRequestReset());
}

// One line per class with live instances, "Factory %-32s #instances %d\r\n"; a class whose
// instances have all gone writes none.
TEST_F(MainLoopTest, FactoryDumpListsTheClassesWithInstances)
{
    Prepare();
    m_pMain->m_pGarbageWhenDone.Assign(TClock::GetFactory()->CreateInstance());
    m_pApplication->Run();

    std::string sDump = m_Drive.ReadFile("Factories.txt");
    EXPECT_NE(std::string::npos, sDump.find("Factory TTestState                       #instances 3\r\n")) << sDump;
    EXPECT_NE(std::string::npos, sDump.find("Factory TApplication                     #instances 1\r\n")) << sDump;
    EXPECT_EQ(std::string::npos, sDump.find("TClock")) << sDump;
    size_t nLines = 0;
    for (size_t nEnd = sDump.find("\r\n"); nEnd != std::string::npos; nEnd = sDump.find("\r\n", nEnd + 2))
        ++nLines;
    EXPECT_EQ(5u, nLines) << sDump;
    EXPECT_EQ(0u, m_Drive.ReadFile("Instances.xml").find("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n\n<tavDocument"));
}

// A dump that cannot be written says which file and why, asserts nothing, and leaves the dump
// before it whole with nothing beside it: a folder in its place, or a size limit ("ulimit -f")
// that stops the writing in the middle. The other dump is written all the same.
struct DumpFailure {
    const char* pFolder;  // laid as a folder where the dump goes, or nullptr
    size_t nSizeLimit;    // 0: none
    const char* pWarning;
    const char* pWritten; // the dump that is written all the same
};

class DumpFailureTest : public MainLoopTest, public testing::WithParamInterface<DumpFailure> {};

TEST_P(DumpFailureTest, NamesTheCauseAndKeepsTheDumpBefore)
{
    const DumpFailure& c = GetParam();
    const std::filesystem::path folder(m_Drive.HostFolder());
    if (c.pFolder != nullptr)
        std::filesystem::create_directory(folder / c.pFolder);
    else
        m_Drive.WriteFile("Instances.xml", "the dump before");
    Prepare();
    TestSupport::DebugOutputCapture output;
    {
        std::optional<TestSupport::FileSizeLimit> limit;
        if (c.nSizeLimit != 0)
            limit.emplace(c.nSizeLimit);
        m_pApplication->Run();
    }
    EXPECT_NE(std::string::npos, output.Text().find(c.pWarning)) << output.Text();
    EXPECT_FALSE(m_Drive.ReadFile(c.pWritten).empty());
    if (c.pFolder == nullptr) {
        EXPECT_EQ("the dump before", m_Drive.ReadFile("Instances.xml"));
    } else {
        EXPECT_TRUE(std::filesystem::is_directory(folder / c.pFolder));
    }
    size_t nEntries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        static_cast<void>(entry);
        ++nEntries;
    }
    EXPECT_EQ(2u, nEntries) << "a file of the dumps' own was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    MainLoopTest, DumpFailureTest,
    testing::Values(
        DumpFailure{"Factories.txt", 0,
                    "Warning: D:\\Factories.txt cannot be written (Is a directory); the factory dump is skipped\n",
                    "Instances.xml"},
        DumpFailure{"Instances.xml", 0,
                    "Warning: D:\\Instances.xml cannot be written (Is a directory); the instance dump is skipped\n",
                    "Factories.txt"},
        // The factory dump of this application fits under the limit; its instance dump does not.
        DumpFailure{nullptr, 512,
                    "Warning: D:\\Instances.xml cannot be written (File too large); the instance dump is skipped\n",
                    "Factories.txt"}));

TEST_F(MainLoopTest, FrameCapEndsTheLoopAfterItsFrameWithTheDumps)
{
    Prepare();
    Platform::SessionSettings settings;
    settings.nFrameCap = 2;
    Platform::SessionStart(settings);
    m_pApplication->Run();

    EXPECT_EQ("attract:entry "
              "attract:reset attract:begin attract:update main:end main:render "
              "main:begin main:update game:entry game:end game:render",
              TakeLog());
    EXPECT_FALSE(m_pMain->GetIsDone());
    EXPECT_FALSE(m_Drive.ReadFile("Factories.txt").empty());
}

// Switched on, the live instance report prints the count the loop took at the end of a frame:
// the last line holds the count after the garbage of the last frame went.
TEST_F(MainLoopTest, LiveInstanceReportPrintsTheCountOfTheFrame)
{
    Prepare();
    m_pMain->m_pGarbageWhenDone.Assign(TClock::GetFactory()->CreateInstance());
    Platform::SessionSettings settings;
    settings.fFixedStep = 1.0;
    Platform::SessionStart(settings);
    GetLiveInstanceReport().SetPeriod(0.5);
    TestSupport::DebugOutputCapture output;
    m_pApplication->Run();
    GetLiveInstanceReport().SetPeriod(0);

    std::string sText = output.Text();
    const std::string sLine = "Live instances: ";
    size_t nLast = sText.rfind(sLine);
    ASSERT_NE(std::string::npos, nLast) << sText;
    EXPECT_EQ(m_pApplication->GetNumInstances(), std::stoul(sText.substr(nLast + sLine.size()))) << sText;
    EXPECT_EQ(LiveInstances(), m_pApplication->GetNumInstances());
}

TEST_F(MainLoopTest, MissingSoundManagerIsReportedEveryFrame)
{
    m_pApplication->Initialize(false);
    TestSupport::ExpectAssertions expected;
    m_pApplication->Run();
    EXPECT_EQ(6u, expected.Count());
    EXPECT_TRUE(m_pMain->GetIsDone());
}

TEST_F(MainLoopTest, RunWithoutInputManagerOrTopStateReportsAndReturns)
{
    struct Case {
        bool bInitialize;
        bool bTopState;
        const char* pExpression;
    };
    for (Case c : {Case{false, true, "m_pInputMgr != NULL"}, Case{true, false, "m_pAppStateMain != NULL"}}) {
        SCOPED_TRACE(c.pExpression);
        TApplication* pApplication = Create<TApplication>();
        if (c.bInitialize)
            pApplication->Initialize(false);
        if (c.bTopState)
            pApplication->SetAppStateMain(m_pMain);
        TestSupport::ExpectAssertions expected;
        pApplication->Run();
        ASSERT_EQ(1u, expected.Count());
        EXPECT_EQ(c.pExpression, expected.Captured()[0].sExpression);
        EXPECT_EQ("", TakeLog());
        EXPECT_EQ("", m_Drive.ReadFile("Factories.txt"));
        MarkAsGarbage(pApplication);
        TerminateGarbage();
    }
}

} // namespace
