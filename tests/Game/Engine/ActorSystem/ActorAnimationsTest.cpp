#include "Game/Engine/ActorSystem/ActorAnimations.h"

#include "Support/AssertionCapture.h"
#include "TAV/Core/ObjectModelFixture.h"

#include <gtest/gtest.h>

namespace {

using ActorAnimationsTest = ObjectModelTest;

TEST_F(ActorAnimationsTest, InitialisingWithoutBasePostureIsReported)
{
    auto* pSet = Create<TActorAnimations>();
    TestSupport::ExpectAssertions assertions;
    pSet->Initialize(false);
    ASSERT_EQ(1u, assertions.Count());
    EXPECT_EQ("m_pBasePostureAnimation != NULL", assertions.Captured()[0].sExpression);
    EXPECT_EQ("No BasePosture was defined for physical actor!", assertions.Captured()[0].sMessage);
}

TEST_F(ActorAnimationsTest, NamesItsBasePostureAndReachesTheMixerWithoutOwningThem)
{
    auto* pAsset = CreateNamed<TAnimationAsset>("Base.animdesc");
    auto* pMixer = CreateNamed<TAnimMixer>("Mixer");
    auto* pSet = CreateNamed<TActorAnimations>("Set");
    pSet->SetBasePostureAnimation(pAsset);
    pSet->Initialize(false);
    pSet->SetAnimMixer(pMixer);
    EXPECT_EQ(pAsset, pSet->GetBasePostureAnimation());
    EXPECT_EQ(pMixer, pSet->GetAnimMixer());
    const uint32_t nSetId = pSet->GetId();
    TDestroyLog destroyed;
    pSet->Destroy();
    EXPECT_EQ((std::vector<uint32_t>{nSetId}), destroyed.m_aIds) << "the asset and the mixer live on";
}

} // namespace
