// Particle emitters in their systems: emission timing, the end of a cycle with and without Loop,
// particles in the emitter's space or the world's, the keys that packages give, a full pool, and
// the systems' Working flag over their emitters' cycles.
#include "Game/Engine/ParticleSystem/ParticleEmitter.h"

#include "Game/Engine/ParticleSystem/ParticleSystem.h"
#include "Game/Engine/Scene/SceneFixture.h"
#include "Platform/System/Random.h"
#include "Platform/Textures/PixelFormats.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/RecordingReporter.h"
#include "Support/UnsetRequired.h"
#include "Support/TextureFiles.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/MemoryArchive.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::ArchiveNode;

class ParticleEmitterTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        TestSupport::WriteDdsFile(m_Drive, "Data/EmitterSpark.dds",
                                  {Platform::TextureFormat::A8R8G8B8, 1, {DdsWriter::SolidImage(4, 4, 0xFFFFFFFF)}});
        Platform::SeedRand(1);
        m_pRoot = MakeRoot();
        m_pSystem = Create<TParticleSystem>();
        m_pSystem->SetSceneElement(MakeNode(m_pRoot, nullptr));
        m_pSystem->Initialize(false);
    }

    // An emitter of the system as code builds one: its node, its initialised pool, then the emitter
    // with everything set, initialised last. Without variations, at a constant rate.
    TParticleEmitter* MakeEmitter(float fRate, float fLife, float fEndMarker, int32_t nPoolSize = 100)
    {
        auto* pPool = Create<TParticlePool>();
        pPool->SetMaxPoolSize(nPoolSize);
        pPool->SetTexturePath("Data\\EmitterSpark");
        pPool->Initialize(false);
        auto* pEmitter = Create<TParticleEmitter>();
        pEmitter->SetSceneElement(MakeNode(m_pRoot, static_cast<TSceneNode*>(m_pSystem->GetSceneElement())));
        pEmitter->SetParentActivity(m_pSystem);
        pEmitter->SetPool(pPool);
        pEmitter->SetEndMarker(fEndMarker);
        pEmitter->SetLife(fLife);
        pEmitter->SetLifeVariation(0.0f);
        pEmitter->AddParticleRateKey(0.0f, fRate);
        pEmitter->AddParticleRateKey(1.0f, fRate);
        pEmitter->Initialize(false);
        return pEmitter;
    }

    // One frame of the system's tree, as the game runs it.
    void Frame(float fFrameTime)
    {
        m_pSystem->BeginFrame(fFrameTime);
        m_pSystem->Update(fFrameTime);
        m_pSystem->EndFrame(fFrameTime);
    }

    TestSupport::DataDrive m_Drive;
    TSceneRoot* m_pRoot = nullptr;
    TParticleSystem* m_pSystem = nullptr;
};

// At 8 particles a second (one each 0.125 s) in frames of 1/32 s: one at once, then one each four
// frames, the remainder carried; a frame's own time counts from the next frame on.
TEST_F(ParticleEmitterTest, EmissionFollowsTheRateWithTheRemainderCarried)
{
    TParticleEmitter* pEmitter = MakeEmitter(8.0f, 100.0f, 100.0f);
    EXPECT_FALSE(m_pSystem->GetWorking());
    m_pSystem->Restart();
    EXPECT_TRUE(m_pSystem->GetWorking());
    EXPECT_FLOAT_EQ(0.125f, pEmitter->GetTimeElapsedSinceEmittance());
    const size_t aExpected[] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3};
    for (size_t i = 0; i < std::size(aExpected); ++i) {
        Frame(1.0f / 32.0f);
        EXPECT_EQ(aExpected[i], pEmitter->GetParticles().size()) << "after frame " << i + 1;
    }
    EXPECT_EQ(3, pEmitter->GetPool()->GetParticleCount());
}

TEST_F(ParticleEmitterTest, WithoutLoopAnEmitterStopsAtItsEndAndItsParticlesLiveOut)
{
    TParticleEmitter* pOnce = MakeEmitter(10.0f, 0.5f, 1.0f);
    TParticleEmitter* pLooping = MakeEmitter(10.0f, 0.5f, 1.0f);
    pLooping->SetLoop(true);
    m_pSystem->Restart();
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    EXPECT_FALSE(pOnce->GetWorking()) << "stopped at its end marker";
    EXPECT_TRUE(pLooping->GetWorking());
    EXPECT_TRUE(m_pSystem->GetWorking()) << "one emitter still works";
    EXPECT_FALSE(pOnce->GetParticles().empty()) << "its particles still live";
    EXPECT_LT(pLooping->GetTotalElapsedTime(), 1.0f) << "the cycle wrapped";
    for (int i = 0; i < 6; ++i)
        Frame(0.1f);
    EXPECT_TRUE(pOnce->GetParticles().empty());
    EXPECT_EQ(0, pOnce->GetPool()->GetParticleCount()) << "every particle went back";
    EXPECT_FALSE(pLooping->GetParticles().empty());
}

// With emitters of 1 s and 2 s the system works until 2 s after the restart; a second restart
// releases everything and starts both cycles anew.
TEST_F(ParticleEmitterTest, ASystemWorksUntilItsLongestCycleEnds)
{
    TParticleEmitter* pShort = MakeEmitter(10.0f, 0.3f, 1.0f);
    TParticleEmitter* pLong = MakeEmitter(10.0f, 0.3f, 2.0f);
    m_pSystem->Restart();
    for (int i = 0; i < 15; ++i)
        Frame(0.1f);
    EXPECT_FALSE(pShort->GetWorking());
    EXPECT_TRUE(m_pSystem->GetWorking());
    m_pSystem->Restart();
    EXPECT_TRUE(pShort->GetWorking());
    EXPECT_TRUE(pShort->GetParticles().empty());
    EXPECT_TRUE(pLong->GetParticles().empty());
    EXPECT_EQ(0, pLong->GetPool()->GetParticleCount());
    EXPECT_FLOAT_EQ(0.0f, pLong->GetTotalElapsedTime());
    for (int i = 0; i < 19; ++i)
        Frame(0.1f);
    EXPECT_TRUE(m_pSystem->GetWorking());
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_FALSE(m_pSystem->GetWorking()) << "both cycles over";
}

TEST_F(ParticleEmitterTest, AnEmitterThatDiesWhileWorkingLeavesItsSystemFinished)
{
    TParticleEmitter* pEmitter = MakeEmitter(10.0f, 1.0f, 5.0f);
    m_pSystem->Restart();
    ASSERT_TRUE(m_pSystem->GetWorking());
    MarkAsGarbage(pEmitter);
    TerminateGarbage();
    EXPECT_EQ(0u, m_pSystem->GetEmitterCount());
    EXPECT_FALSE(m_pSystem->GetWorking());
    m_pSystem->Restart();
}

// Still particles: in the emitter's space they follow its node, in the world's they stay put.
TEST_F(ParticleEmitterTest, LocalSpaceParticlesFollowTheEmitter)
{
    TParticleEmitter* pLocal = MakeEmitter(10.0f, 10.0f, 10.0f);
    TParticleEmitter* pWorld = MakeEmitter(10.0f, 10.0f, 10.0f);
    pLocal->SetLocalSpace(true);
    for (TParticleEmitter* pEmitter : {pLocal, pWorld}) {
        pEmitter->SetVelocity(0.0f);
        RwMatrix start;
        RwMatrixSetIdentity(&start);
        start.pos = {1.0f, 2.0f, 3.0f};
        pEmitter->SetLocalTransform(&start);
    }
    m_pSystem->Restart();
    Frame(0.01f);
    ASSERT_EQ(1u, pLocal->GetParticles().size());
    ASSERT_EQ(1u, pWorld->GetParticles().size());
    RwMatrix moved;
    RwMatrixSetIdentity(&moved);
    moved.pos = {-4.0f, 0.0f, 1.0f};
    for (TParticleEmitter* pEmitter : {pLocal, pWorld})
        pEmitter->SetLocalTransform(&moved);
    Frame(0.01f);
    const RwV3d local = pLocal->GetParticles().back().m_pBasic->m_Position;
    const RwV3d world = pWorld->GetParticles().back().m_pBasic->m_Position;
    EXPECT_FLOAT_EQ(-4.0f, local.x);
    EXPECT_FLOAT_EQ(1.0f, local.z);
    EXPECT_FLOAT_EQ(1.0f, world.x);
    EXPECT_FLOAT_EQ(3.0f, world.z);
}

// A full pool: the particles due meanwhile are not made later, so no burst follows when one dies.
TEST_F(ParticleEmitterTest, AFullPoolSpendsTheTimeOfTheParticlesDue)
{
    TParticleEmitter* pEmitter = MakeEmitter(20.0f, 0.5f, 100.0f, 3);
    m_pSystem->Restart();
    size_t nMost = 0;
    for (int i = 0; i < 40; ++i) {
        Frame(0.05f);
        nMost = std::max(nMost, pEmitter->GetParticles().size());
        EXPECT_LT(pEmitter->GetTimeElapsedSinceEmittance(), 0.1f + 1e-4f) << "frame " << i;
    }
    EXPECT_EQ(3u, nMost);
    EXPECT_EQ(static_cast<int32_t>(pEmitter->GetParticles().size()), pEmitter->GetPool()->GetParticleCount());
}

// A package saved with an emitter names the emitter as its pool's parent: read again, the pool is
// its sub-activity once. A pool that sits elsewhere is refused.
TEST_F(ParticleEmitterTest, APoolReadAsTheEmittersChildStaysItsOnlyChild)
{
    auto* pEmitter = Create<TParticleEmitter>();
    auto* pPool = Create<TParticlePool>();
    pPool->SetTexturePath("Data\\EmitterSpark");
    pPool->SetParentActivity(pEmitter);
    pPool->Initialize(false);
    pEmitter->SetSceneElement(MakeNode(m_pRoot, static_cast<TSceneNode*>(m_pSystem->GetSceneElement())));
    pEmitter->SetParentActivity(m_pSystem);
    pEmitter->SetPool(pPool);
    pEmitter->Initialize(false);
    EXPECT_TRUE(pEmitter->IsSubActivity(pPool));
    EXPECT_EQ(pEmitter, pPool->GetParentActivity());

    TestSupport::ExpectAssertions expected;
    auto* pOther = Create<TParticleEmitter>();
    pOther->SetSceneElement(MakeNode(m_pRoot, static_cast<TSceneNode*>(m_pSystem->GetSceneElement())));
    pOther->SetParentActivity(m_pSystem);
    pOther->SetPool(pPool);
    pOther->Initialize(false);
    EXPECT_EQ(1u, expected.Count()) << expected.Expressions();
    EXPECT_EQ(pEmitter, pPool->GetParentActivity());
}

ArchiveNode Key(const char* pKey, const char* pTime, const char* pValueName, const char* pValue)
{
    std::vector<ArchiveNode> children{ArchiveNode::Value("Time", pTime)};
    if (pValueName != nullptr)
        children.push_back(ArchiveNode::Value(pValueName, pValue));
    return ArchiveNode::Group(pKey, std::move(children));
}

// Keys outside 0..1 are passed over, a key at 0 replaces the default one, a list ends at its first
// element that is not its key, and the default key at 1 stays where the package gives none.
TEST_F(ParticleEmitterTest, PackagesGiveKeysOnlyWithinTheCycle)
{
    auto* pEmitter = Create<TParticleEmitter>();
    const ArchiveNode package = ArchiveNode::Group(
        "", {ArchiveNode::Value("Life", "2"),
             ArchiveNode::Group("ColorOverTime",
                                {Key("ColorKey", "-0.1", "Color", "0% 0% 0% 0%"),
                                 Key("ColorKey", "0", "Color", "100% 0% 0% 100%"),
                                 Key("ColorKey", "1.5", "Color", "0% 0% 100% 100%"),
                                 Key("ColorKey", "0.5", "Color", "0% 100% 0% 100%"),
                                 Key("VelocityKey", "0.75", "Velocity", "3"),
                                 Key("ColorKey", "0.8", "Color", "0% 0% 100% 100%")}),
             ArchiveNode::Group("ParticleRate", {Key("ParticleRateKey", "1", "Rate", "25")})});
    TestSupport::MemoryArchiveReader reader(package);
    pEmitter->ReadProperties(&reader);
    EXPECT_FLOAT_EQ(2.0f, pEmitter->GetLife());
    const auto& keys = pEmitter->GetColorOverTime().GetKeys();
    ASSERT_EQ(3u, keys.size());
    EXPECT_FLOAT_EQ(1.0f, keys.at(0.0f).red);
    EXPECT_FLOAT_EQ(0.0f, keys.at(0.0f).green);
    EXPECT_FLOAT_EQ(1.0f, keys.at(0.5f).green);
    EXPECT_FLOAT_EQ(0.0f, keys.at(1.0f).alpha) << "the default key at 1";
    // Past half its life a particle blends from green towards transparent white.
    const RwRGBAReal late = pEmitter->GetColorOverTime().Evaluate(0.75f);
    EXPECT_FLOAT_EQ(0.5f, late.red);
    EXPECT_FLOAT_EQ(1.0f, late.green);
    EXPECT_FLOAT_EQ(0.5f, late.alpha);
    EXPECT_FLOAT_EQ(25.0f, pEmitter->GetParticleRateCurve().Evaluate(1.0f));
    EXPECT_FLOAT_EQ(1.0f, pEmitter->GetVelocityOverTime().Evaluate(0.75f)) << "read only from its own list";

    const ArchiveNode missing =
        ArchiveNode::Group("", {ArchiveNode::Group("Visibility", {Key("VisibilityKey", "0.5", nullptr, nullptr)})});
    TestSupport::MemoryArchiveReader missingReader(missing);
    pEmitter->ReadProperties(&missingReader);
    ASSERT_EQ(1u, missingReader.m_Errors.size());
    EXPECT_EQ("VisibilityKey at time 0.5 has no Visibility", missingReader.m_Errors[0]);
    EXPECT_EQ(2u, pEmitter->GetVisibilityCurve().GetKeys().size());
}

// A system or node that a package left unset was named at load: the emitter stands idle quietly in
// its system's frames. Made in code without it, the emitter asserts.
TEST_F(ParticleEmitterTest, AnEmitterOrSystemWithoutItsLinksStandsIdle)
{
    const struct {
        const char* pCase;
        bool bInSystem;
        bool bWithNode;
        const char* pCodeMade;
        const char* pUnset;
    } aCases[] = {
        {"no system", false, true, "pSystem != NULL", "Pool; ParentActivity"},
        {"no node", true, false, "m_pSceneElement != NULL; pElement != NULL", "SceneElement; Pool"},
    };
    for (const auto& c : aCases) {
        for (const bool bReadFromPackage : {true, false}) {
            SCOPED_TRACE(std::string(c.pCase) + (bReadFromPackage ? ", read from a package" : ", made in code"));
            auto* pEmitter = Create<TParticleEmitter>();
            if (c.bWithNode)
                pEmitter->SetSceneElement(MakeNode(m_pRoot, static_cast<TSceneNode*>(m_pSystem->GetSceneElement())));
            if (c.bInSystem)
                pEmitter->SetParentActivity(m_pSystem);
            TestSupport::ExpectAssertions expected;
            pEmitter->Initialize(bReadFromPackage);
            m_pSystem->Restart();
            Frame(0.125f);
            EXPECT_EQ(bReadFromPackage ? "" : c.pCodeMade, expected.Expressions());
            EXPECT_EQ(c.pUnset, TestSupport::UnsetRequired(pEmitter));
        }
    }

    // A system whose package left its node unset was named at load too, and is as quiet.
    for (const bool bReadFromPackage : {true, false}) {
        SCOPED_TRACE(bReadFromPackage ? "a system read from a package" : "a system made in code");
        auto* pSystem = Create<TParticleSystem>();
        TestSupport::ExpectAssertions expected;
        pSystem->Initialize(bReadFromPackage);
        EXPECT_EQ(bReadFromPackage ? "" : "m_pSceneElement != NULL; pElement != NULL", expected.Expressions());
    }

    // A parent that is no particle system is named too: the emitter works only in a system.
    auto* pOutside = Create<TParticleEmitter>();
    pOutside->SetParentActivity(Create<TParticleEmitter>());
    TestSupport::RecordingReporter reporter;
    pOutside->Check(&reporter);
    EXPECT_TRUE(reporter.Reported("ParentActivity is not a particle system")) << reporter.Joined();
}

} // namespace
