// The clock's and the timer's declared properties and their package forms.
#include "Game/Engine/General/Clock.h"

#include "ClockHelpers.h"
#include "Support/ScopedCounter.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Design/FactoryNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::ArchiveNode;
using TestSupport::MemoryArchiveReader;
using TestSupport::MemoryArchiveWriter;
using TestSupport::RefText;

// These tests run the clock on a counter of 1000 ticks a second that moves only when a test
// advances it, so times come out as exact text such as 0.25.
class ClockArchiveTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        m_pClock = CreateInitialized<TClock>();
    }

    // Initialised instances have the ids that references name.
    template <class T>
    T* CreateInitialized()
    {
        T* pInstance = Create<T>();
        pInstance->Initialize(false);
        return pInstance;
    }

    TTimer* StartTimer(float fInterval)
    {
        return TestSupport::StartOn(m_pClock, CreateInitialized<TTimer>(), fInterval);
    }

    // Finds the member by its declared name and lets it write the instance's value as text, so a
    // test compares what the property shows and not what a getter returns. The name has to be in
    // the list, as the result of the lookup is used at once.
    static std::string Text(const TMemberList* pMembers, const char* pName, TInstance* pInstance)
    {
        char sText[256] = "";
        FindMember(pMembers, pName)->ToText(pInstance, sText);
        return sText;
    }

    // Built before SetUp runs, so the clock created there already starts from this counter at tick
    // 0.
    TestSupport::ScopedCounter m_Counter{1000, 0};
    TClock* m_pClock = nullptr;
};

TEST_F(ClockArchiveTest, DeclaredPropertiesShowTheStateAndOnlyTheSettersWrite)
{
    // The clock stands at 0.5 when the timer starts, so an interval of 0.25 gives the schedule
    // 0.75. One update is too few for a measurement, which leaves FrameRate at 0.
    m_Counter->AdvanceSeconds(0.5);
    m_pClock->Update();
    TTimer* pTimer = StartTimer(0.25f);
    struct Case {
        const TMemberList* pMembers;
        TInstance* pInstance;
        const char* pName;
        const char* pText;
        bool bReadOnly;
    };
    const Case cases[] = {
        {TTimer::GetMemberList(), pTimer, "Interval", "0.25", false},
        {TTimer::GetMemberList(), pTimer, "ElapsedCount", "0", false},
        {TTimer::GetMemberList(), pTimer, "Schedule", "0.75", true},
        {TTimer::GetMemberList(), pTimer, "IsRunning", "true", true},
        {TClock::GetMemberList(), m_pClock, "TotalTime", "0.5", false},
        {TClock::GetMemberList(), m_pClock, "DeltaTime", "0.5", false},
        {TClock::GetMemberList(), m_pClock, "FrameRate", "0", true},
        {TClock::GetMemberList(), m_pClock, "FrameCount", "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(c.pText, Text(c.pMembers, c.pName, c.pInstance));
        EXPECT_EQ(c.bReadOnly, FindMember(c.pMembers, c.pName)->IsReadOnly());
    }
    EXPECT_EQ(RefText(m_pClock), Text(TTimer::GetMemberList(), "Clock", pTimer));
    EXPECT_TRUE(FindMember(TTimer::GetMemberList(), "Clock")->IsReadOnly());
    IPropertyContainer* pTimers = FindMember(TClock::GetMemberList(), "Timers")->GetContainer();
    ASSERT_NE(nullptr, pTimers);
    EXPECT_EQ(1, pTimers->GetCount(m_pClock));
}

TEST_F(ClockArchiveTest, WritesItsTimersInDueOrderAndReadsThemBackOntoTheClock)
{
    // The timer due later is started first, so the order in the written list can only come from
    // the due times, 1 before 2.
    TTimer* pLate = StartTimer(2.0f);
    TTimer* pEarly = StartTimer(1.0f);
    m_Counter->AdvanceSeconds(0.25);
    m_pClock->Update();

    ArchiveNode written;
    MemoryArchiveWriter writer(written);
    m_pClock->WriteProperties(&writer);
    EXPECT_EQ("Timers\n"
              "  Item=" + RefText(pEarly) + "\n"
              "  Item=" + RefText(pLate) + "\n"
              "TotalTime=0.25\n"
              "DeltaTime=0.25\n"
              "FrameRate=0\n"
              "FrameCount=1\n",
              written.Text());
    ArchiveNode timer;
    MemoryArchiveWriter timerWriter(timer);
    pEarly->WriteProperties(&timerWriter);
    EXPECT_EQ("Clock=" + RefText(m_pClock) + "\nInterval=1\nElapsedCount=0\nSchedule=1\n", timer.Text());

    // A second clock takes the timers once the first has let them go.
    TClock* pCopy = CreateInitialized<TClock>();
    // A clock that reads its list refuses a timer that is still on another clock, so both items
    // would be reported without this. The node was filled above and keeps its items.
    m_pClock->GetTimers().Clear();
    MemoryArchiveReader reader(written);
    // The copy has had no update of its own, so its time of 0.25 and its frame count of 1 can only
    // come from the node.
    pCopy->ReadProperties(&reader);
    EXPECT_TRUE(reader.m_Errors.empty());
    EXPECT_EQ((std::vector<TTimer*>{pEarly, pLate}), TestSupport::TimersOf(pCopy));
    EXPECT_FLOAT_EQ(0.25f, pCopy->GetTotalTime());
    EXPECT_EQ(1, pCopy->GetFrameCount());
}

TEST_F(ClockArchiveTest, ATimerListedTwiceOrAlreadyOnAClockIsReported)
{
    TTimer* pElsewhere = StartTimer(1.0f);
    TTimer* pFree = CreateInitialized<TTimer>();
    // The first item is taken, the second is refused because its timer is on m_pClock, and the
    // third is refused because the first item has already put that timer on this clock: two errors
    // from three items.
    ArchiveNode file = ArchiveNode::Group("", {ArchiveNode::Group("Timers", {
        ArchiveNode::Value("Item", RefText(pFree)),
        ArchiveNode::Value("Item", RefText(pElsewhere)),
        ArchiveNode::Value("Item", RefText(pFree)),
    })});
    TClock* pClock = CreateInitialized<TClock>();
    MemoryArchiveReader reader(file);
    pClock->ReadProperties(&reader);
    ASSERT_EQ(2u, reader.m_Errors.size());
    EXPECT_NE(std::string::npos, reader.m_Errors[0].find("is already on a clock"));
    EXPECT_EQ(1, pClock->GetTimers().GetCount());
    EXPECT_EQ(1, m_pClock->GetTimers().GetCount());
    // Nothing called Start on this timer; being put into the clock's list by the read is enough to
    // make it count as running.
    EXPECT_TRUE(pFree->GetIsRunning());
}

} // namespace
