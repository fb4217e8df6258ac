#pragma once
// Factory priorities: the one place that orders the classes of the whole game. The factory
// list is sorted by them, highest first, and every instance-wide walk follows that list: the
// package reader's passes visit the higher classes first, DestroyInstances the lower first.
// So the application is initialised before every category and every level.
#include <cstdint>

enum EFactoryPriority : int32_t {
    // TAppState, TAppStateGame, TAppStateList, TAppStateMain, TAppStatePlayMovie, TApplication
    FACTORY_PRIORITY_APPLICATION = 99999999,
    // TActivity, TActivityContainer, TActivitySwitcher, TAnimMixer, TAnimation, TAnimationAsset,
    // TFighterShootingBehavior, TMidbossCannonTurnPA, TParticlePool, TProcAnimation,
    // TStateMachine, TWorldCannonTurnPA
    FACTORY_PRIORITY_ACTIVITY = 2000000,
    // TAttachmentPoint, TClumpAsset, TFlowMarker, TGameLevel, TGameLevelData, TJointAsset, TLevel,
    // TSceneRoot, TSceneView
    FACTORY_PRIORITY_LEVEL = 10000,
    // TActorAnimations, TFlowSpline, TSceneBody, TSceneBodyOnPlane, TSceneCamera, TSceneHUDBody,
    // TSceneNode
    FACTORY_PRIORITY_SCENE_NODE = 5000,
    // TSectionScript
    FACTORY_PRIORITY_SECTION_SCRIPT = 1001,
    // TActor and the actors: TBulletActor, TCameraActor, TCameraFreeActor, TEnemyActor, TExplosion,
    // TFighterActor, TFlowLookAt, TFlowTurtle, TFlowUpVector, TGamePlaneActor,
    // THomingBulletActor, TMidbossActor, TMidbossCannonActor, TParticleEmitter, TParticleSystem,
    // TPhysicalActor, TPickupActor, TRocketActor, TSectionManager, TSmallEnemy01Actor,
    // TStraightBulletActor, TWaveEnemyActor, TWorldCannonActor, TWorldEnemyActor
    FACTORY_PRIORITY_ACTOR = 1000,
    // TFlowSection
    FACTORY_PRIORITY_FLOW_SECTION = 950,
    // TLocalSpawner, TWorldSpawner
    FACTORY_PRIORITY_SPAWNER = 500,
    // TSoundMgr, TSoundMgrXBox
    FACTORY_PRIORITY_SOUND_MANAGER = 400,
    // TSoundGroup, TSoundSample
    FACTORY_PRIORITY_SOUND_SAMPLE = 300,
    // TSoundListener, TSoundSourceTemplate
    FACTORY_PRIORITY_SOUND_LISTENER = 200,
    // TMovie, TMovieXbox
    FACTORY_PRIORITY_MOVIE = 101,
    // TActorController, TAnimationController, TBasicShootingController, TBehaviorController,
    // TBoxCollisionObject, TCollisionObject, TInputControllerCameraFree, TMovieCategory,
    // TRocketTargetingController, TShootingController, TSmallEnemy01ShootingController,
    // TSoundController, TSoundSource, TSphereCollisionObject, TStraightShootingController,
    // TTriangleCollisionObject
    FACTORY_PRIORITY_CONTROLLER = 100,
    // TClock
    FACTORY_PRIORITY_CLOCK = 1,
    // TInstance and the data classes: categories, settings, profiles, keypoints, spawners of
    // waves and pickups, the HUD, the collision soup, timers, level data
    FACTORY_PRIORITY_DATA = 0,
};
