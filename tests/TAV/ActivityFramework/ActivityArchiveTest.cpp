// Activities in packages and snapshots: what they write, how a package's tree is linked when the
// activities are initialised, and what happens to trees that the data got wrong.
#include "ActivityFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/SmallStack.h"
#include "TAV/ActivityFramework/ActivitySwitcher.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Core/Snapshot.h"
#include "TAV/Core/SnapshotReader.h"
#include "TAV/Core/SnapshotWriter.h"
#include "TAV/Core/TestClasses.h"
#include "TAV/Design/FactoryNode.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

using TestSupport::ArchiveNode;
using TestSupport::ExpectAssertions;

using ActivityArchiveTest = ActivityTest;

TEST_F(ActivityArchiveTest, WritesItsFiveValuesInOrder)
{
    TTestActivity* pRoot = Make("Root");
    TTestActivity* pChild = Make("Child");
    TTestActivity* pOther = Make("Other");
    pRoot->AddSubActivity(pChild);
    pRoot->AddSubActivity(pOther);
    pChild->SetMessageReceiver(pRoot);
    pOther->FinishQuietly();
    pChild->SetIsActive(false);
    EXPECT_EQ(WrittenProperties(pRoot), "IsFinished=false\nIsActive=true\nSubActivities\n  Item=" + PointerText(pChild) +
                                  "\nParentActivity=NULL\nMessageReceiver=NULL\n");
    EXPECT_EQ(WrittenProperties(pChild), "IsFinished=false\nIsActive=false\nSubActivities\nParentActivity=" + PointerText(pRoot) +
                                   "\nMessageReceiver=" + PointerText(pRoot) + "\n");
    EXPECT_EQ(WrittenProperties(pOther), "IsFinished=true\nIsActive=true\nSubActivities\n"
                               "ParentActivity=NULL\nMessageReceiver=NULL\n");
    pChild->SetMessageReceiver(nullptr);
}

TEST_F(ActivityArchiveTest, TreeReadFromAPackageIsLinkedOnceAtInitialize)
{
    TTestActivity* pParent = CreateNamed<TTestActivity>("P");
    TTestActivity* pFirst = CreateNamed<TTestActivity>("C1");
    TTestActivity* pSecond = CreateNamed<TTestActivity>("C2");
    EXPECT_EQ(ReadProperties(pParent, {ArchiveNode::Value("IsActive", "false"), ItemList("SubActivities", {"REF:C1", "REF:C2"})}),
              std::vector<std::string>{});
    for (TTestActivity* pChild : {pFirst, pSecond})
        EXPECT_EQ(ReadProperties(pChild, {ArchiveNode::Value("ParentActivity", "REF:P"),
                                ArchiveNode::Value("MessageReceiver", "REF:P")}),
                  std::vector<std::string>{});
    for (TTestActivity* pActivity : {pParent, pFirst, pSecond})
        pActivity->Initialize(true);
    EXPECT_FALSE(pParent->GetIsActive());
    EXPECT_EQ(ChildrenOf(pParent), (std::vector<TActivity*>{pFirst, pSecond}));
    EXPECT_EQ(pSecond->GetParentActivity(), pParent);
    EXPECT_EQ(pSecond->GetMessageReceiver(), pParent->GetReceiverInterface());
    EXPECT_EQ(TakeLog(), ""); // linked by the list: no OnSubActivityAdded
    for (TTestActivity* pChild : {pFirst, pSecond})
        pChild->SetMessageReceiver(nullptr);
}

// A reference to an instance of another class is named; the items after it are still read.
TEST_F(ActivityArchiveTest, ItemsThatNameNoActivityArePassedOver)
{
    TTestActivity* pParent = CreateNamed<TTestActivity>("P");
    TTestActivity* pChild = CreateNamed<TTestActivity>("C");
    CreateNamed<TTestThing>("Thing");
    pChild->SetParentActivity(pParent);
    EXPECT_EQ(ReadProperties(pParent, {ItemList("SubActivities", {"NULL", "REF:Thing", "REF:C"}),
                             ArchiveNode::Value("MessageReceiver", "REF:Thing")}),
              (std::vector<std::string>{
                  "REF:Thing names a TTestThing; it takes a TActivity: the reference is refused",
                  "REF:Thing names a TTestThing; it takes a IMessageReceiver: the reference is refused"}));
    EXPECT_EQ(ChildrenOf(pParent), std::vector<TActivity*>{pChild});
    EXPECT_EQ(pParent->GetMessageReceiver(), nullptr);
}

// Trees that the data got wrong are reported and mended at Initialize, so that nothing walks a
// circle or a list that is not the parent's.
TEST_F(ActivityArchiveTest, ListThatIsNotTheParentsLetsTheChildGo)
{
    TTestActivity* pLister = CreateNamed<TTestActivity>("L");
    TTestActivity* pParent = Make("P");
    TTestActivity* pOrphan = CreateNamed<TTestActivity>("O");
    TTestActivity* pAdopted = CreateNamed<TTestActivity>("A");
    ReadProperties(pLister, {ItemList("SubActivities", {"REF:O", "REF:A"})});
    pAdopted->SetParentActivity(pParent);
    ExpectAssertions expect;
    pOrphan->Initialize(true);
    pAdopted->Initialize(true);
    EXPECT_EQ(expect.Expressions(), "IsListedByParent(); IsListedByParent()");
    EXPECT_NE(expect.Captured()[0].sMessage.find("is listed by an activity that is not its parent"), std::string::npos);
    EXPECT_EQ(ChildrenOf(pLister), std::vector<TActivity*>{});
    EXPECT_EQ(ChildrenOf(pParent), std::vector<TActivity*>{pAdopted}); // moved to where it belongs
    EXPECT_EQ(TakeLog(), "P added A");
}

TEST_F(ActivityArchiveTest, CircleOfListsIsBrokenAtInitialize)
{
    TTestActivity* pX = CreateNamed<TTestActivity>("X");
    TTestActivity* pY = CreateNamed<TTestActivity>("Y");
    ReadProperties(pX, {ItemList("SubActivities", {"REF:Y"}), ArchiveNode::Value("ParentActivity", "REF:Y")});
    ReadProperties(pY, {ItemList("SubActivities", {"REF:X"}), ArchiveNode::Value("ParentActivity", "REF:X")});
    ExpectAssertions expect;
    pX->Initialize(true);
    pY->Initialize(true);
    EXPECT_EQ(expect.Expressions(), "IsListedByParent(); !IsSelfOrAncestor(pActivity)");
    EXPECT_EQ(ChildrenOf(pX), std::vector<TActivity*>{pY});
    EXPECT_EQ(ChildrenOf(pY), std::vector<TActivity*>{});
    EXPECT_EQ(pX->GetParentActivity(), nullptr);
    TakeLog();
    pX->Update(0.5f);
    EXPECT_EQ(TakeLog(), "X update, Y update");
}

TEST_F(ActivityArchiveTest, ActivityThatListsItselfIsLetGo)
{
    TTestActivity* pSelf = CreateNamed<TTestActivity>("S");
    ReadProperties(pSelf, {ItemList("SubActivities", {"REF:S"}), ArchiveNode::Value("ParentActivity", "REF:S")});
    ExpectAssertions expect;
    pSelf->Initialize(true);
    EXPECT_EQ(expect.Expressions(), "IsListedByParent(); !IsSelfOrAncestor(pActivity)");
    EXPECT_EQ(ChildrenOf(pSelf), std::vector<TActivity*>{});
    EXPECT_EQ(pSelf->GetParentActivity(), nullptr);
}

// --- declared properties --------------------------------------------------------------------

// The names of a class's own declared members and its bases', in walking order.
std::vector<std::string> MemberNames(const TMemberList* pList)
{
    std::vector<std::string> aNames;
    TMemberWalker walker(pList);
    while (TFactoryNode* pNode = walker.Next())
        aNames.push_back(pNode->GetName());
    return aNames;
}

TEST_F(ActivityArchiveTest, DeclaredPropertiesReachTheActivity)
{
    EXPECT_EQ(MemberNames(TActivitySwitcher::GetMemberList()),
              (std::vector<std::string>{"SelectedMemo", "SelectedActivity", "MessageReceiver", "ParentActivity",
                                        "SubActivities", "IsActive", "IsFinished", "(Context)", "(RefCount)",
                                        "(Name)", "(Ownership)", "(ID)"}));
    TTestActivity* pParent = Make("P");
    TTestActivity* pChild = Make("C");
    TTestActivity* pOther = Make("O");
    pParent->AddSubActivity(pChild);
    pParent->AddSubActivity(pOther);
    const TMemberList* pMembers = TActivity::GetMemberList();
    for (const char* pName : {"IsFinished", "ParentActivity", "SubActivities"})
        EXPECT_TRUE(FindMember(pMembers, pName)->IsReadOnly()) << pName;

    // The receiver is set and shown as the instance behind the interface.
    TFactoryNode* pReceiver = FindMember(pMembers, "MessageReceiver");
    EXPECT_TRUE(pReceiver->FromText(pChild, PointerText(pParent).c_str()));
    EXPECT_EQ(pChild->GetMessageReceiver(), pParent->GetReceiverInterface());
    char sText[64];
    pReceiver->ToText(pChild, sText);
    EXPECT_EQ(sText, PointerText(pParent));
    FindMember(pMembers, "ParentActivity")->ToText(pOther, sText);
    EXPECT_EQ(sText, PointerText(pParent));

    IPropertyContainer* pList = FindMember(pMembers, "SubActivities")->GetContainer();
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetCount(pParent), 2);
    std::vector<std::string> aItems;
    for (TContainerPosition* pPos = pList->Begin(pParent); pPos != nullptr; pList->Next(pPos)) {
        pList->ItemToText(pPos, sText);
        aItems.push_back(sText);
    }
    EXPECT_EQ(aItems, (std::vector<std::string>{PointerText(pChild), PointerText(pOther)}));

    FindMember(pMembers, "IsActive")->FromText(pParent, "false");
    EXPECT_FALSE(pParent->GetIsActive());
    pChild->SetMessageReceiver(nullptr);
}

// --- switcher -------------------------------------------------------------------------------

TEST_F(ActivityArchiveTest, SwitcherStoresItsSelectionWithoutSelecting)
{
    TActivitySwitcher* pSwitcher = Make<TActivitySwitcher>("S");
    TTestActivity* pWalk = Make("W");
    TTestActivity* pRun = Make("R");
    pSwitcher->AddActivity(pWalk, "walk");
    pSwitcher->AddActivity(pRun, "run");
    pSwitcher->SetSelectedActivity(1);
    const std::string sWritten = WrittenProperties(pSwitcher);
    EXPECT_NE(sWritten.find("MessageReceiver=NULL\nSelectedActivity=1\nSelectedMemo=            run\n"),
              std::string::npos)
        << sWritten;

    TakeLog();
    ReadProperties(pSwitcher, {ArchiveNode::Value("SelectedActivity", "0"), ArchiveNode::Value("SelectedMemo", "anything")});
    EXPECT_EQ(pSwitcher->GetSelectedActivity(), 0);
    EXPECT_STREQ(pSwitcher->GetSelectedMemo(), "anything");
    pSwitcher->Update(0.5f);
    EXPECT_EQ(TakeLog(), "R update"); // still the entry selected before

    // Set as a property, the index selects.
    EXPECT_TRUE(FindMember(TActivitySwitcher::GetMemberList(), "SelectedActivity")->FromText(pSwitcher, "0"));
    pSwitcher->Update(0.5f);
    EXPECT_EQ(TakeLog(), "W update");
    EXPECT_STREQ(pSwitcher->GetSelectedMemo(), "           walk");

    // A memo longer than the field is cut to it.
    ReadProperties(pSwitcher, {ArchiveNode::Value("SelectedMemo", "a memo of twenty-six chars")});
    EXPECT_STREQ(pSwitcher->GetSelectedMemo(), "a memo of twent");
    pSwitcher->Destroy();
}

// --- snapshots ------------------------------------------------------------------------------

TEST_F(ActivityArchiveTest, SnapshotRestoresTheTree)
{
    TTestActivity* pRoot = Make("Root");
    TTestActivity* pChild = Make("Child");
    TTestActivity* pGrandchild = Make("Grandchild");
    TActivitySwitcher* pSwitcher = Make<TActivitySwitcher>("Switcher");
    pRoot->AddSubActivity(pChild);
    pChild->AddSubActivity(pGrandchild);
    pRoot->AddSubActivity(pSwitcher);
    pGrandchild->SetMessageReceiver(pRoot);
    pChild->SetIsActive(false);
    pSwitcher->AddActivity(pChild, "child");
    pSwitcher->SetSelectedActivity(0);

    std::vector<uint8_t> buffer(16384);
    TSnapshotWriter writer(buffer);
    ASSERT_TRUE(writer.Save(ALL_CONTEXTS, nullptr));
    buffer.resize(writer.GetSize());
    pSwitcher->RemoveActivity(pChild); // the entries are not part of the snapshot
    pGrandchild->SetMessageReceiver(nullptr);
    TakeLog();

    TSnapshotReader reader(buffer);
    ASSERT_TRUE(reader.Restore(nullptr));
    // The old tree is gone; the restored activities were linked by their lists, not added.
    EXPECT_EQ(TakeLog().find("added"), std::string::npos);
    auto* pNewRoot = Cast<TActivity>(FindInstanceByName("Root"));
    auto* pNewChild = Cast<TActivity>(FindInstanceByName("Child"));
    auto* pNewGrandchild = Cast<TActivity>(FindInstanceByName("Grandchild"));
    auto* pNewSwitcher = Cast<TActivitySwitcher>(FindInstanceByName("Switcher"));
    ASSERT_TRUE(pNewRoot && pNewChild && pNewGrandchild && pNewSwitcher);
    EXPECT_EQ(ChildrenOf(pNewRoot), (std::vector<TActivity*>{pNewChild, pNewSwitcher}));
    EXPECT_EQ(ChildrenOf(pNewChild), std::vector<TActivity*>{pNewGrandchild});
    EXPECT_EQ(pNewGrandchild->GetParentActivity(), pNewChild);
    EXPECT_EQ(pNewGrandchild->GetMessageReceiver(), pNewRoot->GetReceiverInterface());
    EXPECT_FALSE(pNewChild->GetIsActive());
    EXPECT_EQ(pNewSwitcher->GetSelectedActivity(), 0);
    EXPECT_STREQ(pNewSwitcher->GetSelectedMemo(), "          child");
    pNewGrandchild->SetMessageReceiver(nullptr);
}

// A snapshot read into one activity, its references standing for the live activities given.
class TSnapshotOfLiveActivities : public TSnapshot {
public:
    TSnapshotOfLiveActivities(std::span<uint8_t> buffer, std::vector<TActivity*> referenced) : TSnapshot(buffer)
    {
        for (size_t i = 0; i < referenced.size(); ++i)
            MapCookie(static_cast<uint32_t>(i + 1), static_cast<TInstance*>(referenced[i]));
    }
};

// A snapshot's list that names an activity at or above the one it is read into is refused: the
// lists would run in a circle. Here the top's list read into the leaf of the deepest chain a tree
// may hold, on a small stack.
TEST_F(ActivityArchiveTest, SnapshotListThatClosesACircleThroughADeepChainIsRefused)
{
    constexpr size_t DEPTH = TActivity::MAX_TREE_LEVELS;
    std::vector<TTestActivity*> chain;
    for (size_t i = 0; i < DEPTH; ++i)
        chain.push_back(Create<TTestActivity>());
    chain[DEPTH - 2]->SetName("Parent");
    // Linked from the bottom up: each parent is in no list yet as it takes its child.
    for (size_t i = DEPTH - 1; i > 0; --i)
        chain[i - 1]->AddSubActivity(chain[i]);
    TTestActivity* pLeaf = chain.back();
    std::vector<uint8_t> buffer(64);
    TSnapshot written(buffer);
    chain.front()->WriteSnapshot(&written); // its list: the second of the chain, cookie 1
    TakeLog();

    ExpectAssertions expect;
    TestSupport::OnSmallStack([&] {
        TSnapshotOfLiveActivities read(buffer, {chain[1]});
        pLeaf->ReadSnapshot(&read);
    });
    ASSERT_EQ(expect.Count(), 1u) << expect.Expressions();
    EXPECT_EQ(expect.Captured()[0].sExpression, "snapshot data refused");
    EXPECT_NE(expect.Captured()[0].sMessage.find(", which is itself or above it"), std::string::npos)
        << expect.Captured()[0].sMessage;
    EXPECT_EQ(ChildrenOf(pLeaf), std::vector<TActivity*>{});
    // The top's parent, none, was read too: the leaf goes back to its own.
    ReadProperties(pLeaf, {ArchiveNode::Value("ParentActivity", "REF:Parent")});
    EXPECT_EQ(pLeaf->GetParentActivity(), chain[DEPTH - 2]);
}

TEST_F(ActivityArchiveTest, SnapshotCutShortStopsTheChildList)
{
    // The flags, then a count of children far beyond what the buffer holds.
    uint8_t aBytes[] = {0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    TSnapshot snapshot(aBytes);
    TTestActivity* pActivity = Make("A");
    ExpectAssertions expect;
    pActivity->ReadSnapshot(&snapshot);
    EXPECT_TRUE(snapshot.HasFailed());
    EXPECT_EQ(expect.Count(), 1u) << expect.Expressions();
    EXPECT_EQ(ChildrenOf(pActivity), std::vector<TActivity*>{});
}

} // namespace
