/*
 * Checks an animation set on its own, with no actor around it: what is reported while its base
 * posture is missing, and that destroying it leaves alone the asset and the mixer it points to.
 */
#include "Game/Engine/ActorSystem/ActorAnimations.h"

#include "Support/AssertionCapture.h"
#include "Support/UnsetRequired.h"
#include "TAV/Core/ObjectModelFixture.h"

#include <gtest/gtest.h>

namespace {

using ActorAnimationsTest = ObjectModelTest;

// The base posture is named as the package loads; the set itself initialises in silence.
TEST_F(ActorAnimationsTest, ASetWithoutBasePostureIsNamedAtLoad)
{
    auto* pSet = Create<TActorAnimations>();
    EXPECT_EQ("BasePostureAnimation", TestSupport::UnsetRequired(pSet));
    TestSupport::ExpectAssertions assertions;
    pSet->Initialize(false);
    EXPECT_EQ(0u, assertions.Count()) << assertions.Expressions();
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
    // The id is read while the set still lives, and the log is opened just before Destroy, so it
    // holds the deaths that Destroy brings about: the set's own id and no other.
    const uint32_t nSetId = pSet->GetId();
    TDestroyLog destroyed;
    pSet->Destroy();
    EXPECT_EQ((std::vector<uint32_t>{nSetId}), destroyed.m_aIds) << "the asset and the mixer live on";
}

} // namespace
