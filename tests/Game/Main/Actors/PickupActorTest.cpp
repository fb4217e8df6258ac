// Pickups in play: the group a spawn makes, the fade over a pickup's life, the pull onto the
// plane and towards its centre with the wobble, the distance to the plane that the body is
// given, the removal at the end of the life, and the whole group leaving in one garbage pass.
#include "Game/Main/Actors/PickupActor.h"

#include "Game/Engine/ParticleSystem/ParticleEmitter.h"
#include "Game/Engine/ParticleSystem/ParticleSystem.h"
#include "Game/Main/SceneElements/SceneBodyOnPlane.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "PickupFixture.h"
#include "Support/AssertionCapture.h"
#include "TAV/Core/Cast.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Garbage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Spawns pickups from adjusted categories and checks what one spawn builds and how it behaves
// until it is removed. EndFrame adds to a pickup's age, and the updates then read that age for the
// fade, the wobble and the end of life, so the cases call EndFrame first to choose the moment they
// look at. UpdateSelf sets the fade scale that UpdateOrientation applies, which fixes their order
// where the matrix is checked. Removal goes through the garbage list, so a pickup is gone once
// TerminateGarbage has run.
class PickupActorTest : public PickupTest {
protected:
    // The cloud's emitter: the system's one sub-activity.
    static TParticleEmitter* EmitterOf(TParticleSystem* pSystem) { return OnlyChild<TParticleEmitter>(pSystem); }
    // The cloud: the pickup's one sub-activity.
    static TParticleSystem* CloudOf(TPickupActor* pPickup) { return OnlyChild<TParticleSystem>(pPickup); }

    // Uses EXPECT because googletest's fatal assertions need a function returning void. A wrong
    // number of children is therefore reported and the function goes on, which is why the empty
    // list is tested again before the first element is read.
    template <class T>
    static T* OnlyChild(TActivity* pParent)
    {
        const std::vector<TActivity*> aChildren = ChildrenOf(pParent);
        EXPECT_EQ(1u, aChildren.size());
        return aChildren.empty() ? nullptr : Cast<T>(aChildren[0]);
    }
};

TEST_F(PickupActorTest, ASpawnHangsTheBodyUnderThePlaneAndTheCloudUnderTheBody)
{
    // A radius chosen here, so that the sphere check below shows the value coming from the
    // category.
    TPickupCategory* pCategory = MakeCategory(nullptr, [](TPickupCategory& c) { c.SetCollisionRadius(0.012f); });
    TPickupActor* pPickup = Spawn(pCategory, {0.1f, -0.05f, 0.3f});
    ASSERT_NE(nullptr, pPickup);
    EXPECT_EQ(pCategory, pPickup->GetPickupCategory());
    EXPECT_EQ(m_pLevel, pPickup->GetParentActivity());

    auto* pBody = Cast<TSceneBodyOnPlane>(pPickup->GetSceneElement());
    ASSERT_NE(nullptr, pBody);
    // Together with the parent checks further down this fixes the scene chain: plane node, body,
    // the system's element, the emitter's element. The cloud thus moves with the body, and the
    // body with the plane.
    EXPECT_EQ(m_pPlaneNode, pBody->GetParent());
    EXPECT_EQ(m_pRoot, pBody->GetRoot());
    EXPECT_EQ(m_pAsset, pBody->GetClumpAsset());
    EXPECT_NE(nullptr, pBody->GetRpClump());
    // The position given to Spawn is local to the plane node, so its z arrives here unchanged.
    EXPECT_EQ(0.3f, pBody->GetLocalTransform()->pos.z);

    auto* pSphere = Cast<TSphereCollisionObject>(pPickup->GetCollisionObject());
    ASSERT_NE(nullptr, pSphere);
    EXPECT_EQ(0.012f, pSphere->GetRadius());
    // The sphere holds the pickup as its observer base, whose address can differ from that of the
    // pickup object, so the same base pointer is compared.
    EXPECT_EQ(static_cast<ICollisionObserver*>(pPickup), pSphere->GetObserver());

    TParticleSystem* pSystem = CloudOf(pPickup);
    ASSERT_NE(nullptr, pSystem);
    ASSERT_NE(nullptr, pSystem->GetSceneElement());
    EXPECT_EQ(pBody, pSystem->GetSceneElement()->GetParent());
    TParticleEmitter* pEmitter = EmitterOf(pSystem);
    ASSERT_NE(nullptr, pEmitter);
    EXPECT_EQ(pSystem->GetSceneElement(), pEmitter->GetSceneElement()->GetParent());
    EXPECT_TRUE(pEmitter->GetWorking()) << "the cloud starts at once";
    EXPECT_TRUE(pEmitter->GetLoop());
    EXPECT_TRUE(pEmitter->GetLocalSpace());
    EXPECT_EQ(20.0f, pEmitter->GetEndMarker());
    ASSERT_NE(nullptr, pEmitter->GetPool());
    EXPECT_EQ(100, pEmitter->GetPool()->GetMaxPoolSize());
    EXPECT_EQ(EBlendMode_Add, pEmitter->GetPool()->GetBlendMode());
    EXPECT_STREQ("data\\prt_expl_center", pEmitter->GetPool()->GetTexturePath());
}

TEST_F(PickupActorTest, ACloudParticleFlaresGreyTakesTheCloudColourAndFadesOut)
{
    // Four channels that are not all alike, so a swapped red, green or blue shows at age 0.1.
    const RwRGBAReal cloud = {0.5f, 0.25f, 0.75f, 0.5f};
    TPickupActor* pPickup = Spawn(MakeCategory(nullptr, [&](TPickupCategory& c) { c.SetCloudColor(cloud); }));
    const TKeyedCurve<RwRGBAReal>& colour = EmitterOf(CloudOf(pPickup))->GetColorOverTime();
    struct Case {
        float fAge;
        RwRGBAReal expected;
    };
    // The curve's three points: a grey of 0.2 with alpha 5, then the category's colour, then zero
    // in all four channels.
    const Case aCases[] = {
        {0.0f, {0.2f, 0.2f, 0.2f, 5.0f}},
        {0.1f, cloud},
        {1.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.fAge);
        const RwRGBAReal got = colour.Evaluate(c.fAge);
        EXPECT_FLOAT_EQ(c.expected.red, got.red);
        EXPECT_FLOAT_EQ(c.expected.green, got.green);
        EXPECT_FLOAT_EQ(c.expected.blue, got.blue);
        EXPECT_FLOAT_EQ(c.expected.alpha, got.alpha);
    }
}

// The fade scale of an update that sees the pickup t seconds old.
TEST_F(PickupActorTest, TheFadeGrowsHoldsAndShrinksOverTheLife)
{
    struct Case {
        float fFadeInEnd, fFadeOutBegin, fLife;
        float t;
        float fScale;
    };
    // The scale is t / fadeInEnd while growing, 1 on the plateau and (life - t) / (life -
    // fadeOutBegin) while shrinking, not below 0. With the default times 4.5 gives (5 - 4.5) / (5
    // - 4) = 0.5. When the fade-out begins at the end of the life that last divisor is 0, yet the
    // result must stay 1.
    const Case aCases[] = {
        // The default times.
        {1.0f, 4.0f, 5.0f, 0.0f, 0.0f},
        {1.0f, 4.0f, 5.0f, 0.5f, 0.5f},
        {1.0f, 4.0f, 5.0f, 1.0f, 1.0f},
        {1.0f, 4.0f, 5.0f, 4.0f, 1.0f},
        {1.0f, 4.0f, 5.0f, 4.5f, 0.5f},
        {1.0f, 4.0f, 5.0f, 5.0f, 0.0f},
        {1.0f, 4.0f, 5.0f, 6.0f, 0.0f},
        // The fade-out ends with the life: full size until the removal.
        {1.0f, 5.0f, 5.0f, 4.9f, 1.0f},
        {1.0f, 5.0f, 5.0f, 5.0f, 1.0f},
        // No plateau: straight from growing to shrinking.
        {2.0f, 2.0f, 4.0f, 1.0f, 0.5f},
        {2.0f, 2.0f, 4.0f, 2.0f, 1.0f},
        {2.0f, 2.0f, 4.0f, 3.0f, 0.5f},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.fFadeInEnd << "/" << c.fFadeOutBegin << "/" << c.fLife << " at " << c.t);
        TPickupCategory* pCategory = MakeCategory(nullptr, [&](TPickupCategory& category) {
            category.SetFadeInEndTime(c.fFadeInEnd);
            category.SetFadeOutBeginTime(c.fFadeOutBegin);
            category.SetLifeTime(c.fLife);
        });
        TPickupActor* pPickup = Spawn(pCategory);
        // The age comes from EndFrame alone; the update is given a frame time of 0, so the scale
        // can only follow from the age.
        pPickup->EndFrame(c.t);
        pPickup->UpdateSelf(0.0f);
        EXPECT_FLOAT_EQ(c.fScale, pPickup->GetFadeScale());
        // An update at or past the end of the life removes the pickup; collecting here keeps that
        // from reaching the next case.
        TerminateGarbage();
    }
}

TEST_F(PickupActorTest, TheFirstUpdateDrawsTheNewPickupTinyAndTheSecondAtTheFirstsScale)
{
    // A new pickup already has a scale of 0.001 before its first update. An update draws with the
    // scale it finds and then computes the next one, so the drawn size lags one update behind:
    // 0.001 is drawn while 0.1 is set, then 0.1 is drawn while 0.2 is set.
    TPickupActor* pPickup = Spawn(MakeCategory());
    EXPECT_FLOAT_EQ(0.001f, pPickup->GetFadeScale());
    // Spawned during the collision pass: the level's end of frame comes before its first update.
    pPickup->EndFrame(0.1f);
    Frame(pPickup, 0.1f);
    EXPECT_NEAR(0.001f, DrawnScale(pPickup), 1e-6f);
    EXPECT_FLOAT_EQ(0.1f, pPickup->GetFadeScale());
    Frame(pPickup, 0.1f);
    EXPECT_NEAR(0.1f, DrawnScale(pPickup), 1e-6f);
    EXPECT_FLOAT_EQ(0.2f, pPickup->GetFadeScale());
}

// UpdatePosition on a matrix at the position, t seconds into the pickup's life.
TEST_F(PickupActorTest, ThePickupIsPulledOntoThePlaneAndTowardsItsCentreAndWobbles)
{
    struct Case {
        float fWobble;
        float t;
        RwV3d start;
        float fFrameTime;
        RwV3d expected;
    };
    // Each offset is a sine plus a cosine times the radius, so it stays within twice the radius:
    // 0.004 for a radius of 0.002.
    auto wobbleX = [](float r, float t) { return r * (std::sin(6.5f * t) + std::cos(7.2f * t + 1.2f)); };
    auto wobbleY = [](float r, float t) { return r * (std::sin(6.0f * t + 2.0f) + std::cos(6.9f * t + 0.2f)); };
    // The pull is a factor on the current coordinate, so its sign does not matter: 0.5 * (1 - 0.1
    // * 0.2) = 0.49 and -2 * (1 - 0.1 * 0.3) = -1.94. A frame time of 0 leaves the wobble on its
    // own.
    const Case aCases[] = {
        // z shrinks by dt x 0.3, x and y by dt x 0.2.
        {0.0f, 0.0f, {0.0f, 0.0f, 1.0f}, 0.1f, {0.0f, 0.0f, 0.97f}},
        {0.0f, 0.0f, {0.5f, -0.25f, -2.0f}, 0.1f, {0.49f, -0.245f, -1.94f}},
        {0.0f, 0.0f, {0.5f, -0.25f, -2.0f}, 0.0f, {0.5f, -0.25f, -2.0f}},
        // The wobble is added after the pull and does not scale with the frame time.
        {0.002f, 0.7f, {0.5f, -0.25f, 1.0f}, 0.1f, {0.49f + wobbleX(0.002f, 0.7f), -0.245f + wobbleY(0.002f, 0.7f), 0.97f}},
        {0.002f, 0.7f, {0.0f, 0.0f, 0.0f}, 0.0f, {wobbleX(0.002f, 0.7f), wobbleY(0.002f, 0.7f), 0.0f}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << "wobble " << c.fWobble << " at " << c.t << ", dt " << c.fFrameTime);
        TPickupActor* pPickup =
            Spawn(MakeCategory(nullptr, [&](TPickupCategory& category) { category.SetPositionWobbleRadius(c.fWobble); }));
        // Sets the age that the wobble reads; the pull uses the frame time passed to
        // UpdatePosition instead.
        pPickup->EndFrame(c.t);
        RwMatrix matrix;
        RwMatrixSetIdentity(&matrix);
        matrix.pos = c.start;
        pPickup->UpdatePosition(c.fFrameTime, matrix);
        EXPECT_NEAR(c.expected.x, matrix.pos.x, 1e-6f);
        EXPECT_NEAR(c.expected.y, matrix.pos.y, 1e-6f);
        EXPECT_NEAR(c.expected.z, matrix.pos.z, 1e-6f);
    }
}

TEST_F(PickupActorTest, WithoutOrientationWobbleTheMatrixIsStillOrthonormalisedAndScaled)
{
    TPickupActor* pPickup =
        Spawn(MakeCategory(nullptr, [](TPickupCategory& c) { c.SetOrientationWobbleRadius(0.0f); }));
    // Half a second into the default one-second fade-in gives the scale of 0.5. UpdateSelf has to
    // run before UpdateOrientation, which only applies the stored scale.
    pPickup->EndFrame(0.5f);
    pPickup->UpdateSelf(0.0f);
    ASSERT_FLOAT_EQ(0.5f, pPickup->GetFadeScale());
    RwMatrix matrix;
    RwMatrixSetIdentity(&matrix);
    // Axes of length 3, 2 and 2 must first return to length 1 and then take the scale of 0.5.
    // Scaled without that step they would come out as 1.5, 1 and 1, and the size would build up
    // from update to update.
    matrix.right = {3.0f, 0.0f, 0.0f};
    matrix.up = {0.0f, 2.0f, 0.0f};
    matrix.at = {0.0f, 0.0f, 2.0f};
    pPickup->UpdateOrientation(0.1f, matrix);
    EXPECT_NEAR(0.5f, matrix.right.x, 1e-6f);
    EXPECT_NEAR(0.5f, matrix.up.y, 1e-6f);
    EXPECT_NEAR(0.5f, matrix.at.z, 1e-6f);
    EXPECT_NEAR(0.0f, matrix.right.y, 1e-6f);
}

TEST_F(PickupActorTest, TheOrientationWobbleTurnsAboutThePickupsOwnAxes)
{
    TPickupActor* pPickup = Spawn(MakeCategory());
    // At one second the fade-in has just ended and the scale is 1, so the result can be compared
    // with a pure rotation.
    pPickup->EndFrame(1.0f);
    pPickup->UpdateSelf(0.0f);
    const float t = 1.0f;
    const float k = 10.0f; // the default wobble, in degrees
    RwMatrix expected;
    RwMatrixSetIdentity(&expected);
    const RwV3d zAxis = {0.0f, 0.0f, 1.0f};
    const RwV3d yAxis = {0.0f, 1.0f, 0.0f};
    // The turn about z comes first and replaces the matrix. The turn about y is then combined in
    // front of it, which makes it a turn about the already turned y axis; the other order would
    // give a different matrix. At t = 1 the angles are about -0.28 and 3.55 degrees.
    RwMatrixRotate(&expected, &zAxis, k * (std::sin(6.5f * t) + std::cos(6.9f * t + 1.2f)), rwCOMBINEREPLACE);
    RwMatrixRotate(&expected, &yAxis, k * (std::sin(6.2f * t) + std::cos(6.3f * t + 1.1f)), rwCOMBINEPRECONCAT);
    RwMatrix matrix;
    RwMatrixSetIdentity(&matrix);
    // A frame time of 0 still gives the full wobble, because the angles depend on the age and do
    // not accumulate.
    pPickup->UpdateOrientation(0.0f, matrix);
    for (const auto& [got, want] : {std::pair{matrix.right, expected.right}, std::pair{matrix.up, expected.up},
                                    std::pair{matrix.at, expected.at}}) {
        EXPECT_NEAR(want.x, got.x, 1e-5f);
        EXPECT_NEAR(want.y, got.y, 1e-5f);
        EXPECT_NEAR(want.z, got.z, 1e-5f);
    }
}

TEST_F(PickupActorTest, TheBodyLearnsItsDistanceToThePlaneInActivationDistances)
{
    // The plane stands at z 2 looking along +z; a pickup 0.05 behind it, with an activation
    // distance of 0.1, is half an activation distance away.
    TMatrix placed;
    placed.GetPos() = {0.0f, 0.0f, 2.0f};
    // Moving the plane away from the origin shows that the distance is measured from the plane:
    // the pickup's own world z is 1.95.
    m_pPlaneNode->SetLocalTransform(&placed);
    TPickupActor* pPickup = Spawn(MakeCategory(nullptr, [](TPickupCategory& c) {
        // Pull and wobble are off so that the update leaves the pickup where it was put. The
        // default pull alone would bring 0.05 down to 0.0485 in this frame, and the ratio to
        // 0.485.
        c.SetGamePlaneAttraction(0.0f);
        c.SetPositionWobbleRadius(0.0f);
    }), {0.0f, 0.0f, -0.05f});
    // The pickup is on the negative side of the plane, yet the distance is positive.
    EXPECT_NEAR(0.05f, pPickup->GetDistanceToGamePlane(), 1e-6f);
    pPickup->EndFrame(0.1f);
    // The body receives its relative distance during the update, 0.05 / 0.1 = 0.5, so it is read
    // after this frame.
    Frame(pPickup, 0.1f);
    auto* pBody = Cast<TSceneBodyOnPlane>(pPickup->GetSceneElement());
    EXPECT_NEAR(0.5f, pBody->GetRelativeDistanceToPlane(), 1e-5f);
    EXPECT_TRUE(pBody->IsNearPlane());
}

TEST_F(PickupActorTest, APickupRemovesItselfInTheUpdateThatSeesItsLifeOver)
{
    TPickupActor* pPickup = Spawn(MakeCategory());
    // Watches the pickup without keeping it alive; GetLivePtr turns null once the pickup has been
    // destroyed.
    TRawPtr<TPickupActor> pWatch(pPickup);
    pPickup->EndFrame(0.5f);
    int nUpdates = 0;
    // The watch is tested before pPickup is used again, since that pointer dangles after the
    // removal. The limit of 20 ends the loop if the pickup does not go.
    while (pWatch.GetLivePtr() != nullptr && nUpdates < 20) {
        // Read before the frame, which adds another 0.5 to the age at its end. Steps of 0.5 are
        // exact in a float, so the tenth update sees exactly 5.0 and no rounding shifts the
        // removal.
        const float fSeen = pPickup->GetTimeAlive();
        Frame(pPickup, 0.5f);
        ++nUpdates;
        TerminateGarbage();
        EXPECT_EQ(fSeen >= 5.0f, pWatch.GetLivePtr() == nullptr) << "after the update that saw " << fSeen;
    }
    EXPECT_EQ(10, nUpdates) << "the updates that saw 0.5 .. 5.0 seconds";
}

TEST_F(PickupActorTest, ThePickupTakesItsWholeGroupInOneGarbagePass)
{
    TPickupActor* pPickup = Spawn(MakeCategory());
    pPickup->EndFrame(0.1f);
    // The emitter makes the particles due since its previous frame.
    Frame(pPickup, 0.1f);
    Frame(pPickup, 0.1f);
    TParticleSystem* pSystem = CloudOf(pPickup);
    TParticleEmitter* pEmitter = EmitterOf(pSystem);
    ASSERT_NE(nullptr, pEmitter);
    // Makes sure that the pool still holds live particles when the group is destroyed below.
    EXPECT_GT(pEmitter->GetPool()->GetParticleCount(), 0) << "the cloud emits";
    // Weak watches taken while all the parts are alive; the plain pointers must not be followed
    // after the garbage pass.
    std::vector<TRawPtr<TInstance>> aGroup;
    for (TInstance* pPart : std::initializer_list<TInstance*>{
             pPickup, pPickup->GetSceneElement(), pPickup->GetCollisionObject(), pSystem, pSystem->GetSceneElement(),
             pEmitter, pEmitter->GetSceneElement(), pEmitter->GetPool()})
        aGroup.emplace_back(pPart);

    // Only the pickup is marked. Its body, sphere, cloud and the cloud's own parts have to follow
    // from that, within the single TerminateGarbage call.
    MarkAsGarbage(pPickup);
    TerminateGarbage();
    for (size_t i = 0; i < aGroup.size(); ++i)
        EXPECT_EQ(nullptr, aGroup[i].GetLivePtr()) << "part " << i;
    // Nothing may be left waiting for a second pass.
    EXPECT_TRUE(g_GarbageList.IsEmpty());
    EXPECT_EQ(m_pPlaneNode, m_pPlane->GetSceneElement()) << "the plane keeps its node";
    // The body must also have left the plane node's child list, or the surviving node would keep
    // an entry for a destroyed child.
    EXPECT_TRUE(m_pPlaneNode->GetChildren().IsEmpty());
}

TEST_F(PickupActorTest, APickupIgnoresEveryCollision)
{
    TPickupActor* pPickup = Spawn(MakeCategory());
    auto* pOther = Create<TSphereCollisionObject>();
    // Neither a real object nor null may lead to a removal; a pickup that reacted by removing
    // itself would show up in the garbage list.
    pPickup->OnCollision(pOther);
    pPickup->OnCollision(nullptr);
    EXPECT_TRUE(g_GarbageList.IsEmpty());
}

} // namespace
