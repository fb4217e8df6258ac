// Damaged snapshots whose lists of children would make containers run in a circle, cut short
// at the end: the restore refuses the item, fails, and tears down what it made.
#include "Game/Engine/ActorSystem/ActivityContainer.h"

#include "ListCycleSnapshot.h"
#include "Support/AssertionCapture.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/InstanceMap.h"
#include "TAV/Core/SnapshotReader.h"
#include "TAV/Core/SnapshotWriter.h"
#include "TestContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;

struct CycleCase {
    const char* pName;
    bool bPartial;
    bool bRing; // else the top container lists itself
};

class ContainerCycleTest : public ActivityTest, public testing::WithParamInterface<CycleCase> {};

TEST_P(ContainerCycleTest, RestoreRefusesTheItemFailsAndLeavesNothing)
{
    // Top lists Middle, Middle lists Leaf; the damage makes Top list itself, or Middle list Top.
    TTestContainer* pTop = Make<TTestContainer>("Top");
    TTestContainer* pMiddle = Make<TTestContainer>("Middle");
    TTestContainer* pLeaf = Make<TTestContainer>("Leaf");
    pTop->AddSubActivity(pMiddle);
    pMiddle->AddSubActivity(pLeaf);

    TInstanceMap selection(257);
    for (TInstance* pInstance : {static_cast<TInstance*>(pTop), static_cast<TInstance*>(pMiddle),
                                 static_cast<TInstance*>(pLeaf)})
        selection.Set(pInstance->GetId(), pInstance);
    std::vector<uint8_t> buffer(16384);
    TSnapshotWriter writer(buffer);
    ASSERT_TRUE(writer.Save(ALL_CONTEXTS, GetParam().bPartial ? &selection : nullptr));
    buffer.resize(writer.GetSize());
    if (GetParam().bRing)
        ASSERT_TRUE(Fuzz::RelistAndCut(buffer, pTop, pMiddle, pLeaf, pTop));
    else
        ASSERT_TRUE(Fuzz::RelistAndCut(buffer, nullptr, pTop, pMiddle, pTop));

    const int nBefore = TTestContainer::GetFactory()->CountInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS);
    ExpectAssertions expected;
    TSnapshotReader reader(buffer);
    TInstanceMap restored(257);
    EXPECT_FALSE(reader.Restore(GetParam().bPartial ? &restored : nullptr));
    EXPECT_NE(std::string::npos, expected.Expressions().find("snapshot data refused")) << expected.Expressions();
    // A full restore replaced the three with what it made and then tore that down; a partial
    // one added to them and took its additions back.
    const int nAfter = TTestContainer::GetFactory()->CountInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS);
    EXPECT_EQ(GetParam().bPartial ? nBefore : 0, nAfter);
}

INSTANTIATE_TEST_SUITE_P(Damaged, ContainerCycleTest,
                         testing::Values(CycleCase{"FullSelf", false, false}, CycleCase{"PartialSelf", true, false},
                                         CycleCase{"FullRing", false, true}, CycleCase{"PartialRing", true, true}),
                         [](const testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.pName); });

} // namespace
