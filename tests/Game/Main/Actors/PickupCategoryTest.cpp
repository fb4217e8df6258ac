// Pickup categories: what is named at load, their HUD texture, the inverse activation
// distance, what packages carry, and the spawn record.
#include "Game/Main/Actors/PickupCategory.h"

#include "Game/Main/Actors/PickupSpawnArgs.h"
#include "NamedPackage.h"
#include "PickupFixture.h"
#include "Support/AssertionCapture.h"
#include "Support/RecordingReporter.h"
#include "Support/UnsetRequired.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/ErrorReporter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using TestSupport::RecordingReporter;

// What the reports say of the properties, without the instance's name, in order.
std::string Conditions(const RecordingReporter& reporter)
{
    // Each report is cut after its first ": ", so "TPickupCategory $00000100: FadeOutBeginTime
    // must not come after LifeTime" leaves only the condition. Every report must hold that
    // separator, as the cut is taken from where it is found.
    std::string sConditions;
    for (const std::string& sError : reporter.m_aErrors) {
        // The separator goes in front of every condition but the first, so no report at all gives
        // an empty string, which is what the cases without a complaint expect.
        if (!sConditions.empty())
            sConditions += "; ";
        sConditions += sError.substr(sError.find(": ") + 2);
    }
    return sConditions;
}

using PickupCategoryTest = PickupTest;

// Missing parts are named at load; the check reports times out of order.
TEST_F(PickupCategoryTest, MissingPartsAndTimesOutOfOrderAreReported)
{
    // One way to spoil a complete category. fnBreak runs before the category is initialised,
    // pUnset is the joined list of required properties then found empty, and pReported is the
    // joined text of what Check says. The two are separate: a missing model is not repeated by
    // Check, and bad times do not count as unset.
    struct Case {
        const char* pWhat;
        std::function<void(TPickupCategory&)> fnBreak;
        const char* pUnset;
        const char* pReported;
    };
    const Case aCases[] = {
        {"complete", [](TPickupCategory&) {}, "", ""},
        {"no model", [](TPickupCategory& c) { c.SetClumpAsset(nullptr); }, "ClumpAsset", ""},
        {"no sound", [](TPickupCategory& c) { c.SetPickupSound(nullptr); }, "PickupSound", ""},
        {"nothing", [](TPickupCategory& c) {
             // With both parts gone the names come in a fixed order, the model before the sound.
             c.SetClumpAsset(nullptr);
             c.SetPickupSound(nullptr);
         },
         "ClumpAsset; PickupSound", ""},
        // A life of none is refused by the property's range where packages and the menu give it.
        {"no life", [](TPickupCategory& c) { c.SetLifeTime(0.0f); }, "", "FadeOutBeginTime must not come after LifeTime"},
        {"fade-out after the life", [](TPickupCategory& c) { c.SetFadeOutBeginTime(6.0f); }, "",
         "FadeOutBeginTime must not come after LifeTime"},
        {"no fade-in", [](TPickupCategory& c) { c.SetFadeInEndTime(0.0f); }, "", "FadeInEndTime must be later than 0"},
        {"fade-in after the fade-out", [](TPickupCategory& c) { c.SetFadeInEndTime(4.5f); }, "",
         "FadeInEndTime must not come after FadeOutBeginTime"},
        {"the times at their limits", [](TPickupCategory& c) {
             // Equal times are allowed, since each condition only forbids coming after: 5 <= 5 <=
             // 5 passes. The neighbouring cases change one time and leave the others at their
             // defaults, for example a fade-out at 6 against a life of 5.
             c.SetFadeInEndTime(5.0f);
             c.SetFadeOutBeginTime(5.0f);
             c.SetLifeTime(5.0f);
         },
         "", ""},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        // A new category for each case, so that what one case breaks can't show in the next.
        TPickupCategory* pCategory = MakeCategory(nullptr, c.fnBreak);
        EXPECT_EQ(c.pUnset, TestSupport::UnsetRequired(pCategory));
        // The reporter is new for each case too, because it gathers its errors in a list.
        RecordingReporter reporter;
        pCategory->Check(&reporter);
        EXPECT_EQ(c.pReported, Conditions(reporter));
    }
}

TEST_F(PickupCategoryTest, ACategoryWithoutHUDTextureNameIsNamedAtLoad)
{
    // Created directly and not through MakeUninitializedCategory, which would fill in the icon's
    // file name. Model and sound are set so that the name is the only required property left
    // empty.
    auto* pCategory = Create<TPickupCategory>();
    pCategory->SetClumpAsset(m_pAsset);
    pCategory->SetPickupSound(m_pSound);
    EXPECT_EQ("HUDTextureFilename", TestSupport::UnsetRequired(pCategory));
}

TEST_F(PickupCategoryTest, InitialisationJoinsTheCategoriesDerivesTheInverseAndLoadsTheHUDTexture)
{
    // The distance is set in the configuration step, before Initialize derives the inverse from
    // it: 1 / 0.25 = 4.
    TPickupCategory* pCategory =
        MakeCategory(nullptr, [](TPickupCategory& c) { c.SetGamePlaneActivationDistance(0.25f); });
    EXPECT_TRUE(pCategory->m_CategoryNode.IsLinked());
    EXPECT_FLOAT_EQ(4.0f, pCategory->GetInverseGamePlaneActivationDistance());
    EXPECT_NE(nullptr, pCategory->GetHUDTexture());

    // An edit through the property system derives the inverse again; the setter alone does not.
    pCategory->SetGamePlaneActivationDistance(0.5f);
    EXPECT_FLOAT_EQ(4.0f, pCategory->GetInverseGamePlaneActivationDistance());
    pCategory->OnPropertiesChanged();
    EXPECT_FLOAT_EQ(2.0f, pCategory->GetInverseGamePlaneActivationDistance());
}

TEST_F(PickupCategoryTest, AMissingHUDTextureIsAssertedAndTheCategoryStaysListed)
{
    // Left uninitialised because the file name has to be replaced, and the capture opened, before
    // Initialize looks for the texture.
    TPickupCategory* pCategory = MakeUninitializedCategory(nullptr);
    const std::vector<std::string> aErrors =
        ReadProperties(pCategory, {TestSupport::ArchiveNode::Value("HUDTextureFilename", "Data\\Missing.dds")});
    // The streamed aErrors[0] is evaluated only when the assertion fails, and then the list has at
    // least one entry.
    ASSERT_TRUE(aErrors.empty()) << aErrors[0];
    // The capture must exist before the call that asserts.
    TestSupport::ExpectAssertions expected;
    pCategory->Initialize(false);
    // A fatal check, since the next lines index the first captured assertion.
    ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
    EXPECT_EQ("m_pHUDTexture != NULL", expected.Captured()[0].sExpression);
    EXPECT_EQ("HUD texture not found", expected.Captured()[0].sMessage);
    EXPECT_EQ(nullptr, pCategory->GetHUDTexture());
    // The missing texture doesn't stop initialisation from linking the category.
    EXPECT_TRUE(pCategory->m_CategoryNode.IsLinked());
}

// A category read from a package, written back: every stored property in its order, the
// derived inverse left out. The packages here replace context 1 only, not the fixture's
// instances in context 0.
TEST_F(PickupCategoryTest, PackagesCarryEveryPropertyButTheDerivedOne)
{
    // The model and the sound get names first, because the package's REF: entries find them by
    // name while it loads.
    m_pAsset->SetName("Pickup.ClumpAsset");
    m_pSound->SetName("SS_Pickup01.sound");
    // Mask 0x2 has only bit 1 set, which stands for context 1, the context given to the category
    // element.
    LoadPackage("Pickups.xmp",
                      TestSupport::PackageNaming("0x2", {"CAT_LifePickup"}) +
                          "<TPickupCategory ID='CAT_LifePickup' Context='1'>\n"
                          "<CollisionRadius>0.012</CollisionRadius>\n"
                          "<ClumpAsset>REF:Pickup.ClumpAsset</ClumpAsset>\n"
                          "<PickupSound>REF:SS_Pickup01.sound</PickupSound>\n"
                          "<GamePlaneActivationDistance>0.2</GamePlaneActivationDistance>\n"
                          "<GamePlaneAttraction>0.5</GamePlaneAttraction>\n"
                          "<CenterAttraction>0.1</CenterAttraction>\n"
                          "<PositionWobbleRadius>0.001</PositionWobbleRadius>\n"
                          "<OrientationWobbleRadius>0.5</OrientationWobbleRadius>\n"
                          "<CloudColor>100% 50% 25% 75%</CloudColor>\n"
                          "<LifeTime>6</LifeTime>\n"
                          "<FadeInEndTime>0.5</FadeInEndTime>\n"
                          "<FadeOutBeginTime>5</FadeOutBeginTime>\n"
                          "<HUDTextureFilename>Data\\PickupIcon.dds</HUDTextureFilename>\n"
                          "</TPickupCategory>\n</tavPackage>\n");
    auto* pCategory = static_cast<TPickupCategory*>(TInstance::FindInstance(StaticNameId("CAT_LifePickup")));
    ASSERT_NE(nullptr, pCategory);
    EXPECT_EQ(m_pAsset, pCategory->GetClumpAsset());
    EXPECT_EQ(m_pSound, pCategory->GetPickupSound());
    // The package gives no inverse; 1 / 0.2 = 5 shows that loading derives it.
    EXPECT_FLOAT_EQ(5.0f, pCategory->GetInverseGamePlaneActivationDistance());
    EXPECT_NE(nullptr, pCategory->GetHUDTexture());
    const RwRGBAReal& cloud = pCategory->GetCloudColor();
    // The percentages are read in the order red, green, blue, alpha, so 25% is blue and 75% is
    // alpha. Quarters are exact in a float, which allows EXPECT_EQ here.
    EXPECT_EQ(0.25f, cloud.blue);
    EXPECT_EQ(0.75f, cloud.alpha);

    const std::string sWritten = WrittenProperties(pCategory);
    // Each search starts where the previous name was found, so a property written too early is not
    // found and the test fails. No name in the list begins with another one, so a search can't
    // stop at the previous hit again.
    size_t nAt = 0;
    for (const char* pName : {"CollisionRadius", "ClumpAsset", "PickupSound", "GamePlaneActivationDistance",
                              "GamePlaneAttraction", "CenterAttraction", "PositionWobbleRadius",
                              "OrientationWobbleRadius", "CloudColor", "LifeTime", "FadeInEndTime",
                              "FadeOutBeginTime", "HUDTextureFilename"}) {
        SCOPED_TRACE(pName);
        const size_t nFound = sWritten.find(pName, nAt);
        ASSERT_NE(std::string::npos, nFound) << sWritten;
        nAt = nFound;
    }
    EXPECT_EQ(std::string::npos, sWritten.find("Inverse")) << sWritten;
}

// A package with times out of order is reported with its file and line when it is checked.
TEST_F(PickupCategoryTest, APackageWithTimesOutOfOrderIsReportedAtItsCheck)
{
    m_pAsset->SetName("Pickup.ClumpAsset");
    m_pSound->SetName("SS_Pickup01.sound");
    // Opened before the load, because the check runs while the package is loaded.
    TestSupport::ExpectAssertions expected;
    LoadPackage("Pickups.xmp", "<tavPackage ContextMask='2'>\n"
                                          "<TPickupCategory ID='$00000100' Context='1'>\n"
                                          "<ClumpAsset>REF:Pickup.ClumpAsset</ClumpAsset>\n"
                                          "<PickupSound>REF:SS_Pickup01.sound</PickupSound>\n"
                                          "<LifeTime>3</LifeTime>\n"
                                          "<HUDTextureFilename>Data\\PickupIcon.dds</HUDTextureFilename>\n"
                                          "</TPickupCategory>\n</tavPackage>\n");
    // A life of 3 is a valid value in itself, so the range check lets it pass; it only clashes
    // with the fade-out's default, which comes later than 3.
    ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
    // At the line of the category's element.
    EXPECT_EQ("D:\\Data\\Pickups.xmp (2)", expected.Captured()[0].sExpression);
    EXPECT_EQ("TPickupCategory $00000100: FadeOutBeginTime must not come after LifeTime", expected.Captured()[0].sMessage);
}

// A life of none would spawn pickups that are gone at once: the package's value is refused at its
// line, and the category keeps its own.
TEST_F(PickupCategoryTest, APackageGivingNoLifeIsRefusedAtItsLine)
{
    m_pAsset->SetName("Pickup.ClumpAsset");
    m_pSound->SetName("SS_Pickup01.sound");
    TestSupport::ExpectAssertions expected;
    LoadPackage("Pickups.xmp", "<tavPackage ContextMask='2'>\n"
                               "<TPickupCategory ID='$00000100' Context='1'>\n"
                               "<ClumpAsset>REF:Pickup.ClumpAsset</ClumpAsset>\n"
                               "<PickupSound>REF:SS_Pickup01.sound</PickupSound>\n"
                               "<LifeTime>0</LifeTime>\n"
                               "<HUDTextureFilename>Data\\PickupIcon.dds</HUDTextureFilename>\n"
                               "</TPickupCategory>\n</tavPackage>\n");
    // Exactly one report: as the life stays at 5, the times are still in order and the later check
    // has nothing to add.
    ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
    EXPECT_EQ("D:\\Data\\Pickups.xmp (5)", expected.Captured()[0].sExpression);
    EXPECT_EQ("$00000100: LifeTime: 0 is out of range: it must be above 0; it stays 5", expected.Captured()[0].sMessage);
}

TEST_F(PickupCategoryTest, TheSpawnRecordClearsItsOutputsAndKeepsTheTransform)
{
    // A new record starts with an identity transform; one element each of the right and at axes is
    // sampled.
    TPickupSpawnArgs args;
    EXPECT_EQ(1.0f, args.in_Transform.right.x);
    EXPECT_EQ(1.0f, args.in_Transform.at.z);
    args.in_Transform.pos = {1.0f, 2.0f, 3.0f};
    TInstance* pAny = Create<TSceneNode>();
    // The four outputs take a plain TInstance pointer, so a single scene node can fill them all.
    args.out_pInstance = args.out_pBody = args.out_pCollisionObject = args.out_pParticleSystem = pAny;
    args.Reset();
    EXPECT_EQ(nullptr, args.out_pInstance);
    EXPECT_EQ(nullptr, args.out_pBody);
    EXPECT_EQ(nullptr, args.out_pCollisionObject);
    EXPECT_EQ(nullptr, args.out_pParticleSystem);
    // Reset leaves the input side alone, so a caller that reuses a record must set the transform
    // again if the next spawn stands elsewhere.
    EXPECT_EQ(2.0f, args.in_Transform.pos.y);
}

} // namespace
