// Containers in packages and snapshots: their flags and their dependency list.
#include "Game/Engine/ActorSystem/ActivityContainer.h"

#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Core/SnapshotReader.h"
#include "TAV/Core/SnapshotWriter.h"
#include "TAV/Design/FactoryNode.h"
#include "TestContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::ArchiveNode;
using TestSupport::DebugOutputCapture;
using TestSupport::ExpectAssertions;

// The container entries of a dependency list, NULL for those that died.
std::vector<TActivityContainer*> DependenciesOf(const TActivityContainer* pContainer)
{
    // Entries keep their places, so a test can compare order, duplicates and dead entries in one
    // go.
    std::vector<TActivityContainer*> aDependencies;
    for (const TRawPtr<TActivityContainer>& pEntry : pContainer->GetDependencyList())
        aDependencies.push_back(pEntry.GetLivePtr());
    return aDependencies;
}

using ContainerArchiveTest = ActivityTest;

// Checks the archive text of a container and then the same list through its member declaration, so
// that both ways of reading the dependencies agree.
TEST_F(ContainerArchiveTest, WritesTheFlagsAndTheDependenciesAfterTheActivity)
{
    TTestContainer* pContainer = Make<TTestContainer>("C");
    TTestContainer* pFirst = Make<TTestContainer>("D1");
    TTestContainer* pSecond = Make<TTestContainer>("D2");
    pContainer->AddDependency(pFirst);
    pContainer->AddDependency(pSecond);
    // A second entry for the same container is kept, not merged: the list is now D1, D2, D1.
    pContainer->AddDependency(pFirst);
    pContainer->SetDontUpdateThisFrame(true);
    {
        // Destroying an instance that is still referenced writes a debug message; the capture
        // keeps it out of the test's output.
        DebugOutputCapture quiet;
        pSecond->Destroy(); // its entry stays, and is written as NULL
    }
    // The activity's own properties come first, then the three flags, then one Item per entry. The
    // dead D2 holds its place as NULL between the two entries of D1.
    EXPECT_EQ(WrittenProperties(pContainer), "IsFinished=false\nIsActive=true\nSubActivities\nParentActivity=NULL\n"
                                             "MessageReceiver=NULL\nIsUpdatedThisFrame=false\n"
                                             "DontUpdateThisFrame=true\nBeingUpdated=false\nDependencyList\n  Item=" +
                                                 PointerText(pFirst) + "\n  Item=NULL\n  Item=" + PointerText(pFirst) +
                                                 "\n");

    // The declared list shows the same entries.
    IPropertyContainer* pList = FindMember(TActivityContainer::GetMemberList(), "DependencyList")->GetContainer();
    ASSERT_NE(pList, nullptr);
    std::string sItems;
    char sText[64];
    // Next moves pPos itself and leaves it null after the last item, which ends the loop.
    for (TContainerPosition* pPos = pList->Begin(pContainer); pPos != nullptr; pList->Next(pPos)) {
        pList->ItemToText(pPos, sText);
        sItems += std::string(sText) + ";";
    }
    EXPECT_EQ(sItems, PointerText(pFirst) + ";NULL;" + PointerText(pFirst) + ";");
    // FromText writes straight into the member, so the flag is set here although no update is
    // under way.
    EXPECT_TRUE(FindMember(TActivityContainer::GetMemberList(), "BeingUpdated")->FromText(pContainer, "true"));
    EXPECT_TRUE(pContainer->GetBeingUpdated());
    // Left set, the flag would make a later update of this container look like a cycle.
    pContainer->SetBeingUpdated(false);
}

// Reads the list three times into the same container: absent, with items that are refused, and
// with a name that does not exist. Each result is compared with the list the read before it left.
TEST_F(ContainerArchiveTest, DependencyListReadReplacesTheDependencies)
{
    TTestContainer* pContainer = Make<TTestContainer>("C");
    TTestContainer* pKept = Make<TTestContainer>("K");
    TTestContainer* pFirst = Make<TTestContainer>("D1");
    TTestContainer* pSecond = Make<TTestContainer>("D2");
    Make("Plain");
    pContainer->AddDependency(pKept);

    // Absent: the list stays as it is.
    EXPECT_EQ(ReadProperties(pContainer, {ArchiveNode::Value("IsUpdatedThisFrame", "true")}),
              std::vector<std::string>{});
    // The read did take effect, so the untouched list below is not due to a read that did nothing.
    EXPECT_TRUE(pContainer->GetIsUpdatedThisFrame());
    EXPECT_EQ(DependenciesOf(pContainer), std::vector<TActivityContainer*>{pKept});

    // Present: emptied, then filled in order; items that name no container are passed over, one
    // that names an instance of another class with an error of the file.
    EXPECT_EQ(ReadProperties(pContainer, {ItemList("DependencyList", {"REF:D2", "NULL", "REF:Plain", "REF:D1"})}),
              std::vector<std::string>{
                  "REF:Plain names a TTestActivity; it takes a TActivityContainer: the reference is refused"});
    // K is gone because the list was emptied first. Of the four items only D2 and D1 name
    // containers, and they keep the order of the file, not that of creation.
    EXPECT_EQ(DependenciesOf(pContainer), (std::vector<TActivityContainer*>{pSecond, pFirst}));

    // An item that names nothing at all is an error of the file; the items after it are read.
    const std::vector<std::string> aErrors =
        ReadProperties(pContainer, {ItemList("DependencyList", {"REF:D1", "REF:Nobody", "REF:D2"})});
    // Stops the test before aErrors[0] is read from an empty vector.
    ASSERT_EQ(aErrors.size(), 1u);
    EXPECT_NE(aErrors[0].find("REF:Nobody"), std::string::npos) << aErrors[0];
    // D2 stands after the unknown name, so its presence shows that the error did not end the
    // reading.
    EXPECT_EQ(DependenciesOf(pContainer), (std::vector<TActivityContainer*>{pFirst, pSecond}));
}

// Saves a small tree, restores it and checks both the restored data and how the tree updates with
// it.
TEST_F(ContainerArchiveTest, SnapshotRestoresFlagsAndDependencies)
{
    TTestContainer* pTop = Make<TTestContainer>("Top");
    TTestContainer* pLeft = Make<TTestContainer>("Left");
    TTestContainer* pRight = Make<TTestContainer>("Right");
    pTop->AddSubActivity(pLeft);
    pTop->AddSubActivity(pRight);
    pLeft->AddDependency(pRight);
    // Listed twice on purpose: the snapshot has to bring back both entries.
    pLeft->AddDependency(pRight);
    pRight->SetDontUpdateThisFrame(true);

    std::vector<uint8_t> buffer(16384);
    TSnapshotWriter writer(buffer);
    ASSERT_TRUE(writer.Save(ALL_CONTEXTS, nullptr));
    // Cut to the bytes really written, so that the reader does not run into the unused rest of the
    // buffer.
    buffer.resize(writer.GetSize());
    TSnapshotReader reader(buffer);
    ASSERT_TRUE(reader.Restore(nullptr));

    // A full restore replaces the instances, so the old pointers must not be used from here on;
    // the new ones are found by name.
    auto* pNewTop = Cast<TActivityContainer>(FindInstanceByName("Top"));
    auto* pNewLeft = Cast<TActivityContainer>(FindInstanceByName("Left"));
    auto* pNewRight = Cast<TActivityContainer>(FindInstanceByName("Right"));
    ASSERT_TRUE(pNewTop && pNewLeft && pNewRight);
    EXPECT_EQ(ChildrenOf(pNewTop), (std::vector<TActivity*>{pNewLeft, pNewRight}));
    EXPECT_EQ(DependenciesOf(pNewLeft), (std::vector<TActivityContainer*>{pNewRight, pNewRight}));
    EXPECT_TRUE(pNewRight->GetDontUpdateThisFrame());
    // Drops what was logged so far, leaving the trace of the update alone.
    TakeLog();
    pNewTop->Update(0.5f);
    // Left enters its dependency Right before its own step, but Right carries the restored
    // DontUpdateThisFrame and logs nothing, neither there nor later as Top's child.
    EXPECT_EQ(TakeLog(), "Top self, Left self");
}

} // namespace
