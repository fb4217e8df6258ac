// The keypoints as level packages hold them: each kind's value after "Position", the defaults of
// what a package leaves out, and a trigger's "Trigger" event bound by a handler that the package
// subscribes to it.
#include "Game/Main/SceneElements/FlowSplineInfluence.h"
#include "Game/Main/SceneElements/FlowSplineRadius.h"
#include "Game/Main/SceneElements/FlowSplineSpeed.h"
#include "Game/Main/SceneElements/FlowSplineTrigger.h"
#include "Game/Main/Actors/NamedPackage.h"
#include "Support/DataDrive.h"
#include "TAV/Core/Context.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Xml/XmlArchive.h"
#include "FlowListener.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestSupport::ArchiveNode;
using TestSupport::MemoryArchiveWriter;

// The text closes tavPackage but does not open it: the opening comes from PackageNaming, put in
// front in SetUp. Each ID here must also stand in the name list given there. Bare.Influence leaves
// out both of its values to show the defaults, and Spawner's handler names itself as the
// delegate's object and Wave.Trigger's event as its subscription.
constexpr const char* KEYPOINTS = R"(<TFlowSplineTrigger ID='Wave.Trigger'><Position>0.25</Position></TFlowSplineTrigger>
<TFlowSplineRadius ID='Wide.Radius'><Position>0.5</Position><Radius>12</Radius></TFlowSplineRadius>
<TFlowSplineSpeed ID='Fast.Speed'><Position>0.75</Position><Speed>3.5</Speed></TFlowSplineSpeed>
<TFlowSplineInfluence ID='Big.Influence'><Position>1</Position><InfluenceRadius>4 5 6</InfluenceRadius></TFlowSplineInfluence>
<TFlowSplineInfluence ID='Bare.Influence'></TFlowSplineInfluence>
<TFlowListener ID='Spawner'><OnTrigger><Delegate><Object>REF:Spawner</Object>
<Method>TFlowListener.OnTrigger</Method></Delegate>
<Subscriptions><Event>REF:Wave.Trigger;TFlowSplineTrigger.Trigger</Event></Subscriptions></OnTrigger>
</TFlowListener>
</tavPackage>
)";

// Loads the package afresh for each test, so a test finds its instances by name and shares none
// with another test.
class FlowSplineKeypointTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        // The file has to be on the drive before the archive loads it below by its backslash path.
        m_Drive.WriteFile("Data/Keypoints.xmp",
                          TestSupport::PackageNaming("1", {"Wave.Trigger", "Wide.Radius", "Fast.Speed", "Big.Influence",
                                                           "Bare.Influence", "Spawner"}) +
                              KEYPOINTS);
        // The archive lives only until SetUp returns, while the instances it made stay and are
        // looked up by name.
        TXmlArchive archive;
        archive.LoadFromFile("Data\\Keypoints.xmp", ELoadMode::LOAD_AUTO);
    }

    void TearDown() override
    {
        // The package's instances go first, while what the base fixture set up still stands.
        DestroyInstances(ALL_CONTEXTS);
        ObjectModelTest::TearDown();
    }

    // Gives null for a name that no instance has, so callers assert the result before using it.
    // The cast relies on QueryInterface having been asked for T's own class id.
    template <class T>
    static T* Find(const char* pName)
    {
        TInstance* pInstance = FindInstanceByName(pName);
        return pInstance != nullptr ? static_cast<T*>(pInstance->QueryInterface(T::GetClassId())) : nullptr;
    }

    // Runs the instance's own WriteProperties into an in-memory node, whose text has one
    // "Name=value" line for each property in the order written.
    static std::string Written(TInstance* pInstance)
    {
        ArchiveNode written;
        MemoryArchiveWriter writer(written);
        pInstance->WriteProperties(&writer);
        return written.Text();
    }

    TestSupport::DataDrive m_Drive;
};

TEST_F(FlowSplineKeypointTest, EachKindReadsItsValueAfterItsPosition)
{
    auto* pTrigger = Find<TFlowSplineTrigger>("Wave.Trigger");
    auto* pRadius = Find<TFlowSplineRadius>("Wide.Radius");
    auto* pSpeed = Find<TFlowSplineSpeed>("Fast.Speed");
    auto* pInfluence = Find<TFlowSplineInfluence>("Big.Influence");
    auto* pBare = Find<TFlowSplineInfluence>("Bare.Influence");
    ASSERT_TRUE(pTrigger && pRadius && pSpeed && pInfluence && pBare);
    // These values are exact in binary floating point, so plain equality holds without a
    // tolerance.
    EXPECT_EQ(0.25f, pTrigger->GetPosition());
    EXPECT_EQ(12.0f, pRadius->GetRadius());
    EXPECT_EQ(3.5f, pSpeed->GetSpeed());
    // The y of "4 5 6" is 5, which shows that the three numbers are split in order.
    EXPECT_EQ(5.0f, pInfluence->GetInfluenceRadius().y);
    EXPECT_EQ(0.0f, pBare->GetPosition());
    EXPECT_EQ(0.0f, pBare->GetInfluenceRadius().x + pBare->GetInfluenceRadius().y + pBare->GetInfluenceRadius().z);
    // Every kind is a keypoint.
    EXPECT_EQ(pSpeed, pSpeed->QueryInterface(TFlowSplineKeypoint::GetClassId()));

    // Position comes before the kind's own value, and a trigger has nothing to add to it. A vector
    // is written with two spaces between its numbers, though the package held "4 5 6" with one.
    EXPECT_EQ("Position=0.25\n", Written(pTrigger));
    EXPECT_EQ("Position=0.5\nRadius=12\n", Written(pRadius));
    EXPECT_EQ("Position=0.75\nSpeed=3.5\n", Written(pSpeed));
    EXPECT_EQ("Position=1\nInfluenceRadius=4  5  6\n", Written(pInfluence));
}

TEST_F(FlowSplineKeypointTest, APackageBindsAHandlerToTheTriggerEvent)
{
    auto* pTrigger = Find<TFlowSplineTrigger>("Wave.Trigger");
    auto* pSpawner = Find<TFlowListener>("Spawner");
    ASSERT_TRUE(pTrigger && pSpawner);
    // The event is fired by hand with no marker or spline, so the test rests on the binding alone.
    TTriggerHandlerData data{pTrigger, nullptr, nullptr};
    pTrigger->GetTriggerEvent().Fire(&data);
    // The test itself never subscribes, so the one call heard comes from the package's
    // Subscriptions entry. The assertion also guards the index on the next line.
    ASSERT_EQ(1u, pSpawner->m_Heard.size());
    EXPECT_EQ(pTrigger, pSpawner->m_Heard[0].m_pTrigger);
}

} // namespace
