// The head-up display drawn from a package on the demo's HUD models: its life texture read, worn
// by the life planes and given back, and a frame with both players' panels over the picture.
#include "Game/Main/HUD/HUD.h"

#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/AtomicIterator.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/FighterShootingBehavior.h"
#include "Game/Main/Actors/RocketTargetingController.h"
#include "Game/Main/Actors/ScreenRectangle.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "Platform/Display/Display.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/GoldenImage.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t HUD_ID = 0x104;
constexpr uint32_t FIRST_MODEL_ID = 0x110;
constexpr uint32_t FIRST_SIDE_ID = 0x300;
constexpr uint32_t FIRST_FIGHTER_ID = 0x201;
const char* const MODELS[] = {"HUDBackdrop", "HUDBarOrganic", "HUDBarMechanic", "HUDBarHealth",
                              "HUDLife",     "HUDSlider",     "HUDPickup"};

// An instance id as a package writes it: "$" and eight hex digits.
std::string IdText(uint32_t nId)
{
    char sText[16];
    std::snprintf(sText, sizeof(sText), "$%08X", nId);
    return sText;
}

std::string Ref(uint32_t nId) { return "REF:" + IdText(nId); }

std::string ModelRef(const char* pModel)
{
    for (uint32_t i = 0; i < std::size(MODELS); ++i)
        if (std::string(MODELS[i]) == pModel)
            return Ref(FIRST_MODEL_ID + i);
    return "NULL";
}

// The bodies of one player's panel on the demo's HUD models, laid out as the game package lays
// them (the HUD camera shows +x on the left), and the panel naming them.
std::string PanelPackage(uint32_t nPlayer)
{
    const float fX = nPlayer == 0 ? 0.55f : -0.55f;
    const float fY = 0.56f;
    uint32_t nBody = 0x1000 + 0x100 * nPlayer;
    std::string sPackage;
    auto body = [&](const char* pModel, float fDX, float fDY) {
        char sTransform[64];
        std::snprintf(sTransform, sizeof(sTransform), "pos %gm %gm 1m", fX + fDX, fY + fDY);
        sPackage += "<TSceneHUDBody ID=\"" + IdText(nBody) + "\"><Parent>REF:$00000100</Parent>" +
                    "<Root>REF:$00000100</Root><ClumpAsset>" + ModelRef(pModel) + "</ClumpAsset><LocalTransform>" +
                    sTransform + "</LocalTransform></TSceneHUDBody>\n";
        return Ref(nBody++);
    };
    auto item = [](const std::string& sRef) { return "<Item>" + sRef + "</Item>"; };
    const std::string sBackdrop = body("HUDBackdrop", 0.0f, 0.0f);
    const std::string sOrganic = body("HUDBarOrganic", 0.05f, 0.10f);
    const std::string sMechanic = body("HUDBarMechanic", 0.05f, 0.04f);
    const std::string sHealth = body("HUDBarHealth", 0.05f, -0.02f);
    const std::string sSlider = body("HUDSlider", 0.05f, 0.145f);
    const std::string sPowerup = body("HUDPickup", 0.33f, 0.10f);
    std::string sLives, sSpecialPlanes, sSpecialSliders;
    for (int i = 0; i < 4; ++i) {
        const float fSpecialX = -0.08f - 0.06f * static_cast<float>(i);
        sLives += item(body("HUDLife", 0.27f - 0.08f * static_cast<float>(i), -0.10f));
        sSpecialPlanes += item(body("HUDPickup", fSpecialX, -0.10f));
        sSpecialSliders += item(body("HUDPickup", fSpecialX, -0.10f));
    }
    sPackage += "<THUDSide ID=\"" + IdText(FIRST_SIDE_ID + nPlayer) + "\"><HUD>" + Ref(HUD_ID) + "</HUD>" +
                "<Fighter>" + Ref(FIRST_FIGHTER_ID + nPlayer) + "</Fighter>" +
                "<PowerupPickupPlane>" + sPowerup + "</PowerupPickupPlane>" +
                "<PowerupPickupSlider>" + sSlider + "</PowerupPickupSlider>" +
                "<SpecialPickupPlanes>" + sSpecialPlanes + "</SpecialPickupPlanes>" +
                "<SpecialPickupSliders>" + sSpecialSliders + "</SpecialPickupSliders>" +
                "<OrganicBar>" + sOrganic + "</OrganicBar><MechanicBar>" + sMechanic + "</MechanicBar>" +
                "<HealthBar>" + sHealth + "</HealthBar><LifePlanes>" + sLives + "</LifePlanes>" +
                "<Backdrops>" + item(sBackdrop) + "</Backdrops></THUDSide>\n";
    return sPackage;
}

// The display's scene with its full-screen camera and white ambient light, the models, both
// panels and the display itself, whose bars and fades reach their targets in one second. The
// package holds context 1, so that its load leaves the fighters that it names alive.
std::string HUDPackage(const char* pLifeTexture)
{
    std::string sPackage = R"(<?xml version="1.0" encoding="utf-8"?>
<tavPackage ContextMask="0x00000002">
<TSceneRoot ID="$00000100"></TSceneRoot>
<TSceneView ID="$00000101"></TSceneView>
<TSceneCamera ID="$00000102"><Parent>REF:$00000100</Parent><Root>REF:$00000100</Root>
	<SceneView>REF:$00000101</SceneView><ViewPortSizeY>1</ViewPortSizeY><ViewPortOffsetY>0</ViewPortOffsetY>
	<FOV>90</FOV><NearClippingPlane>0.1</NearClippingPlane><FarClippingPlane>10</FarClippingPlane></TSceneCamera>
<TSceneLight ID="$00000103"><Parent>REF:$00000100</Parent><Root>REF:$00000100</Root>
	<LightType>LIGHTTYPE_Ambient</LightType><LightColor>100% 100% 100% 100%</LightColor></TSceneLight>
)";
    for (uint32_t i = 0; i < std::size(MODELS); ++i)
        sPackage += "<TClumpAsset ID=\"" + IdText(FIRST_MODEL_ID + i) + "\"><Path>Data\\Game\\HUD\\" + MODELS[i] +
                    ".dff</Path><UseShaderPlugin>false</UseShaderPlugin></TClumpAsset>\n";
    sPackage += PanelPackage(0) + PanelPackage(1);
    sPackage += "<THUD ID=\"" + IdText(HUD_ID) + "\"><HUDSides><Item>" + Ref(FIRST_SIDE_ID) + "</Item><Item>" +
                Ref(FIRST_SIDE_ID + 1) + "</Item></HUDSides><SceneRoot>REF:$00000100</SceneRoot>" +
                "<Camera>REF:$00000102</Camera><LifeTextureFilename>" + pLifeTexture + "</LifeTextureFilename>" +
                "<SliderChangeSpeed>1</SliderChangeSpeed><SideFadeInSpeed>1</SideFadeInSpeed></THUD>\n";
    for (size_t nAt = sPackage.find(" ID=\""); nAt != std::string::npos; nAt = sPackage.find(" ID=\"", nAt + 16))
        sPackage.insert(nAt, " Context=\"1\"");
    return sPackage + "</tavPackage>\n";
}

class HUDDrawTest : public OpenGraphicsWithFactories {
protected:
    void SetUp() override
    {
        OpenGraphicsWithFactories::SetUp();
        // The demo's HUD models, their textures and the life texture, as the build wrote them.
        const std::filesystem::path target = std::filesystem::path(m_Drive.HostFolder()) / "Data/Game/HUD";
        std::filesystem::create_directories(target);
        std::filesystem::copy(std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data/Game/HUD", target,
                              std::filesystem::copy_options::recursive);
    }

    template <class T>
    static T* Create()
    {
        return static_cast<T*>(T::GetFactory()->CreateInstance(0));
    }

    // A fighter as the display reads it, under the id that the package names.
    static TFighterActor* MakeFighter(uint32_t nPlayer)
    {
        auto* pFighter = Create<TFighterActor>();
        pFighter->SetId(FIRST_FIGHTER_ID + nPlayer);
        pFighter->SetSceneElement(Create<TSceneBody>());
        pFighter->SetIsEnabled(true);
        return pFighter;
    }

    THUD* LoadHUD(const char* pLifeTexture = "Data\\Game\\HUD\\Life.dds")
    {
        m_Drive.WriteFile("Data/HUD.xmp", HUDPackage(pLifeTexture));
        TXmlArchive archive;
        archive.LoadFromFile("Data\\HUD.xmp", ELoadMode::LOAD_AUTO);
        return static_cast<THUD*>(TInstance::FindInstance(HUD_ID));
    }

    static THUDSide* Side(uint32_t nPlayer)
    {
        return static_cast<THUDSide*>(TInstance::FindInstance(FIRST_SIDE_ID + nPlayer));
    }

    // The texture of each atomic of the body's model.
    static std::vector<RwTexture*> TexturesOf(TSceneHUDBody* pBody)
    {
        std::vector<RwTexture*> aTextures;
        TAtomicIterator atomics(pBody->GetRpClump());
        while (atomics.Next())
            aTextures.push_back(RpMaterialGetTexture(RpGeometryGetMaterial(RpAtomicGetGeometry(atomics.Get()), 0)));
        return aTextures;
    }

    TestSupport::DataDrive m_Drive;
};

// The display reads its life texture, every life plane wears it from the first update on (again
// after another texture was put on), and the display gives it back when it dies.
TEST_F(HUDDrawTest, LifePlanesWearTheDisplaysLifeTexture)
{
    MakeFighter(0);
    MakeFighter(1);
    THUD* pHUD = LoadHUD();
    ASSERT_NE(nullptr, pHUD);
    RwTexture* pLife = pHUD->GetLifeTexture();
    ASSERT_NE(nullptr, pLife);
    TSceneHUDBody* pPlane = Side(1)->GetLifePlanes()[2];
    EXPECT_EQ(std::vector<RwTexture*>{nullptr}, TexturesOf(pPlane)) << "the model's material is untextured";
    pHUD->Update(0.1f);
    for (uint32_t nPlayer : {0u, 1u})
        for (TSceneHUDBody* pLifePlane : Side(nPlayer)->GetLifePlanes())
            EXPECT_EQ(std::vector<RwTexture*>{pLife}, TexturesOf(pLifePlane));

    RpMaterialSetTexture(RpGeometryGetMaterial(RpAtomicGetGeometry(pPlane->GetRpClump()->atomics[0]), 0), nullptr);
    pHUD->Update(0.1f);
    EXPECT_EQ(std::vector<RwTexture*>{pLife}, TexturesOf(pPlane));

    RwTextureAddRef(pLife);
    const int32_t nHeld = pLife->refCount;
    MarkAsGarbage(pHUD);
    TerminateGarbage();
    EXPECT_EQ(nHeld - 1, pLife->refCount);
    RwTextureDestroy(pLife);
}

// A life texture that does not load is reported; the life planes then keep what they wear.
TEST_F(HUDDrawTest, AMissingLifeTextureIsReported)
{
    MakeFighter(0);
    MakeFighter(1);
    THUD* pHUD = nullptr;
    {
        TestSupport::ExpectAssertions expected;
        pHUD = LoadHUD("Data\\Game\\HUD\\Missing.dds");
        ASSERT_TRUE(expected.Saw("m_pLifeTexture != NULL")) << expected.Expressions();
    }
    ASSERT_NE(nullptr, pHUD);
    EXPECT_EQ(nullptr, pHUD->GetLifeTexture());
    pHUD->Update(0.1f);
    EXPECT_EQ(std::vector<RwTexture*>{nullptr}, TexturesOf(Side(0)->GetLifePlanes()[0]));
}

// Over a dark picture: player 1 whole, organic level 2 and mechanic level 1, three lives; player
// 2 at half health, full mechanic, one life. The bars of both players share their models.
TEST_F(HUDDrawTest, BothPlayersPanelsDrawOverThePicture)
{
    TFighterActor* pFirst = MakeFighter(0);
    pFirst->GetMutationLevel()->SetOrganicPoints(3);
    pFirst->GetMutationLevel()->SetMechanicPoints(1);
    pFirst->SetNumLivesLeft(3);
    TFighterActor* pSecond = MakeFighter(1);
    pSecond->SetHealth(0.5f);
    pSecond->GetMutationLevel()->SetMechanicPoints(10);
    pSecond->SetNumLivesLeft(1);
    THUD* pHUD = LoadHUD();
    ASSERT_NE(nullptr, pHUD);
    pHUD->Update(1.0f);
    EXPECT_EQ(1.0f, Side(1)->GetOpacity());
    EXPECT_EQ(0.25f, Side(1)->GetHealthBar()->GetTextureShift());

    // The first player holds a rocket lock: an enemy reported under the marker turns it red.
    auto* pMarker = Create<TScreenRectangle>();
    ASSERT_TRUE(ReadProperties(pMarker, {TestSupport::ArchiveNode::Value("Width", "0.08"),
                                         TestSupport::ArchiveNode::Value("Height", "0.12")})
                    .empty());
    pMarker->Initialize(false);
    auto* pTargeting = Create<TRocketTargetingController>();
    pTargeting->SetTargetRectangle(pMarker);
    pTargeting->Initialize(false);
    auto* pShooting = Create<TFighterShootingBehavior>();
    pShooting->SetRocketTargetingController(pTargeting);
    pShooting->SetSecondaryWeaponActive(true);
    pTargeting->MoveTarget(0.1f, 0.05f);
    auto* pEnemy = Create<TEnemyActor>();
    auto* pSphere = Create<TSphereCollisionObject>();
    pSphere->SetObserver(pEnemy);
    pTargeting->OnCollision(pSphere);
    ASSERT_EQ(pEnemy, pTargeting->GetTarget());

    GraphicsClear(0xF3, 0xFF203048, 1.0f, 0);
    pHUD->Render();
    pShooting->Render();
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Main/HUD/golden/two_player_hud.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

} // namespace
