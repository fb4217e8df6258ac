#include "FighterFixture.h"

#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "TAV/Sound/SoundMgrXBox.h"

TFighterActor* FighterTest::MakeFighter(bool bEnabled, const RwV3d& vPosition, bool bWithExplosionSound)
{
    if (bWithExplosionSound && m_pExplosionSound == nullptr)
        m_pExplosionSound = MakeExplosionSound();
    m_pBody = Create<TSceneBody>();
    m_pSphere = Create<TSphereCollisionObject>();
    m_pSphere->SetRadius(0.02f);
    m_pSphere->Initialize(false);
    auto* pFighter = Create<TFighterActor>();
    pFighter->SetSceneElement(m_pBody);
    pFighter->SetCollisionObject(m_pSphere);
    pFighter->SetIsEnabled(bEnabled);
    MoveTo(pFighter, vPosition);
    pFighter->Initialize(false);
    return pFighter;
}

TSoundSource* FighterTest::MakeExplosionSound()
{
    auto* pManager = CreateNamed<TSoundMgrXBox>("Silent.SoundMgr");
    auto* pTemplate = Create<TSoundSourceTemplate>();
    const std::vector<std::string> aErrors =
        ReadProperties(pTemplate, {TestSupport::ArchiveNode::Value("SoundMgr", PointerText(pManager))});
    EXPECT_TRUE(aErrors.empty()) << (aErrors.empty() ? "" : aErrors[0]);
    auto* pSound = Create<TSoundSource>();
    pSound->SetSSTemplate(pTemplate);
    pSound->SetId(StaticNameId("SS_Explosion01.sound"));
    return pSound;
}

void FighterTest::Frame(TFighterActor* pFighter, float fFrameTime)
{
    pFighter->BeginFrame(fFrameTime);
    pFighter->Update(fFrameTime);
    pFighter->EndFrame(fFrameTime);
}

void FighterTest::MoveTo(TActor* pActor, const RwV3d& vPosition)
{
    TMatrix placed;
    placed.GetPos() = vPosition;
    pActor->SetLocalTransform(&placed);
}
