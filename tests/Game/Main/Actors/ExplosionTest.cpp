// The explosion in a running game level: the emitters each set builds from the table, the life of
// the effect from the frame of its making to the update after its last emitter stopped, its drift
// along the flow in the game plane's frame, the values the emitters show on their way, and what
// it does without a level or a node to build on.
#include "Game/Main/Actors/Explosion.h"

#include "ExplosionFixture.h"
#include "Game/Engine/ParticleSystem/ParticleEmitter.h"
#include "Game/Engine/Scene/SceneFixture.h"
#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Main/Actors/ExplosionEmitterTable.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Platform/System/Random.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using ExplosionFixture::LevelFrame;

// A power of two, so that the emitters' clocks reach their end markers exactly.
constexpr float EXPLOSION_FRAME = 0.125f;

class ExplosionTest : public ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        ExplosionFixture::CopyExplosionTextures(m_Drive);
        Platform::SeedRand(1);
        Create<TApplication>()->Initialize(false);
        m_Stage = ExplosionFixture::MakeStage();
    }

    // The explosion the level makes for a blast at the world position.
    TExplosion* Spawn(bool bEnemy, const RwV3d& vBlast = {0.0f, 0.0f, 0.0f})
    {
        TMatrix mBlast;
        mBlast.GetPos() = vBlast;
        m_Stage.pLevel->SpawnExplosion(mBlast, bEnemy);
        const std::vector<TActivity*> children = ChildrenOf(m_Stage.pLevel);
        return children.empty() ? nullptr : Cast<TExplosion>(children.back());
    }

    // The emitters in the order the explosion built them.
    static std::vector<TParticleEmitter*> EmittersOf(TExplosion* pExplosion)
    {
        std::vector<TParticleEmitter*> emitters;
        if (TParticleSystem* pSystem = pExplosion->GetParticleSystem())
            for (TActivity* pChild : ChildrenOf(pSystem))
                emitters.push_back(Cast<TParticleEmitter>(pChild));
        return emitters;
    }

    static size_t ParticleCount(TExplosion* pExplosion)
    {
        size_t nCount = 0;
        for (TParticleEmitter* pEmitter : EmittersOf(pExplosion))
            nCount += pEmitter->GetParticles().size();
        return nCount;
    }

    size_t NodesBelowThePlane() { return Collected(m_Stage.pPlane->GetSceneNode(), ESceneElementType_Node).size() - 1; }

    TestSupport::DataDrive m_Drive;
    ExplosionFixture::TStage m_Stage{};
};

template <class TValue, class TKey>
void ExpectKeys(const TKeyedCurve<TValue>& curve, std::span<const TKey> keys, const char* pCurve)
{
    SCOPED_TRACE(pCurve);
    ASSERT_EQ(keys.size(), curve.GetKeys().size());
    auto it = curve.GetKeys().begin();
    for (const TKey& key : keys) {
        EXPECT_EQ(key.fTime, it->first);
        if constexpr (std::is_same_v<TValue, float>) {
            EXPECT_EQ(key.fValue, it->second) << "at " << key.fTime;
        } else {
            EXPECT_EQ(key.color.red, it->second.red) << "at " << key.fTime;
            EXPECT_EQ(key.color.green, it->second.green) << "at " << key.fTime;
            EXPECT_EQ(key.color.blue, it->second.blue) << "at " << key.fTime;
            EXPECT_EQ(key.color.alpha, it->second.alpha) << "at " << key.fTime;
        }
        ++it;
    }
}

// Every emitter of a set carries its row whole: a node of its own below the system's, a pool of
// its own, its settings and exactly its curve keys (no default key survives).
TEST_F(ExplosionTest, EachEmitterCarriesItsRowOfTheTable)
{
    for (bool bEnemy : {true, false}) {
        SCOPED_TRACE(bEnemy ? "enemy" : "fighter");
        TExplosion* pExplosion = Spawn(bEnemy);
        ASSERT_NE(nullptr, pExplosion);
        TParticleSystem* pSystem = pExplosion->GetParticleSystem();
        ASSERT_NE(nullptr, pSystem);
        EXPECT_EQ(pExplosion, pSystem->GetParentActivity());
        auto* pSystemNode = Cast<TSceneNode>(pSystem->GetSceneElement());
        ASSERT_NE(nullptr, pSystemNode);
        EXPECT_EQ(pExplosion->GetSceneElement(), pSystemNode->GetParent());

        const auto rows = bEnemy ? GetEnemyExplosionEmitters() : GetFighterExplosionEmitters();
        const std::vector<TParticleEmitter*> emitters = EmittersOf(pExplosion);
        ASSERT_EQ(rows.size(), emitters.size());
        ASSERT_EQ(rows.size(), pSystem->GetEmitterCount()) << "each registered with the system";
        for (size_t i = 0; i < rows.size(); ++i) {
            const TExplosionEmitterRow& row = rows[i];
            SCOPED_TRACE(row.pName);
            TParticleEmitter* pEmitter = emitters[i];
            ASSERT_NE(nullptr, pEmitter);
            auto* pNode = Cast<TSceneNode>(pEmitter->GetSceneElement());
            ASSERT_NE(nullptr, pNode);
            EXPECT_EQ(pSystemNode, pNode->GetParent());
            TParticlePool* pPool = pEmitter->GetPool();
            ASSERT_NE(nullptr, pPool);
            EXPECT_EQ(pEmitter, pPool->GetParentActivity());
            EXPECT_EQ(row.nMaxPoolSize, pPool->GetMaxPoolSize());
            EXPECT_EQ(row.fSize, pPool->GetSize());
            EXPECT_EQ(EBlendMode_Add, pPool->GetBlendMode());
            EXPECT_STREQ(row.pTexturePath, pPool->GetTexturePath());
            EXPECT_NE(nullptr, pPool->GetTexture());
            EXPECT_EQ(row.fEndMarker, pEmitter->GetEndMarker());
            EXPECT_EQ(row.fLife, pEmitter->GetLife());
            EXPECT_EQ(row.fLifeVariation, pEmitter->GetLifeVariation());
            EXPECT_EQ(row.fVelocity, pEmitter->GetVelocity());
            EXPECT_EQ(row.fVelocityVariation, pEmitter->GetVelocityVariation());
            EXPECT_EQ(0.0f, pEmitter->GetParticleRateVariation());
            EXPECT_FALSE(pEmitter->GetStartAtOnce());
            EXPECT_FALSE(pEmitter->GetLoop());
            EXPECT_TRUE(pEmitter->GetLocalSpace());
            EXPECT_TRUE(pEmitter->GetWorking()) << "started with the system";
            ExpectKeys(pEmitter->GetColorOverTime(), row.colorKeys, "ColorOverTime");
            ExpectKeys(pEmitter->GetVelocityOverTime(), row.velocityKeys, "VelocityOverTime");
            ExpectKeys(pEmitter->GetParticleRateCurve(), row.particleRateKeys, "ParticleRate");
            ExpectKeys(pEmitter->GetSizeMultiplierCurve(), row.sizeMultiplierKeys, "SizeMultiplier");
            ExpectKeys(pEmitter->GetVisibilityCurve(), row.visibilityKeys, "Visibility");
        }
    }
}

struct TSetCase {
    bool bEnemy;
    size_t nEmitters;
    int32_t nParticleBudget;
    size_t nTextures;
    int nUpdatesUntilStopped; // the longest end marker in frames
};

constexpr TSetCase SET_CASES[] = {
    {true, 4, 202, 4, 16},   // 2.0 s
    {false, 8, 1604, 6, 40}, // 5.0 s
};

// The size of each set, and its life: nothing in the frame of its making, standing at the blast
// in its first update, working until its longest emitter stops, gone with everything it built in
// the update after that, while the first emitter to stop changes nothing.
TEST_F(ExplosionTest, AnExplosionRunsItsLongestEmitterThenLeavesTheLevel)
{
    for (const TSetCase& set : SET_CASES) {
        SCOPED_TRACE(set.bEnemy ? "enemy" : "fighter");
        TExplosion* pExplosion = Spawn(set.bEnemy, {0.5f, -0.25f, 2.0f});
        ASSERT_NE(nullptr, pExplosion);
        TRawPtr<TInstance> pSystem(pExplosion->GetParticleSystem());
        std::vector<TRawPtr<TInstance>> built;
        std::set<std::string> textures;
        int32_t nBudget = 0;
        for (TParticleEmitter* pEmitter : EmittersOf(pExplosion)) {
            built.emplace_back(pEmitter);
            built.emplace_back(pEmitter->GetPool());
            built.emplace_back(pEmitter->GetSceneElement());
            nBudget += pEmitter->GetPool()->GetMaxPoolSize();
            textures.insert(pEmitter->GetPool()->GetTexturePath());
        }
        built.emplace_back(pExplosion->GetSceneElement());
        EXPECT_EQ(set.nEmitters * 3 + 1, built.size());
        EXPECT_EQ(set.nParticleBudget, nBudget);
        EXPECT_EQ(set.nTextures, textures.size());
        EXPECT_EQ(set.nEmitters + 2, NodesBelowThePlane()) << "explosion, system and emitter nodes";

        TRawPtr<TExplosion> pWatched(pExplosion);
        LevelFrame(m_Stage.pLevel, EXPLOSION_FRAME);
        EXPECT_EQ(0.0f, pExplosion->GetTotalElapsedTime()) << "not updated in the frame of its making";
        EXPECT_EQ(0u, ParticleCount(pExplosion));
        LevelFrame(m_Stage.pLevel, EXPLOSION_FRAME);
        const TVector3& vBlast = pExplosion->GetInitialPosition();
        EXPECT_EQ(vBlast.x, pExplosion->GetLocalTransform()->pos.x) << "at the blast in its first update";
        EXPECT_EQ(vBlast.y, pExplosion->GetLocalTransform()->pos.y);
        EXPECT_EQ(vBlast.z, pExplosion->GetLocalTransform()->pos.z);
        EXPECT_LT(0u, ParticleCount(pExplosion));

        bool bSomeEmitterStopped = false;
        for (int nUpdate = 2; nUpdate <= set.nUpdatesUntilStopped; ++nUpdate) {
            SCOPED_TRACE(nUpdate);
            ASSERT_NE(nullptr, pWatched.GetLivePtr());
            ASSERT_TRUE(pExplosion->GetParticleSystem()->GetWorking());
            LevelFrame(m_Stage.pLevel, EXPLOSION_FRAME);
            for (TParticleEmitter* pEmitter : EmittersOf(pExplosion))
                bSomeEmitterStopped = bSomeEmitterStopped || !pEmitter->GetWorking();
        }
        EXPECT_TRUE(bSomeEmitterStopped);
        ASSERT_NE(nullptr, pWatched.GetLivePtr()) << "still there in the update its last emitter stopped";
        EXPECT_FALSE(pExplosion->GetParticleSystem()->GetWorking());

        LevelFrame(m_Stage.pLevel, EXPLOSION_FRAME);
        EXPECT_EQ(nullptr, pWatched.GetLivePtr()) << "gone after the next update";
        EXPECT_EQ(nullptr, pSystem.GetLivePtr());
        for (const TRawPtr<TInstance>& pPart : built)
            EXPECT_EQ(nullptr, pPart.GetLivePtr());
        EXPECT_EQ(0u, NodesBelowThePlane());
        EXPECT_EQ(1u, ChildrenOf(m_Stage.pLevel).size()) << "only the plane is left";
    }
}

// The flow runs along the world's +x and the plane faces it, its own forward axis +z: the
// explosion drifts back along the plane's z by a third of a unit per second, while the plane
// carries it along the flow at its own speed.
TEST_F(ExplosionTest, TheBlastDriftsBackAlongTheFlowInThePlanesFrame)
{
    TMatrix mAlongX;
    mAlongX.right = {0.0f, 0.0f, -1.0f};
    mAlongX.up = {0.0f, 1.0f, 0.0f};
    mAlongX.at = {1.0f, 0.0f, 0.0f};
    m_Stage.pMarker->SetFlowMatrix(mAlongX);
    m_Stage.pMarker->SetSpeed(3.0f);
    TExplosion* pExplosion = Spawn(true, {0.2f, 0.1f, 1.0f});
    ASSERT_NE(nullptr, pExplosion);
    LevelFrame(m_Stage.pLevel, EXPLOSION_FRAME);
    ASSERT_NEAR(1.0f, m_Stage.pPlane->GetWorldTransform()->at.x, 1e-5f) << "the plane faces the flow";

    for (int nUpdate = 0; nUpdate < 12; ++nUpdate) {
        SCOPED_TRACE(nUpdate);
        const float fTime = pExplosion->GetTotalElapsedTime();
        EXPECT_EQ(static_cast<float>(nUpdate) * EXPLOSION_FRAME, fTime);
        LevelFrame(m_Stage.pLevel, EXPLOSION_FRAME);
        const RwV3d& vLocal = pExplosion->GetLocalTransform()->pos;
        EXPECT_NEAR(0.2f, vLocal.x, 1e-5f);
        EXPECT_NEAR(0.1f, vLocal.y, 1e-5f);
        EXPECT_NEAR(1.0f - fTime / 3.0f, vLocal.z, 1e-5f);
        const TVector3 vWorld =
            static_cast<const TMatrix*>(m_Stage.pPlane->GetWorldTransform())->TransformPoint(vLocal);
        const RwV3d& vShown = pExplosion->GetWorldTransform()->pos;
        EXPECT_NEAR(vWorld.x, vShown.x, 1e-4f) << "carried by the plane";
        EXPECT_NEAR(vWorld.z, vShown.z, 1e-4f);
    }
}

enum class ECurve { Rate, VelocityFactor };

struct TCurveCase {
    const char* pName;
    bool bEnemy;
    size_t nEmitter;
    ECurve eCurve;
    float fTime;
    float fExpected;
};

// Readings of the curves at the times the effect passes through them.
constexpr TCurveCase CURVE_CASES[] = {
    {"debris at its start", true, 2, ECurve::Rate, 0.0f, 200.0f},
    {"debris at 0.072 s", true, 2, ECurve::Rate, 0.06f, 100.0f},
    {"debris from 0.144 s", true, 2, ECurve::Rate, 0.12f, 0.0f},
    {"debris at the end of a life", true, 2, ECurve::VelocityFactor, 1.0f, 0.0f},
    {"sparks stop emitting", true, 3, ECurve::Rate, 0.17f, 0.0f},
    {"flame burst at 0.075 s", false, 4, ECurve::Rate, 0.025f, 437.5f},
    {"sparkles at their peak", false, 7, ECurve::Rate, 0.075f, 300.0f},
};

TEST_F(ExplosionTest, TheCurvesReadAsTheEffectRunsThroughThem)
{
    TExplosion* pEnemy = Spawn(true);
    TExplosion* pFighter = Spawn(false);
    for (const TCurveCase& test : CURVE_CASES) {
        SCOPED_TRACE(test.pName);
        const std::vector<TParticleEmitter*> emitters = EmittersOf(test.bEnemy ? pEnemy : pFighter);
        ASSERT_LT(test.nEmitter, emitters.size());
        const TParticleEmitter* pEmitter = emitters[test.nEmitter];
        const TKeyedCurve<float>& curve =
            test.eCurve == ECurve::Rate ? pEmitter->GetParticleRateCurve() : pEmitter->GetVelocityOverTime();
        EXPECT_NEAR(test.fExpected, curve.Evaluate(test.fTime), 1e-3f);
    }
}

// The enemy ripple half way through its second: 0.1 x 1.45 units, fully visible, its one sprite
// at alpha 0.5 - 0.5 x (0.5 - 0.2) / 0.8.
TEST_F(ExplosionTest, TheEnemyRippleHalfWayThroughItsCycle)
{
    TExplosion* pExplosion = Spawn(true);
    LevelFrame(m_Stage.pLevel, EXPLOSION_FRAME);
    for (int i = 0; i < 5; ++i)
        LevelFrame(m_Stage.pLevel, EXPLOSION_FRAME);
    TParticleEmitter* pRipple = EmittersOf(pExplosion).at(0);
    const TParticlePool* pPool = pRipple->GetPool();
    EXPECT_NEAR(0.145f, pPool->GetSize() * pPool->GetSizeMultiplier(), 1e-6f);
    EXPECT_NEAR(1.0f, pPool->GetOpacityMultiplier(), 1e-6f);
    ASSERT_EQ(1u, pRipple->GetParticles().size()) << "one sprite for the whole cycle";
    EXPECT_NEAR(0.3125f, pRipple->GetParticles().front().m_pBasic->m_fAlpha, 1e-5f);
}

// Over the first 0.6 s: each emitter keeps to its pool, and the sparks live as long as their rows say.
TEST_F(ExplosionTest, ParticlesKeepToTheirPoolsAndLives)
{
    TExplosion* pEnemy = Spawn(true);
    TExplosion* pFighter = Spawn(false);
    const std::vector<TParticleEmitter*> enemy = EmittersOf(pEnemy);
    const std::vector<TParticleEmitter*> fighter = EmittersOf(pFighter);
    std::map<const TParticleEmitter*, size_t> mostAlive;
    float fShortestEnemySpark = 10.0f;
    float fLongestEnemySpark = 0.0f;
    for (int i = 0; i < 40; ++i) {
        LevelFrame(m_Stage.pLevel, 1.0f / 64.0f);
        for (const std::vector<TParticleEmitter*>* pSet : {&enemy, &fighter})
            for (const TParticleEmitter* pEmitter : *pSet)
                mostAlive[pEmitter] = std::max(mostAlive[pEmitter], pEmitter->GetParticles().size());
        for (const TEmitterParticle& particle : enemy[3]->GetParticles()) {
            fShortestEnemySpark = std::min(fShortestEnemySpark, particle.m_fLife);
            fLongestEnemySpark = std::max(fLongestEnemySpark, particle.m_fLife);
        }
        for (const TEmitterParticle& particle : fighter[5]->GetParticles())
            EXPECT_FLOAT_EQ(0.067f, particle.m_fLife);
    }
    for (const auto& [pEmitter, nMost] : mostAlive)
        EXPECT_LE(nMost, static_cast<size_t>(pEmitter->GetPool()->GetMaxPoolSize()));
    EXPECT_LT(0u, mostAlive[fighter[5]]);
    EXPECT_GE(fShortestEnemySpark, 0.5f);
    EXPECT_LE(fLongestEnemySpark, 1.5f);
    EXPECT_LT(fShortestEnemySpark, fLongestEnemySpark) << "the lives vary";
}

// Two blasts at one place in one frame: their own systems, emitters and pools; a texture path is
// loaded once for all of them.
TEST_F(ExplosionTest, TwoExplosionsShareOnlyTheirTextures)
{
    TExplosion* pFirst = Spawn(false);
    TExplosion* pSecond = Spawn(false);
    ASSERT_NE(pFirst, pSecond);
    EXPECT_NE(pFirst->GetParticleSystem(), pSecond->GetParticleSystem());
    std::set<TParticlePool*> pools;
    std::map<std::string, std::set<RwTexture*>> textures;
    for (TExplosion* pExplosion : {pFirst, pSecond})
        for (TParticleEmitter* pEmitter : EmittersOf(pExplosion)) {
            pools.insert(pEmitter->GetPool());
            textures[pEmitter->GetPool()->GetTexturePath()].insert(pEmitter->GetPool()->GetTexture());
        }
    EXPECT_EQ(16u, pools.size());
    for (const auto& [sPath, loaded] : textures) {
        SCOPED_TRACE(sPath);
        EXPECT_EQ(1u, loaded.size());
        EXPECT_EQ(0u, loaded.count(nullptr));
    }
}

// A plane whose package left its node unset was named at load: the level shows no explosion on
// it, quietly. Made in code without one, the level asserts.
TEST_F(ExplosionTest, APlaneWithoutItsNodeShowsNoExplosion)
{
    m_Stage.pPlane->SetSceneElement(nullptr);
    for (const bool bReadFromPackage : {true, false}) {
        SCOPED_TRACE(bReadFromPackage ? "read from a package" : "made in code");
        {
            // Without fighters, as the stage's plane is.
            TestSupport::ExpectAssertions fighterless;
            m_Stage.pPlane->Initialize(bReadFromPackage);
        }
        TestSupport::ExpectAssertions expected;
        TExplosion* pExplosion = Spawn(true);
        if (bReadFromPackage) {
            EXPECT_EQ("", expected.Expressions());
            EXPECT_EQ(nullptr, pExplosion);
        } else {
            EXPECT_EQ(0u, expected.Expressions().rfind("pPlaneNode != NULL", 0)) << expected.Expressions();
        }
    }
}

TEST_F(ExplosionTest, TheLevelTakesItsExplosionsWithIt)
{
    TExplosion* pExplosion = Spawn(true);
    TRawPtr<TInstance> pWatched(pExplosion);
    std::vector<TRawPtr<TInstance>> built;
    built.emplace_back(pExplosion->GetParticleSystem());
    for (TParticleEmitter* pEmitter : EmittersOf(pExplosion)) {
        built.emplace_back(pEmitter);
        built.emplace_back(pEmitter->GetPool());
    }
    LevelFrame(m_Stage.pLevel, EXPLOSION_FRAME);
    MarkAsGarbage(m_Stage.pLevel);
    TerminateGarbage();
    EXPECT_EQ(nullptr, pWatched.GetLivePtr());
    for (const TRawPtr<TInstance>& pPart : built)
        EXPECT_EQ(nullptr, pPart.GetLivePtr());
}

// Made by its factory and initialised on a node, an explosion is an enemy's; its four properties
// follow the actor's.
TEST_F(ExplosionTest, AnExplosionOfItsOwnIsAnEnemysAndWritesItsState)
{
    auto* pNode = Create<TSceneNode>();
    pNode->SetRoot(m_Stage.pRoot);
    pNode->SetParent(m_Stage.pRoot);
    pNode->Initialize(false);
    auto* pExplosion = Create<TExplosion>();
    pExplosion->SetSceneElement(pNode);
    pExplosion->Initialize(false);
    EXPECT_TRUE(pExplosion->GetEnemy());
    EXPECT_EQ(GetEnemyExplosionEmitters().size(), EmittersOf(pExplosion).size());

    const std::string sWritten = WrittenProperties(pExplosion);
    size_t nAt = sWritten.find("LocalVelocity");
    ASSERT_NE(std::string::npos, nAt) << sWritten;
    for (const char* pName : {"ParticleSystem", "Enemy", "InitialPosition", "TotalElapsedTime"}) {
        SCOPED_TRACE(pName);
        const size_t nNext = sWritten.find(pName, nAt);
        ASSERT_NE(std::string::npos, nNext) << sWritten;
        nAt = nNext;
    }
}

struct TUnbuiltCase {
    const char* pName;
    bool bWithLevel;
    bool bOnNode;
    const char* pAssertion;
};

constexpr TUnbuiltCase UNBUILT_CASES[] = {
    {"no current level", false, true, "pRoot != NULL"},
    {"on a light", true, false, "pElement->GetType() == ESceneElementType_Node"},
};

// Without a level's scene root or on an element that is no node the effect is not built: that is
// reported, and the explosion leaves in its first update instead of waiting for a system.
TEST_F(ExplosionTest, AnExplosionThatCannotBuildReportsItAndLeaves)
{
    for (const TUnbuiltCase& test : UNBUILT_CASES) {
        SCOPED_TRACE(test.pName);
        TSceneElement* pElement = test.bOnNode ? static_cast<TSceneElement*>(Create<TSceneNode>())
                                               : static_cast<TSceneElement*>(Create<TSceneLight>());
        pElement->SetRoot(m_Stage.pRoot);
        pElement->SetParent(m_Stage.pRoot);
        pElement->Initialize(false);
        TApplication::GetSingleton()->SetCurLevel(test.bWithLevel ? m_Stage.pLevel : nullptr);
        auto* pExplosion = Create<TExplosion>();
        pExplosion->SetSceneElement(pElement);
        {
            TestSupport::ExpectAssertions expected;
            pExplosion->Initialize(false);
            EXPECT_TRUE(expected.Saw(test.pAssertion)) << expected.Expressions();
        }
        EXPECT_EQ(nullptr, pExplosion->GetParticleSystem());
        TRawPtr<TExplosion> pWatched(pExplosion);
        pExplosion->Update(EXPLOSION_FRAME);
        TerminateGarbage();
        EXPECT_EQ(nullptr, pWatched.GetLivePtr());
    }
}

} // namespace
