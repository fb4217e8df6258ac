// A player's panel of the head-up display: its fade as the fighter joins and leaves, its bars
// following health and mutation, its life planes, the planes it keeps hidden, the body list it
// builds and what its check and initialisation report; and the display stepping its first two
// panels.
#include "Game/Main/HUD/HUD.h"
#include "Game/Main/HUD/HUDSide.h"

#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Support/AssertionCapture.h"
#include "Support/ReferenceEntries.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Garbage.h"
#include "Support/UnsetRequired.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {


class HUDSideTest : public ActivityTest {
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        m_pHUD = Create<THUD>();
        m_pFighter = Create<TFighterActor>();
        m_pFighter->SetSceneElement(Create<TSceneBody>());
        m_pSide = MakeSide();
        m_pHUD->GetHUDSides().push_back(m_pSide);
    }

    // A panel of the display and the fighter with every body set and initialised, as code makes it
    // or as a package's load does.
    THUDSide* MakeSide(bool bReadFromPackage = false)
    {
        auto* pSide = Create<THUDSide>();
        pSide->SetHUD(m_pHUD);
        pSide->SetFighter(m_pFighter);
        pSide->SetPowerupPickupPlane(Create<TSceneHUDBody>());
        pSide->SetPowerupPickupSlider(Create<TSceneHUDBody>());
        for (int i = 0; i < 4; ++i) {
            pSide->GetSpecialPickupPlanes().push_back(Create<TSceneHUDBody>());
            pSide->GetSpecialPickupSliders().push_back(Create<TSceneHUDBody>());
            pSide->GetLifePlanes().push_back(Create<TSceneHUDBody>());
        }
        pSide->SetOrganicBar(Create<TSceneHUDBody>());
        pSide->SetMechanicBar(Create<TSceneHUDBody>());
        pSide->SetHealthBar(Create<TSceneHUDBody>());
        pSide->GetBackdrops().push_back(Create<TSceneHUDBody>());
        pSide->Initialize(bReadFromPackage);
        return pSide;
    }

    void Frames(int nFrames, float fFrameTime)
    {
        for (int i = 0; i < nFrames; ++i)
            m_pSide->Update(fFrameTime);
    }

    THUD* m_pHUD = nullptr;
    TFighterActor* m_pFighter = nullptr;
    THUDSide* m_pSide = nullptr;
};

// The opacity approaches its target by the part rate x frame time of the way, fading out at
// the display's fade-out rate, and the clamps catch a step past the target.
TEST_F(HUDSideTest, TheOpacityApproachesOneWhileTheFighterPlaysAndZeroWhileItDoesNot)
{
    struct Step {
        bool bEnabled;
        int nFrames;
        float fFrameTime;
        float fOpacity;
        float fFadeSpeed;
    };
    struct Case {
        const char* pName;
        std::vector<Step> steps;
    };
    const Case aCases[] = {
        {"disabled from the start: never seen", {{false, 50, 0.1f, 0.0f, 4.0f}}},
        {"fading in: 0.05, then 0.05 of the rest", {{true, 1, 0.1f, 0.05f, 0.5f}, {true, 1, 0.1f, 0.0975f, 0.5f}}},
        {"a long frame lands on 1 exactly", {{true, 1, 3.0f, 1.0f, 0.5f}}},
        {"fading out from 1: 0.4 of the way, eight times the first step in",
         {{true, 1, 3.0f, 1.0f, 0.5f}, {false, 1, 0.1f, 0.6f, 4.0f}, {false, 1, 0.1f, 0.36f, 4.0f}}},
        {"a long frame out lands on 0 exactly", {{true, 1, 3.0f, 1.0f, 0.5f}, {false, 1, 0.5f, 0.0f, 4.0f}}},
        {"back in after leaving",
         {{true, 1, 3.0f, 1.0f, 0.5f}, {false, 1, 0.1f, 0.6f, 4.0f}, {true, 1, 0.2f, 0.64f, 0.5f}}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        m_pSide = MakeSide();
        for (const Step& step : c.steps) {
            m_pFighter->SetIsEnabled(step.bEnabled);
            Frames(step.nFrames, step.fFrameTime);
            EXPECT_FLOAT_EQ(step.fOpacity, m_pSide->GetOpacity());
            EXPECT_EQ(step.bEnabled ? 1.0f : 0.0f, m_pSide->GetTargetOpacity());
            EXPECT_EQ(step.fFadeSpeed, m_pSide->GetFadeSpeed());
        }
    }
}

// Every body of the panel, hidden ones included, is tinted white at the panel's opacity; the
// rates are the display's of the frame.
TEST_F(HUDSideTest, EveryBodyFadesWithThePanelAtTheDisplaysRatesOfTheFrame)
{
    m_pFighter->SetIsEnabled(true);
    m_pHUD->SetSideFadeInSpeed(2.0f);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(0.5f, m_pSide->GetOpacity());
    ASSERT_EQ(18u, m_pSide->GetAllBodies().size());
    for (TSceneHUDBody* pBody : m_pSide->GetAllBodies()) {
        const TColor& color = pBody->GetBlendColor();
        EXPECT_EQ(1.0f, color.red);
        EXPECT_EQ(1.0f, color.green);
        EXPECT_EQ(1.0f, color.blue);
        EXPECT_FLOAT_EQ(0.5f, color.alpha);
    }
    m_pHUD->SetSideFadeInSpeed(0.0f);
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(0.5f, m_pSide->GetOpacity()) << "a rate of 0 holds the panel";
}

// Each bar's shift moves part of the way to half its value at the slider rate, within 0..0.5.
TEST_F(HUDSideTest, TheBarsFollowHalfTheirValuesWithinZeroToAHalf)
{
    struct Case {
        const char* pName;
        float fHealth;
        int32_t nOrganicPoints;
        int32_t nMechanicPoints;
        float fStartShift;
        float fFrameTime;
        float fHealthShift, fOrganicShift, fMechanicShift;
    };
    // Level 1 needs 1 point, level 2 three, level 4 ten: normalised 0.25, 0.5 and 1.
    const Case aCases[] = {
        {"whole, no mutation, from empty", 1.0f, 0, 0, 0.0f, 0.1f, 0.035f, 0.0f, 0.0f},
        {"dead and full levels, from 0.3", 0.0f, 10, 10, 0.3f, 0.1f, 0.279f, 0.314f, 0.314f},
        {"levels 1 and 2, from empty", 0.5f, 1, 3, 0.0f, 1.0f, 0.175f, 0.0875f, 0.175f},
        {"a long frame passes a target inside the range", 0.5f, 0, 0, 0.0f, 2.0f, 0.35f, 0.0f, 0.0f},
        {"and stops at 0.5 above it", 1.0f, 10, 10, 0.0f, 10.0f, 0.5f, 0.5f, 0.5f},
        {"and at 0 below it", 0.0f, 0, 0, 0.5f, 2.0f, 0.0f, 0.0f, 0.0f},
    };
    TMutationLevel* pMutation = m_pFighter->GetMutationLevel();
    ASSERT_NE(nullptr, pMutation);
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        m_pFighter->SetHealth(c.fHealth);
        pMutation->SetOrganicPoints(c.nOrganicPoints);
        pMutation->SetMechanicPoints(c.nMechanicPoints);
        for (TSceneHUDBody* pBar : {m_pSide->GetHealthBar(), m_pSide->GetOrganicBar(), m_pSide->GetMechanicBar()})
            pBar->SetTextureShift(c.fStartShift);
        Frames(1, c.fFrameTime);
        EXPECT_NEAR(c.fHealthShift, m_pSide->GetHealthBar()->GetTextureShift(), 1e-6f);
        EXPECT_NEAR(c.fOrganicShift, m_pSide->GetOrganicBar()->GetTextureShift(), 1e-6f);
        EXPECT_NEAR(c.fMechanicShift, m_pSide->GetMechanicBar()->GetTextureShift(), 1e-6f);
    }

    // Many frames bring a whole fighter's bar to a full 0.5 shift.
    m_pFighter->SetHealth(1.0f);
    m_pSide->GetHealthBar()->SetTextureShift(0.0f);
    Frames(600, 1.0f / 60.0f);
    EXPECT_NEAR(0.5f, m_pSide->GetHealthBar()->GetTextureShift(), 0.001f);
}

// Plane i shows while i is less than the lives left.
TEST_F(HUDSideTest, ALifePlaneShowsForEachLifeLeftUpToFour)
{
    struct Case {
        int32_t nLives;
        std::vector<bool> aShown;
    };
    const Case aCases[] = {
        {3, {true, true, true, false}},  {0, {false, false, false, false}}, {4, {true, true, true, true}},
        {7, {true, true, true, true}},   {1, {true, false, false, false}},  {-1, {false, false, false, false}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.nLives);
        m_pFighter->SetNumLivesLeft(c.nLives);
        Frames(1, 0.1f);
        std::vector<bool> aShown;
        for (TSceneHUDBody* pPlane : m_pSide->GetLifePlanes())
            aShown.push_back(pPlane->GetVisible());
        EXPECT_EQ(c.aShown, aShown);
    }
}

// The power-up and special pickup planes are hidden at every update; sliders, bars and backdrops
// keep the visibility that the package gave them.
TEST_F(HUDSideTest, PickupPlanesAreHiddenAndTheOtherBodiesKeepTheirVisibility)
{
    m_pSide->GetPowerupPickupSlider()->SetVisible(false);
    m_pSide->GetSpecialPickupSliders()[2]->SetVisible(false);
    for (int nFrame = 0; nFrame < 2; ++nFrame) {
        m_pSide->GetPowerupPickupPlane()->SetVisible(true);
        for (TSceneHUDBody* pPlane : m_pSide->GetSpecialPickupPlanes())
            pPlane->SetVisible(true);
        Frames(1, 0.1f);
        EXPECT_FALSE(m_pSide->GetPowerupPickupPlane()->GetVisible());
        for (TSceneHUDBody* pPlane : m_pSide->GetSpecialPickupPlanes())
            EXPECT_FALSE(pPlane->GetVisible());
        EXPECT_FALSE(m_pSide->GetPowerupPickupSlider()->GetVisible());
        EXPECT_EQ((std::vector<bool>{true, true, false, true}),
                  (std::vector<bool>{m_pSide->GetSpecialPickupSliders()[0]->GetVisible(),
                                     m_pSide->GetSpecialPickupSliders()[1]->GetVisible(),
                                     m_pSide->GetSpecialPickupSliders()[2]->GetVisible(),
                                     m_pSide->GetSpecialPickupSliders()[3]->GetVisible()}));
        EXPECT_TRUE(m_pSide->GetHealthBar()->GetVisible());
        EXPECT_TRUE(m_pSide->GetBackdrops()[0]->GetVisible());
    }
}

// Power-up plane and slider, the special plane and slider of each index, the bars, the life
// planes, the backdrops; empty list entries are left out.
TEST_F(HUDSideTest, TheBodyListFollowsThePanelsOrder)
{
    auto* pSide = Create<THUDSide>();
    std::vector<TSceneHUDBody*> aExpected;
    auto make = [&]() {
        auto* pBody = Create<TSceneHUDBody>();
        aExpected.push_back(pBody);
        return pBody;
    };
    pSide->SetPowerupPickupPlane(make());
    pSide->SetPowerupPickupSlider(make());
    pSide->GetSpecialPickupPlanes().resize(4);
    pSide->GetSpecialPickupSliders().resize(4);
    for (size_t i = 0; i < 4; ++i) {
        pSide->GetSpecialPickupPlanes().Set(i, make());
        pSide->GetSpecialPickupSliders().Set(i, make());
    }
    pSide->SetOrganicBar(make());
    pSide->SetMechanicBar(make());
    pSide->SetHealthBar(make());
    for (int i = 0; i < 4; ++i)
        pSide->GetLifePlanes().push_back(make());
    pSide->GetBackdrops().push_back(make());
    pSide->GetBackdrops().push_back(nullptr);
    pSide->GetBackdrops().push_back(make());
    pSide->Initialize(false);
    EXPECT_EQ(aExpected, TestSupport::Entries(pSide->GetAllBodies()));

    // Without backdrops the panel is whole all the same.
    auto* pBare = Create<THUDSide>();
    pBare->GetSpecialPickupPlanes().resize(4);
    pBare->GetSpecialPickupSliders().resize(4);
    pBare->GetLifePlanes().resize(4);
    pBare->Initialize(false);
    EXPECT_TRUE(pBare->GetAllBodies().empty());
}

// The three lists of four must hold four; a short list is reported and its missing entries are
// passed over at every update.
TEST_F(HUDSideTest, ListsOfFourThatHoldAnotherCountAreReported)
{
    auto* pSide = Create<THUDSide>();
    pSide->SetHUD(m_pHUD);
    pSide->SetFighter(m_pFighter);
    pSide->GetSpecialPickupPlanes().push_back(Create<TSceneHUDBody>());
    pSide->GetSpecialPickupSliders().resize(5);
    pSide->GetLifePlanes().push_back(Create<TSceneHUDBody>());
    {
        TestSupport::ExpectAssertions expected;
        pSide->Initialize(false);
        EXPECT_EQ("m_SpecialPickupPlanes.size() == 4; m_SpecialPickupSliders.size() == 4; m_LifePlanes.size() == 4",
                  expected.Expressions());
    }
    m_pFighter->SetNumLivesLeft(2);
    TestSupport::ExpectAssertions expected;
    pSide->Update(0.1f);
    const std::string sAccess = "m_pSubject != NULL && m_pSubject != TAV_INVALID_PTR";
    EXPECT_EQ(sAccess + "; " + sAccess + "; " + sAccess, expected.Expressions())
        << "the three bars, reached through the asserting access";
    EXPECT_TRUE(pSide->GetLifePlanes()[0]->GetVisible());
    EXPECT_FALSE(pSide->GetSpecialPickupPlanes()[0]->GetVisible());
}

// Without its display or fighter the panel's step asserts and does nothing.
TEST_F(HUDSideTest, APanelWithoutDisplayOrFighterDoesNothing)
{
    m_pFighter->SetIsEnabled(true);
    for (bool bWithHUD : {false, true}) {
        SCOPED_TRACE(bWithHUD);
        m_pSide->SetHUD(bWithHUD ? m_pHUD : nullptr);
        m_pSide->SetFighter(bWithHUD ? nullptr : m_pFighter);
        TestSupport::ExpectAssertions expected;
        m_pSide->Update(0.5f);
        EXPECT_EQ("m_pSubject != NULL && m_pSubject != TAV_INVALID_PTR", expected.Expressions());
        EXPECT_EQ(0.0f, m_pSide->GetOpacity());
    }
}

// A link that died under the panel (a later package's load destroyed its instance) was reported
// as it died, and one that the panel's package left unset is named at its line: without its
// display or fighter the panel then stands idle, and without a bar it leaves that bar be, with no
// assertion of its own.
TEST_F(HUDSideTest, APanelWhoseLinkDiedOrWasLeftUnsetByItsPackageGoesOnWithoutIt)
{
    struct Link {
        const char* pName;
        TInstance* (*fnGet)(const THUDSide&);
        void (*fnUnset)(THUDSide&);
        // Without it the panel still fades in and its health bar follows.
        bool bUpdates;
    };
    const Link aLinks[] = {
        {"fighter", [](const THUDSide& side) -> TInstance* { return side.GetFighter(); },
         [](THUDSide& side) { side.SetFighter(nullptr); }, false},
        {"display", [](const THUDSide& side) -> TInstance* { return side.GetHUD(); },
         [](THUDSide& side) { side.SetHUD(nullptr); }, false},
        {"organic bar", [](const THUDSide& side) -> TInstance* { return side.GetOrganicBar(); },
         [](THUDSide& side) { side.SetOrganicBar(nullptr); }, true},
    };
    THUD* pSharedHUD = m_pHUD;
    TFighterActor* pSharedFighter = m_pFighter;
    for (const Link& link : aLinks) {
        for (bool bDies : {true, false}) {
            SCOPED_TRACE(std::string(link.pName) + (bDies ? " died" : " left unset by the package"));
            // A display and a fighter of the panel's own, which may die.
            m_pHUD = Create<THUD>();
            m_pFighter = Create<TFighterActor>();
            m_pFighter->SetSceneElement(Create<TSceneBody>());
            m_pFighter->SetIsEnabled(true);
            m_pFighter->SetHealth(1.0f);
            THUDSide* pSide = MakeSide(!bDies);
            if (bDies) {
                MarkAsGarbage(link.fnGet(*pSide));
                TerminateGarbage();
            } else {
                link.fnUnset(*pSide);
            }
            ASSERT_EQ(nullptr, link.fnGet(*pSide));

            pSide->Update(0.5f);
            EXPECT_EQ(link.bUpdates ? 0.25f : 0.0f, pSide->GetOpacity());
            EXPECT_NEAR(link.bUpdates ? 0.175f : 0.0f, pSide->GetHealthBar()->GetTextureShift(), 1e-6f);
        }
    }
    m_pHUD = pSharedHUD;
    m_pFighter = pSharedFighter;
}

// Every missing link of a panel and of the display is named at load.
TEST_F(HUDSideTest, EveryMissingLinkIsNamedAtLoad)
{
    EXPECT_EQ("", TestSupport::UnsetRequired(m_pSide));
    EXPECT_EQ("HUD; Fighter; PowerupPickupPlane; PowerupPickupSlider; OrganicBar; MechanicBar; HealthBar",
              TestSupport::UnsetRequired(Create<THUDSide>()));
    EXPECT_EQ("SceneRoot; Camera; LifeTextureFilename", TestSupport::UnsetRequired(Create<THUD>()));
}

// The display steps its first two panels with the frame time, in order, and no third.
TEST_F(HUDSideTest, TheDisplayStepsItsFirstTwoPanels)
{
    m_pFighter->SetIsEnabled(true);
    THUDSide* pSecond = MakeSide();
    THUDSide* pThird = MakeSide();
    m_pHUD->GetHUDSides().push_back(pSecond);
    m_pHUD->GetHUDSides().push_back(pThird);
    m_pHUD->Update(0.2f);
    EXPECT_FLOAT_EQ(0.1f, m_pSide->GetOpacity());
    EXPECT_FLOAT_EQ(0.1f, pSecond->GetOpacity());
    EXPECT_EQ(0.0f, pThird->GetOpacity());

    // One panel, or an empty entry, is no fault.
    m_pHUD->GetHUDSides() = {nullptr};
    m_pHUD->Update(0.2f);
    m_pHUD->GetHUDSides() = {pThird};
    m_pHUD->Update(0.2f);
    EXPECT_FLOAT_EQ(0.1f, pThird->GetOpacity());
}

} // namespace
