/*
 * Tests how a scene root keeps its kit world, its list of world lights and its texture dictionary
 * in step with the elements that register with it. The tests build a small scene with the
 * fixture's helpers, change a flag, read saved data or destroy an object, then compare the root's
 * list with the kit world. InfluencesWorld decides whether a light is in the root's list,
 * InfluencesActors whether it is in the kit world. Objects die by MarkAsGarbage followed by
 * TerminateGarbage, so what they leave behind is checked after the second call.
 */
#include "Game/Engine/Scene/SceneRoot.h"

#include "SceneFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/KitMessages.h"
#include "Support/MemoryStreams.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class SceneRootTest : public SceneTest {
protected:
    // Searches the kit world's own light array, since GetWorldLights says nothing of a light that
    // has only its actors flag set.
    static bool InKitWorld(TSceneRoot* pRoot, TSceneLight* pLight)
    {
        const std::vector<RpLight*>& lights = pRoot->GetWorld()->lights;
        return std::find(lights.begin(), lights.end(), pLight->GetRwLight()) != lights.end();
    }

    // Sets both flags before Initialize, so the light registers once and with its final flags.
    // MakeLight would register it with both flags on.
    TSceneLight* LightWith(TSceneRoot* pRoot, bool bWorld, bool bActors)
    {
        auto* pLight = Create<TSceneLight>();
        pLight->SetRoot(pRoot);
        pLight->SetInfluencesWorld(bWorld);
        pLight->SetInfluencesActors(bActors);
        pLight->Initialize(false);
        return pLight;
    }
};

TEST_F(SceneRootTest, ARootHasItsWorldAndIsNeverAChild)
{
    TSceneRoot* pRoot = MakeRoot();
    ASSERT_NE(nullptr, pRoot->GetWorld());
    // Samples one component of each corner: the upper one at 1e9 on x, the lower one at -1e9 on z.
    EXPECT_EQ(1e9f, RpWorldGetBBox(pRoot->GetWorld())->sup.x);
    EXPECT_EQ(-1e9f, RpWorldGetBBox(pRoot->GetWorld())->inf.z);
    EXPECT_EQ(ESceneElementType_Root, pRoot->GetType());

    TSceneNode* pNode = MakeNode(nullptr, nullptr);
    // Captures the refusal, which is an assertion on a literal false, so that the test can check
    // it.
    TestSupport::ExpectAssertions assertions;
    pNode->AddChild(pRoot, true);
    ASSERT_EQ(1u, assertions.Count());
    EXPECT_EQ("false", assertions.Captured()[0].sExpression);
}

TEST_F(SceneRootTest, LightsRegisterWhereTheirFlagsSay)
{
    TSceneRoot* pRoot = MakeRoot();
    struct Case {
        bool bWorld;
        bool bActors;
    };
    // The flags work apart: with {false, true} the root's list stays empty while the kit world has
    // the light, and {true, false} gives the reverse. With both off the kit light still exists but
    // is registered nowhere.
    for (const Case& test : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "world " << test.bWorld << ", actors " << test.bActors);
        TSceneLight* pLight = LightWith(pRoot, test.bWorld, test.bActors);
        ASSERT_NE(nullptr, pLight->GetRwLight());
        EXPECT_EQ(test.bWorld ? std::vector<TSceneLight*>{pLight} : std::vector<TSceneLight*>{},
                  pRoot->GetWorldLights());
        EXPECT_EQ(test.bActors, InKitWorld(pRoot, pLight));
        // The light must be gone before the next case, as the comparison above expects the list to
        // hold that case's light alone or nothing.
        MarkAsGarbage(pLight);
        TerminateGarbage();
        EXPECT_TRUE(pRoot->GetWorldLights().empty());
        EXPECT_EQ(0, RpWorldGetNumLights(pRoot->GetWorld()));
    }
}

TEST_F(SceneRootTest, ADefaultLightIsAnAmbientLightOnItsFrame)
{
    TSceneRoot* pRoot = MakeRoot();
    TSceneNode* pHolder = MakeNode(pRoot, pRoot);
    TSceneLight* pLight = MakeLight(pRoot, pHolder);
    RpLight* pRwLight = pLight->GetRwLight();
    ASSERT_NE(nullptr, pRwLight);
    EXPECT_EQ(rpLIGHTAMBIENT, RpLightGetType(pRwLight));
    EXPECT_EQ(1.0f, RpLightGetRadius(pRwLight));
    EXPECT_EQ(1.5707964f, RpLightGetConeAngle(pRwLight));
    EXPECT_EQ(1.0f, RpLightGetColor(pRwLight)->green);
    EXPECT_EQ(pRwLight, pLight->GetRpLight());
    // Starts from the holder's current matrix, so that only the position changes. The light's
    // frame follows its holder's: with the holder at y 3, the light's world matrix shows y 3 as
    // well.
    RwMatrix moved = *pHolder->GetLocalTransform();
    moved.pos = {0.0f, 3.0f, 0.0f};
    pHolder->SetLocalTransform(&moved);
    EXPECT_EQ(3.0f, RwFrameGetLTM(RpLightGetFrame(pRwLight))->pos.y);
}

TEST_F(SceneRootTest, ChangingAnInfluenceRegistersTheLightAgain)
{
    TSceneRoot* pRoot = MakeRoot();
    // A null parent is enough here, since registration goes by the root.
    TSceneLight* pFirst = MakeLight(pRoot, nullptr);
    TSceneLight* pSecond = MakeLight(pRoot, nullptr);
    EXPECT_EQ((std::vector<TSceneLight*>{pFirst, pSecond}), pRoot->GetWorldLights());

    // Clearing the world flag takes the light off the root's list alone, and the kit world keeps
    // it. Setting the flag again appends: {first, second} becomes {second}, then {second, first}.
    pFirst->SetInfluencesWorld(false);
    EXPECT_EQ((std::vector<TSceneLight*>{pSecond}), pRoot->GetWorldLights());
    EXPECT_TRUE(InKitWorld(pRoot, pFirst));
    pFirst->SetInfluencesWorld(true);
    EXPECT_EQ((std::vector<TSceneLight*>{pSecond, pFirst}), pRoot->GetWorldLights());

    // Any change of influence registers the light anew: it moves to the end of the list.
    pSecond->SetInfluencesActors(false);
    // The world flag of the second light was not touched, yet its place changed: {second, first}
    // became {first, second}.
    EXPECT_FALSE(InKitWorld(pRoot, pSecond));
    EXPECT_EQ((std::vector<TSceneLight*>{pFirst, pSecond}), pRoot->GetWorldLights());
    pSecond->SetInfluencesActors(true);
    EXPECT_TRUE(InKitWorld(pRoot, pSecond));
    // Repeats the value already set. The second light is last in the list before and after, and it
    // must not appear twice.
    pSecond->SetInfluencesActors(true);
    EXPECT_EQ((std::vector<TSceneLight*>{pFirst, pSecond}), pRoot->GetWorldLights());

    // Removing one keeps the order of the rest.
    TSceneLight* pThird = MakeLight(pRoot, nullptr);
    MarkAsGarbage(pSecond);
    TerminateGarbage();
    EXPECT_EQ((std::vector<TSceneLight*>{pFirst, pThird}), pRoot->GetWorldLights());
    // The first and third lights both have their actors flag on, so the kit world counts the same
    // two as the list.
    EXPECT_EQ(2, RpWorldGetNumLights(pRoot->GetWorld()));
}

// A saved light read back over the live one may name another root or other flags than the light
// registered under: it keeps its registration, and as it dies it leaves the root it registered
// with, list and kit world, without a word from the kit. No root keeps a light that died.
TEST_F(SceneRootTest, ALightLeavesTheRootItRegisteredWithWhateverWasReadOverIt)
{
    struct Case {
        const char* pName;
        const char* pProperties;
    };
    const Case aCases[] = {
        {"its world flag turned off", "<InfluencesWorld>false</InfluencesWorld>"},
        {"its actors flag turned off", "<InfluencesActors>false</InfluencesActors>"},
        {"another root", "<Root>REF:OtherRoot</Root>"},
        {"another root, both flags off",
         "<Root>REF:OtherRoot</Root><InfluencesWorld>false</InfluencesWorld><InfluencesActors>false</InfluencesActors>"},
    };
    TSceneRoot* pOther = MakeRoot();
    // The saved properties refer to this root by name, so it needs the name before the first load.
    ASSERT_TRUE(pOther->SetName("OtherRoot"));
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        TSceneRoot* pRoot = MakeRoot();
        // Nothing is read over this light; it shows that the other one takes only its own entry
        // along when it dies.
        TSceneLight* pKept = MakeLight(pRoot, nullptr);
        TSceneLight* pLight = MakeLight(pRoot, nullptr);
        ASSERT_TRUE(pLight->SetName("SavedLight"));
        // The ID matches the live light's name, so LOAD_ONTO finds that light and writes the
        // case's properties over it.
        TestSupport::MemoryInputStream stream(std::string("<tavDocument ContextMask='0xffffffff' Partial='true'>\n"
                                                          "<TSceneLight ID='SavedLight'>") +
                                              c.pProperties + "</TSceneLight>\n</tavDocument>");
        TXmlArchive archive;
        archive.Load(&stream, ELoadMode::LOAD_ONTO);
        // Reading alone moves nothing: both lights stay where they registered, in order of
        // creation, even when the data now says otherwise.
        EXPECT_EQ((std::vector<TSceneLight*>{pKept, pLight}), pRoot->GetWorldLights());
        EXPECT_TRUE(InKitWorld(pRoot, pLight));

        // Listens from here on, so the count below covers the light's death and not the load.
        TestSupport::KitMessages kit;
        MarkAsGarbage(pLight);
        TerminateGarbage();
        EXPECT_EQ((std::vector<TSceneLight*>{pKept}), pRoot->GetWorldLights());
        EXPECT_EQ(1, RpWorldGetNumLights(pRoot->GetWorld()));
        EXPECT_EQ(0u, kit.Count()) << (kit.Count() > 0 ? kit.Text(0) : "");
        EXPECT_TRUE(pOther->GetWorldLights().empty());
    }
}

TEST_F(SceneRootTest, ALightIsItsStoredValuesUntilInitialised)
{
    TSceneRoot* pRoot = MakeRoot();
    auto* pLight = Create<TSceneLight>();
    pLight->SetRoot(pRoot);
    pLight->SetLightType(LIGHTTYPE_Point);
    pLight->SetLightRadius(5.0f);
    pLight->SetLightConeAngle(0.5f);
    pLight->SetLightColor({0.25f, 0.5f, 0.75f, 1.0f});
    pLight->SetInfluencesActors(false);
    // Before Initialize there is no kit light: the getters answer from the stored values, and the
    // root does not list the light although SetRoot has been called.
    EXPECT_EQ(5.0f, pLight->GetLightRadius());
    EXPECT_EQ(0.5f, pLight->GetLightConeAngle());
    EXPECT_EQ(0.5f, pLight->GetLightColor().green);
    EXPECT_EQ(nullptr, pLight->GetRwLight());
    EXPECT_TRUE(pRoot->GetWorldLights().empty());

    // Creates the kit light, passes the stored type, radius, angle and colour to it, and registers
    // it by its flags. With the actors flag off it enters the root's list but not the kit world.
    pLight->Initialize(false);
    RpLight* pRwLight = pLight->GetRwLight();
    ASSERT_NE(nullptr, pRwLight);
    EXPECT_EQ(rpLIGHTPOINT, RpLightGetType(pRwLight));
    EXPECT_EQ(5.0f, RpLightGetRadius(pRwLight));
    EXPECT_EQ(0.5f, RpLightGetConeAngle(pRwLight));
    EXPECT_EQ(0.75f, RpLightGetColor(pRwLight)->blue);
    EXPECT_EQ((std::vector<TSceneLight*>{pLight}), pRoot->GetWorldLights());
    EXPECT_FALSE(InKitWorld(pRoot, pLight));

    // The getters read the kit light from now on; an equal value does not reach it.
    RpLightSetRadius(pRwLight, 9.0f);
    EXPECT_EQ(9.0f, pLight->GetLightRadius());
    // The stored radius is still 5, so this counts as no change and the kit light keeps the 9
    // written to it directly. The 6 below differs from the stored value and goes through.
    pLight->SetLightRadius(5.0f);
    EXPECT_EQ(9.0f, RpLightGetRadius(pRwLight));
    pLight->SetLightRadius(6.0f);
    EXPECT_EQ(6.0f, RpLightGetRadius(pRwLight));
    pLight->SetLightConeAngle(0.25f);
    EXPECT_EQ(0.25f, RpLightGetConeAngle(pRwLight));
    // The specular colour does not reach the kit light's colour: red stays at the 0.25 set before
    // Initialize.
    pLight->SetLightSpecColor({0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(0.25f, RpLightGetColor(pRwLight)->red);
    pLight->SetLightColor({1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(1.0f, RpLightGetColor(pRwLight)->red);

    pLight->SaveFlags();
    pLight->SetFlags(0);
    EXPECT_EQ(0u, RpLightGetFlags(pRwLight));
    pLight->RestoreFlags();
    // Both bits come back although InfluencesActors is off, because that setting decides where the
    // light registers and not these kit flags.
    EXPECT_EQ(static_cast<uint32_t>(rpLIGHTLIGHTATOMICS | rpLIGHTLIGHTWORLD), RpLightGetFlags(pRwLight));
}

TEST_F(SceneRootTest, TheRootOwnsOneTextureDictionary)
{
    TSceneRoot* pRoot = MakeRoot();
    EXPECT_EQ(nullptr, pRoot->GetTexDictionary());
    RwTexDictionary* pFirst = RwTexDictionaryCreate();
    // Made current so that its destruction can be seen: the kit's current dictionary turns null
    // when that one is destroyed.
    RwTexDictionarySetCurrent(pFirst);
    pRoot->SetTexDictionary(pFirst);
    // Handing it the same one again keeps it.
    pRoot->SetTexDictionary(pFirst);
    EXPECT_EQ(pFirst, RwTexDictionaryGetCurrent());
    // A new one destroys the old one, which stops being current.
    RwTexDictionary* pSecond = RwTexDictionaryCreate();
    pRoot->SetTexDictionary(pSecond);
    EXPECT_EQ(pSecond, pRoot->GetTexDictionary());
    // Handing the root a dictionary does not make it current either, which is why the next line
    // does so by hand.
    EXPECT_EQ(nullptr, RwTexDictionaryGetCurrent());
    RwTexDictionarySetCurrent(pSecond);
    pRoot->SetTexDictionary(nullptr);
    EXPECT_EQ(nullptr, pRoot->GetTexDictionary());
    EXPECT_EQ(nullptr, RwTexDictionaryGetCurrent());
    // The root's death destroys the last one (the leak check of the sanitizer sees the rest).
    pRoot->SetTexDictionary(RwTexDictionaryCreate());
}

TEST_F(SceneRootTest, ADyingRootDestroysItsWorldBeforeItsElementsLeaveIt)
{
    TSceneRoot* pRoot = MakeRoot();
    TSceneView* pView = MakeView();
    TSceneNode* pHolder = MakeNode(pRoot, pRoot);
    TSceneCamera* pCamera = MakeCamera(pRoot, pHolder, pView);
    TSceneBody* pBody = MakeBody(pRoot, pRoot, MakeAsset());
    TSceneLight* pLight = MakeLight(pRoot, pRoot);
    // Makes sure the camera and the body's clump really are in the world, or the death below would
    // prove nothing.
    EXPECT_EQ(1, RpWorldGetNumCameras(pRoot->GetWorld()));
    EXPECT_EQ(1, RpWorldGetNumClumps(pRoot->GetWorld()));
    // Ids are noted while the elements live, because their pointers must not be followed after the
    // collection. The view is left out, as it was made without a root.
    std::vector<uint32_t> elementIds;
    for (TInstance* pElement : std::vector<TInstance*>{pHolder, pCamera, pBody, pLight})
        elementIds.push_back(pElement->GetId());
    // Has to exist before the collection whose destroyed ids it gathers.
    TDestroyLog destroyed;
    MarkAsGarbage(pRoot);
    TerminateGarbage();
    // The elements die in the same collection, without a word from the kit or an assertion.
    for (uint32_t nId : elementIds)
        EXPECT_NE(destroyed.m_aIds.end(), std::find(destroyed.m_aIds.begin(), destroyed.m_aIds.end(), nId));
}

} // namespace
