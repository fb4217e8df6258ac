/*
 * Holds a hand-kept table of class names against the factories registered in the linked test
 * program, and fails when either side has something the other lacks. The lookups by name catch an
 * entry without a factory; the two counts catch a factory without an entry. Neither is enough
 * alone: one class dropped and another added unlisted would leave the counts equal, and only the
 * lookup of the dropped name would fail.
 */
#include "TAV/Core/Factory.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/ObjectModelFixture.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

using RegisteredClassesTest = ObjectModelTest;

// Every class of the linked game test program. A class that the linker dropped, or one that
// was added without being listed here, changes the count.
TEST_F(RegisteredClassesTest, EveryLinkedClassHasItsFactory)
{
    // The length of this table is the expected number of factories, so a name must stand in it
    // once: a duplicate would pass its lookup twice and push the expected counts one too high. The
    // order is free, since the names are only looked up and counted.
    const char* const aClasses[] = {
        // framework
        "TInstance", "TActivity", "TStateMachine", "TActivitySwitcher", "TAnimationAsset", "TAnimation", "TAnimMixer",
        "TProcAnimation", "TSoundMgr", "TSoundMgrXBox", "TSoundGroup",
        "TSoundSample", "TSoundSourceTemplate", "TSoundListener", "TSoundSource",
        // game
        "TActivityContainer", "TAppState", "TAppStateList", "TClock", "TTimer", "TApplication", "TAppStateMain",
        "TAppStateGame", "TCategory", "TParticleSystem", "TParticlePool", "TParticleEmitter", "TGameData",
        "TStaticLevelData", "TGameLevelData",
        "TPlayerProfile", "TPlayerInputSettings", "TPlayerSoundSettings", "TPlayerGameSettings",
        "TPlayerGraphicsSettings", "TMutationLevel", "TFighterActor", "TMovie", "TMovieXbox",
        "TMovieCategory",
        "TAppStatePlayMovie", "TCollisionObject", "TSphereCollisionObject", "TBoxCollisionObject",
        "TTriangleCollisionObject", "TCollisionSoup",
        "TSceneElement", "TSceneNode", "TSceneRoot", "TSceneLight", "TSceneView", "TSceneCamera", "TSceneBody",
        "TClumpAsset", "TActor", "TActorController", "TBehaviorController", "TAnimationController",
        "TSoundController", "TPhysicalActor", "TLevel", "TJointAsset", "TAttachmentPoint", "TActorAnimations",
        "TGameLevel", "TScreenRectangle", "THUD", "THUDSide", "TSceneHUDBody", "TExplosion", "TGamePlaneActor",
        "TFlowSplineKeypoint", "TFlowSplineTrigger", "TFlowSplineRadius", "TFlowSplineSpeed", "TFlowSplineInfluence",
        "TFlowSpline", "TFlowTurtle", "TFlowLookAt", "TFlowUpVector",
        "TFlowMarker", "TFlowSection", "TSectionManager", "TSectionScript",
        "TCameraActor", "TCameraFreeActor", "TInputControllerCameraFree", "TSceneBodyOnPlane", "TInputControllerFighter",
        "TBulletActor", "TStraightBulletActor", "THomingBulletActor", "TBulletCategory", "THomingBulletCategory",
        "TStraightBulletCategory", "TShootingController", "TBasicShootingController", "TStraightShootingController",
        "TBulletTargetHandler", "TFighterShootingBehavior", "TRocketTargetingController", "TRocketActor",
        "TPickupCategory", "TPickupActor", "TPickupSpawner",
        "TEnemyCategory", "TGamePlaneEnemyCategory", "TEnemyActor",
        "TWaveSplinesAsset",
        "TWaveSpawner", "TWaveCategory", "TWaveEnemyCategory", "TWaveEnemyActor",
        "TSmallEnemy01Category", "TSmallEnemy01Actor", "TSmallEnemy01ShootingController",
        "TWorldEnemyActor", "TRelativeSplineAnimationAsset", "TLocalSpawner", "TWorldSpawner",
        "TWorldCannonTurnPA", "TMidbossCannonTurnPA", "TWorldCannonActor", "TMidbossCannonActor",
        "TMidbossActor",
        // test classes
        "TTestActivity", "TTestContainer", "TTestState", "TTimerListener", "TProbeMainState", "TTestGameLevel",
        "TTestCategory", "TTestControllerCategory", "TBareCategory", "TRecordingNode",
        "TActorWatcher", "TTestPhysicalActor", "TStraightFlowSection", "TFlowEventLog", "TFlowListener",
        "TRecordingGameLevel", "TScriptEventListener", "TRecordingBulletCategory", "TRecordingHomingCategory",
        "TRecordingStraightCategory", "TTestEnemyActor", "TStraightShooterCategory",
        "TRecordingPickupSpawner", "TRecordingEnemy", "TRecordingWaveEnemyCategory", "TTestWorldEnemy",
    };
    // An expectation that fails lets the loop go on, so one run reports every name without a
    // factory. The name is added to the message because a null pointer alone would not tell which
    // it was.
    for (const char* pName : aClasses)
        EXPECT_NE(FindFactory(pName), nullptr) << pName;
    // An unlisted class shows up here as a count one above the table's size, although the loop
    // above passed.
    EXPECT_EQ(GetFactoryList().GetCount(), static_cast<int>(std::size(aClasses)));
    // The global counter is checked apart from the list, so the two must also agree with each
    // other.
    EXPECT_EQ(g_nFactoryCount, static_cast<int>(std::size(aClasses)));
}

} // namespace
