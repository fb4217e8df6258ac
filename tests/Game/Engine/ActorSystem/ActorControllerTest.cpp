// Actor controllers: made by name from a package, attached to an actor and updated through it;
// the classes they answer; the abstract base that the factory does not make.
#include "Game/Engine/ActorSystem/ActorController.h"

#include "Game/Engine/ActorSystem/Actor.h"
#include "Game/Engine/ActorSystem/AnimationController.h"
#include "Game/Engine/ActorSystem/BehaviorController.h"
#include "Game/Engine/ActorSystem/SoundController.h"
#include "Game/Main/Actors/NamedPackage.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

namespace {

using ActorControllerTest = ActivityTest;

TEST_F(ActorControllerTest, APackagedControllerUnderAnActorUpdatesItsSubActivities)
{
    TestSupport::DataDrive drive;
    // Each REF names an element written earlier in the package, and the ParentActivity references
    // build the chain Fighter, Brain, Plan that the updates run down.
    drive.WriteFile("Data/Controller.xmp",
                    TestSupport::PackageNaming("1", {"Element", "Fighter", "Brain", "Plan"}) +
                        "<TSceneNode ID='Element'></TSceneNode>\n"
                        "<TActor ID='Fighter'><SceneElement>REF:Element</SceneElement></TActor>\n"
                        "<TBehaviorController ID='Brain'><ParentActivity>REF:Fighter</ParentActivity>"
                        "</TBehaviorController>\n"
                        "<TTestActivity ID='Plan'><ParentActivity>REF:Brain</ParentActivity></TTestActivity>\n"
                        "</tavPackage>\n");
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Controller.xmp", ELoadMode::LOAD_AUTO);
    auto* pActor = Cast<TActor>(FindInstanceByName("Fighter"));
    auto* pController = Cast<TBehaviorController>(FindInstanceByName("Brain"));
    ASSERT_NE(nullptr, pActor);
    ASSERT_NE(nullptr, pController);
    EXPECT_EQ(pActor, pController->GetParentActivity());
    // The link is checked from both ends: the controller knows its parent, and the actor lists the
    // controller among its sub-activities.
    EXPECT_TRUE(pActor->IsSubActivity(pController));

    // Only the actor is driven. Plan's update can reach the log only if the actor passes it to
    // Brain and Brain passes it on to Plan.
    pActor->BeginFrame(0.1f);
    pActor->Update(0.1f);
    pActor->EndFrame(0.1f);
    EXPECT_EQ("Plan update", TakeLog());
}

TEST_F(ActorControllerTest, ControllersAnswerTheirOwnClassAndTheControllersThenTheActivitys)
{
    auto* pSound = Create<TSoundController>();
    EXPECT_EQ(pSound, Cast<TSoundController>(pSound));
    EXPECT_EQ(pSound, Cast<TActorController>(pSound));
    EXPECT_EQ(pSound, Cast<TActivity>(pSound));
    EXPECT_NE(nullptr, Cast<IMessageReceiver>(pSound));
    // The other two controllers are siblings of the sound controller, not bases, so a cast to them
    // has to give null.
    EXPECT_EQ(nullptr, Cast<TBehaviorController>(pSound));
    EXPECT_EQ(nullptr, Cast<TAnimationController>(pSound));
    // The ids are compared with literal numbers, so a class id that changes fails here even where
    // the casts still agree with each other.
    EXPECT_EQ(0x0349A416u, TSoundController::GetClassId());
    EXPECT_EQ(0x5756CFCBu, TBehaviorController::GetClassId());
    EXPECT_EQ(0x1856C514u, TAnimationController::GetClassId());
    EXPECT_EQ(0x45288087u, TActorController::GetClassId());
    // The factories form the same tree as the classes: the sound controller's factory hangs under
    // that of the abstract base.
    EXPECT_EQ(TActorController::GetFactory(), TSoundController::GetFactory()->GetParent());
}

TEST_F(ActorControllerTest, TheFactoryMakesNoPlainController)
{
    // The capture has to stand before the call, because the base's factory asserts with the
    // expression "false" as well as returning null.
    TestSupport::ExpectAssertions expect;
    EXPECT_EQ(nullptr, TActorController::GetFactory()->CreateInstance());
    EXPECT_TRUE(expect.Saw("false"));
}

} // namespace
