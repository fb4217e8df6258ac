// The references and names that the classes of the game's packages cannot work without are
// declared so: a package that leaves one unset is named at the property's line, with the
// instance and the property, before the class runs, and the class then stands idle without an
// assertion of its own.
#include "Game/Engine/ActorSystem/ActorAnimations.h"
#include "Game/Engine/ParticleSystem/ParticleEmitter.h"
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Engine/Scene/SceneFixture.h"
#include "Game/Engine/Scene/SceneLight.h"
#include "Game/Graphics/JointAsset.h"
#include "Game/Main/Actors/BasicShootingController.h"
#include "Game/Main/Actors/CameraFreeActor.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GameLevelData.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/InputControllerFighter.h"
#include "Game/Main/Actors/InputControllerCameraFree.h"
#include "Game/Main/Actors/LocalSpawner.h"
#include "Game/Main/Actors/MidbossActor.h"
#include "Game/Main/Actors/MidbossCannonActor.h"
#include "Game/Main/Actors/PlayerProfile.h"
#include "Game/Main/Actors/RelativeSplineAnimationAsset.h"
#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/Actors/WorldCannonActor.h"
#include "Game/Main/Application/AppStatePlayMovie.h"
#include "Game/Main/SceneElements/FlowLookAt.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "Game/Main/SceneElements/FlowSpline.h"
#include "Game/Main/SceneElements/FlowUpVector.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/UnsetRequired.h"
#include "TAV/Core/Factory.h"
#include "TAV/Sound/SoundListener.h"
#include "TAV/Sound/SoundSample.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using RequiredReferencesTest = SceneTest;

// Every class the packages build with references it cannot work without: what a bare instance
// leaves unset, in the order the load names them.
TEST_F(RequiredReferencesTest, EachClassDeclaresWhatItCannotWorkWithout)
{
    const struct {
        TFactory* pFactory;
        const char* pUnset;
    } aCases[] = {
        {TSceneBody::GetFactory(), "ClumpAsset; Root"},
        {TSceneLight::GetFactory(), "Root"},
        {TSceneCamera::GetFactory(), "SceneView; Root"},
        {TGameLevel::GetFactory(), "SceneCamera; SceneRoot; AppStateGame; CollisionSoup; GamePlaneActor; BulletPool; "
                                   "GameCamera; HUD; DemoMusic; GameOverRectangle"},
        {TGameLevelData::GetFactory(), "GameLevel"},
        {TGamePlaneActor::GetFactory(), "SceneElement; SectionManager; FlowMarker; GameLevel"},
        {TFighterActor::GetFactory(), "SceneElement; CollisionObject; InputController"},
        {TCameraFreeActor::GetFactory(), "SceneElement; InputController"},
        {TInputControllerCameraFree::GetFactory(), "CameraFreeActor"},
        {TSectionScript::GetFactory(), "SectionManager; StartSection"},
        {TFlowSection::GetFactory(), "SectionScript"},
        {TFlowSpline::GetFactory(), "SplineFilename"},
        {TFlowLookAt::GetFactory(), "SceneElement; AnimationFilename"},
        {TFlowUpVector::GetFactory(), "SceneElement; AnimationFilename"},
        {TRelativeSplineAnimationAsset::GetFactory(), "AnimationFilename"},
        {TAttachmentPoint::GetFactory(), "JointAsset"},
        {TLocalSpawner::GetFactory(), "WorldEnemyActor"},
        {TWorldCannonActor::GetFactory(), "SceneElement; CollisionObject"},
        {TMidbossCannonActor::GetFactory(), "SceneElement; CollisionObject; BulletSpawnerAtt; EnemyCategory"},
        {TBasicShootingController::GetFactory(), "Emitter; StateMachine; BulletCategory; Target"},
        {TMidbossActor::GetFactory(), "SceneElement; CollisionObject; LeftCannonAtt; RightCannonAtt; LeftCannon; "
                                      "RightCannon; FlowMarker; RelativeSplineAnimationAsset"},
        {TActorAnimations::GetFactory(), "BasePostureAnimation"},
        {TParticleEmitter::GetFactory(), "SceneElement; Pool; ParentActivity"},
        {TInputControllerFighter::GetFactory(), "GamePlaneActor; FighterActor; FighterShootingBehavior"},
        {TFlowMarker::GetFactory(), "FlowTurtleDirected"},
        {TSoundListener::GetFactory(), "SoundMgr"},
        {TPlayerProfile::GetFactory(), "InputSettings; GameSettings"},
        {TPlayerGameSettings::GetFactory(), "LastLevel"},
        {TAppStatePlayMovie::GetFactory(), "MovieCategory"},
        {TSoundSample::GetFactory(), "FileName; SoundMgr"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pFactory->GetName());
        TInstance* pInstance = c.pFactory->CreateInstance(0);
        ASSERT_NE(nullptr, pInstance);
        EXPECT_EQ(c.pUnset, TestSupport::UnsetRequired(pInstance));
    }
}

// Each reference emptied by hand in a small package: the load (or the class's check) names the
// package, the line of the emptied property, the instance and the property, and the class
// initialises without an assertion of its own (every trap of the load is a line of the package).
TEST_F(RequiredReferencesTest, AnEmptiedReferenceIsNamedAtItsLineAndTheClassStandsIdle)
{
    const struct {
        const char* pClass;
        const char* pProperty;
    } aCases[] = {
        {"TSceneBody", "Root"},
        {"TSceneLight", "Root"},
        {"TSceneCamera", "Root"},
        {"TGameLevelData", "GameLevel"},
        {"TSectionScript", "SectionManager"},
        {"TSectionScript", "StartSection"},
        {"TFlowSpline", "SplineFilename"},
        {"TFlowLookAt", "AnimationFilename"},
        {"TRelativeSplineAnimationAsset", "AnimationFilename"},
        {"TAttachmentPoint", "JointAsset"},
        {"TLocalSpawner", "WorldEnemyActor"},
        {"TCameraFreeActor", "SceneElement"},
        {"TCameraFreeActor", "InputController"},
        {"TInputControllerCameraFree", "CameraFreeActor"},
        {"TActorAnimations", "BasePostureAnimation"},
        {"TSoundListener", "SoundMgr"},
        {"TMidbossCannonActor", "EnemyCategory"},
        {"TBasicShootingController", "Target"},
        {"TParticleEmitter", "ParentActivity"},
        {"TParticleEmitter", "SceneElement"},
        {"TParticleSystem", "SceneElement"},
        {"TFlowMarker", "FlowTurtleDirected"},
        {"TInputControllerFighter", "FighterActor"},
        {"TInputControllerFighter", "GamePlaneActor"},
        {"TPlayerProfile", "InputSettings"},
        {"TPlayerProfile", "GameSettings"},
        {"TPlayerGameSettings", "LastLevel"},
        {"TGamePlaneActor", "ParentActivity"},
        {"TFighterShootingBehavior", "ParentActivity"},
    };
    uint32_t nId = 0x5E0;
    for (const auto& c : aCases) {
        SCOPED_TRACE(std::string(c.pClass) + " " + c.pProperty);
        TestSupport::DataDrive drive;
        char sId[16];
        std::snprintf(sId, sizeof(sId), "$%08X", ++nId);
        drive.WriteFile("Data/Emptied.xmp", std::string("<tavPackage ContextMask='1'>\n<") + c.pClass + " ID='" + sId +
                                                "'>\n<" + c.pProperty + "></" + c.pProperty + ">\n</" + c.pClass +
                                                ">\n</tavPackage>\n");
        TestSupport::ExpectAssertions traps;
        TXmlArchive archive;
        archive.LoadFromFile("Data\\Emptied.xmp", ELoadMode::LOAD_AUTO);
        ASSERT_NE(nullptr, TInstance::FindInstance(nId));
        bool bNamed = false;
        for (const TestSupport::CapturedAssertion& trap : traps.Captured()) {
            EXPECT_NE(std::string::npos, trap.sExpression.find("Emptied.xmp (")) << trap.sExpression << ": " << trap.sMessage;
            // A declaration names the instance by its ID, a check by its label: both end in the ID.
            const std::string sNamed = std::string(sId) + ": " + c.pProperty + " is not set";
            bNamed = bNamed || (trap.sExpression.find("Emptied.xmp (3)") != std::string::npos &&
                                trap.sMessage.ends_with(sNamed));
        }
        EXPECT_TRUE(bNamed) << traps.Expressions();
    }
}

} // namespace
