/*
 * Implements the recording activity and the helpers that the activity tests share. Its overrides
 * append entries to one log kept for the whole test program, and run a hook where a test has set
 * one. The fixture's SetUp clears that log and TakeLog empties it as it reads, so a trace holds
 * just what happened since the last look. The other helpers walk an activity's children and run
 * property reading and writing against an archive in memory.
 */
#include "ActivityFixture.h"

#include "TAV/ActivityFramework/SubActivityWalk.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Design/PointerProperty.h"

TAV_IMPLEMENT_CLASS(TTestActivity, TActivity, FACTORY_PRIORITY_ACTIVITY, 8);

namespace {

std::vector<std::string> g_aActivityLog;

} // namespace

void TTestActivity::Update(float fFrameTime)
{
    // Logged before the base class updates the children, so a parent's entry precedes theirs, as
    // in "R update, A update".
    LogActivity(this, "update");
    TActivity::Update(fFrameTime);
    if (m_fnOnUpdate)
        m_fnOnUpdate();
}

bool TTestActivity::HandleMessage(const TMessage& message)
{
    LogActivity(this, "got " + std::to_string(message.nId));
    m_LastMessage = message;
    if (m_fnOnMessage)
        m_fnOnMessage();
    // m_nHandledId starts as 0, so an activity left at its default takes a message with id 0
    // itself.
    if (message.nId == m_nHandledId)
        return true;
    return TActivity::HandleMessage(message);
}

void TTestActivity::OnSubActivityAdded(TActivity* pActivity) { LogActivity(this, "added " + NameOf(pActivity)); }

void TTestActivity::OnSubActivityRemoved(TActivity* pActivity)
{
    LogActivity(this, "removed " + NameOf(pActivity));
    if (m_fnOnRemoved)
        m_fnOnRemoved(pActivity);
}

void LogActivity(const TInstance* pInstance, const std::string& sWhat)
{
    g_aActivityLog.push_back(NameOf(pInstance) + " " + sWhat);
}

std::string NameOf(const TInstance* pInstance) { return PrintableName(pInstance->GetName()); }

std::vector<TActivity*> ChildrenOf(TActivity* pActivity)
{
    std::vector<TActivity*> aChildren;
    // Next() answers null after the last child, which ends the loop.
    for (TSubActivityWalk walk(pActivity); TActivity* pChild = walk.Next();)
        aChildren.push_back(pChild);
    return aChildren;
}

std::string WrittenProperties(TInstance* pInstance)
{
    TestSupport::ArchiveNode root;
    TestSupport::MemoryArchiveWriter writer(root);
    pInstance->WriteProperties(&writer);
    return root.Text();
}

std::vector<std::string> ReadProperties(TInstance* pInstance, std::vector<TestSupport::ArchiveNode> values)
{
    const TestSupport::ArchiveNode root = TestSupport::ArchiveNode::Group("", std::move(values));
    TestSupport::MemoryArchiveReader reader(root);
    pInstance->ReadProperties(&reader);
    return reader.m_Errors;
}

TestSupport::ArchiveNode ItemList(const char* pList, std::vector<std::string> aTexts)
{
    std::vector<TestSupport::ArchiveNode> aItems;
    for (std::string& sText : aTexts)
        aItems.push_back(TestSupport::ArchiveNode::Value("Item", std::move(sText)));
    return TestSupport::ArchiveNode::Group(pList, std::move(aItems));
}

std::string PointerText(const TInstance* pInstance)
{
    char sText[64];
    FormatPointer(pInstance, sText);
    return sText;
}

void ActivityTest::SetUp()
{
    ObjectModelTest::SetUp();
    g_aActivityLog.clear();
}

std::string ActivityTest::TakeLog()
{
    std::string sJoined;
    // No separator goes before the first entry: "A update" and "B update" give "A update, B
    // update", and an empty log gives "".
    for (const std::string& sEntry : g_aActivityLog)
        sJoined += (sJoined.empty() ? "" : ", ") + sEntry;
    g_aActivityLog.clear();
    return sJoined;
}

size_t ActivityTest::LogLength() const { return g_aActivityLog.size(); }
