/*
 * Builds fighters in code, without packages, from parts made by their class factories. The order
 * matters: the explosion sound has to exist before a fighter is initialised, since the fighter
 * looks it up then, and the body, sphere and controller are set before that as well.
 * MakeStillController makes the shared application on first use, and FighterTest::MakeFighter ties
 * the steps together and remembers the newest fighter's parts.
 */
#include "FighterFixture.h"

#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "TAV/Core/Cast.h"
#include "TAV/Sound/SoundMgrXBox.h"

namespace FighterFixture {

namespace {

template <class T>
T* Create()
{
    return static_cast<T*>(T::GetFactory()->CreateInstance(0));
}

} // namespace

TSoundSource* MakeExplosionSound()
{
    auto* pManager = Create<TSoundMgrXBox>();
    pManager->SetName("Silent.SoundMgr");
    auto* pTemplate = Create<TSoundSourceTemplate>();
    // The manager is set through the property reader, as text. A reading error is shown by the
    // expectation below but does not stop the set-up.
    const std::vector<std::string> aErrors =
        ReadProperties(pTemplate, {TestSupport::ArchiveNode::Value("SoundMgr", PointerText(pManager))});
    EXPECT_TRUE(aErrors.empty()) << (aErrors.empty() ? "" : aErrors[0]);
    auto* pSound = Create<TSoundSource>();
    pSound->SetSSTemplate(pTemplate);
    // The fighter finds the sound by this id, so it must be set before a fighter is initialised.
    pSound->SetId(StaticNameId("SS_Explosion01.sound"));
    return pSound;
}

TInputControllerFighter* MakeStillController()
{
    // Only the first call makes the application. Later calls in the same run find it through the
    // singleton.
    if (TApplication::GetSingleton() == nullptr)
        Create<TApplication>()->Initialize(false);
    auto* pPlane = Create<TGamePlaneActor>();
    pPlane->SetFlowMarker(Create<TFlowMarker>());
    auto* pController = Create<TInputControllerFighter>();
    pController->SetGamePlaneActor(pPlane);
    pController->SetFighterScale(1.0f);
    return pController;
}

TFighterActor* MakeFighter(bool bEnabled, const RwV3d& vPosition)
{
    auto* pBody = Create<TSceneBody>();
    auto* pSphere = Create<TSphereCollisionObject>();
    pSphere->SetRadius(0.02f);
    pSphere->Initialize(false);
    auto* pFighter = Create<TFighterActor>();
    pFighter->SetSceneElement(pBody);
    pFighter->SetCollisionObject(pSphere);
    TInputControllerFighter* pController = MakeStillController();
    // The controller and the fighter refer to each other, so both links have to be set.
    pController->SetFighterActor(pFighter);
    pFighter->SetInputController(pController);
    // Set before Initialize, so the fighter starts in the chosen state and is not switched
    // afterwards.
    pFighter->SetIsEnabled(bEnabled);
    MoveTo(pFighter, vPosition);
    pFighter->Initialize(false);
    return pFighter;
}

void Frame(TFighterActor* pFighter, float fFrameTime)
{
    pFighter->BeginFrame(fFrameTime);
    pFighter->Update(fFrameTime);
    pFighter->EndFrame(fFrameTime);
}

void MoveTo(TActor* pActor, const RwV3d& vPosition)
{
    TMatrix placed;
    placed.GetPos() = vPosition;
    pActor->SetLocalTransform(&placed);
}

} // namespace FighterFixture

TFighterActor* FighterTest::MakeFighter(bool bEnabled, const RwV3d& vPosition, bool bWithExplosionSound)
{
    // Made once per test and shared by its later fighters. Passing false does not remove a sound
    // that an earlier call made.
    if (bWithExplosionSound && m_pExplosionSound == nullptr)
        m_pExplosionSound = FighterFixture::MakeExplosionSound();
    TFighterActor* pFighter = FighterFixture::MakeFighter(bEnabled, vPosition);
    m_pBody = pFighter->GetBody();
    m_pSphere = Cast<TSphereCollisionObject>(pFighter->GetCollisionObject());
    return pFighter;
}
