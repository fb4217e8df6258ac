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
#include "ModelWriter.h"
#include "Platform/Display/Display.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/DebugOutputCapture.h"
#include "Support/GoldenImage.h"
#include "Support/LetterPicture.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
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

// Where a panel lays out its life planes and its special pickup planes and sliders (the marks),
// from the panel's centre: the first life's place and the step to the next, the same for the
// special pickups, and the scale of the marks' models.
struct MarkLayout {
    float fLifeX, fLifeY, fLifeStep;
    float fPickupX, fPickupY, fPickupStep;
    float fScale;
};
// The game package's layout: both rows of marks along the backdrop's foot.
constexpr MarkLayout GAME_LAYOUT = {0.27f, -0.10f, 0.08f, -0.08f, -0.10f, 0.06f, 1.0f};
// The marks at three times their size, each row on its own below the backdrop.
constexpr MarkLayout SPREAD_LAYOUT = {0.27f, -0.35f, 0.20f, 0.27f, -0.60f, 0.20f, 3.0f};

// The bodies of one player's panel on the demo's HUD models, laid out as the game package lays
// them (the HUD camera shows +x on the left) or with the marks spread, and the panel naming them.
std::string PanelPackage(uint32_t nPlayer, const MarkLayout& layout)
{
    const float fX = nPlayer == 0 ? 0.55f : -0.55f;
    const float fY = 0.56f;
    uint32_t nBody = 0x1000 + 0x100 * nPlayer;
    std::string sPackage;
    auto body = [&](const char* pModel, float fDX, float fDY, float fScale = 1.0f) {
        char sTransform[96];
        if (fScale == 1.0f)
            std::snprintf(sTransform, sizeof(sTransform), "pos %gm %gm 1m", fX + fDX, fY + fDY);
        else
            std::snprintf(sTransform, sizeof(sTransform), "pos %gm %gm 1m  scale %g %g %g", fX + fDX, fY + fDY, fScale,
                          fScale, fScale);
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
        const auto fIndex = static_cast<float>(i);
        const float fPickupX = layout.fPickupX - layout.fPickupStep * fIndex;
        sLives += item(body("HUDLife", layout.fLifeX - layout.fLifeStep * fIndex, layout.fLifeY, layout.fScale));
        sSpecialPlanes += item(body("HUDPickup", fPickupX, layout.fPickupY, layout.fScale));
        sSpecialSliders += item(body("HUDPickup", fPickupX, layout.fPickupY, layout.fScale));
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
std::string HUDPackage(const char* pLifeTexture, const MarkLayout& layout)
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
    sPackage += PanelPackage(0, layout) + PanelPackage(1, layout);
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

    // A fighter as the display reads it, under the id that the package names.
    static TFighterActor* MakeFighter(uint32_t nPlayer)
    {
        auto* pFighter = Create<TFighterActor>();
        pFighter->SetId(FIRST_FIGHTER_ID + nPlayer);
        pFighter->SetSceneElement(Create<TSceneBody>());
        pFighter->SetIsEnabled(true);
        return pFighter;
    }

    THUD* LoadHUD(const char* pLifeTexture = "Data\\Game\\HUD\\Life.dds", const MarkLayout& layout = GAME_LAYOUT)
    {
        m_Drive.WriteFile("Data/HUD.xmp", HUDPackage(pLifeTexture, layout));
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

    void WriteDriveFile(std::string_view sRelativePath, const std::vector<uint8_t>& bytes) const
    {
        m_Drive.WriteFile(sRelativePath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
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

// A life texture that is not there is reported at its package line, and the display does not
// say it again; the life planes then keep what they wear.
TEST_F(HUDDrawTest, AMissingLifeTextureIsReported)
{
    MakeFighter(0);
    MakeFighter(1);
    THUD* pHUD = nullptr;
    {
        TestSupport::ExpectAssertions expected;
        pHUD = LoadHUD("Data\\Game\\HUD\\Missing.dds");
        const auto& captured = expected.Captured();
        EXPECT_TRUE(std::any_of(captured.begin(), captured.end(), [](const TestSupport::CapturedAssertion& a) {
            return a.sMessage.ends_with("LifeTextureFilename: File D:\\Data\\Game\\HUD\\Missing.dds not found");
        })) << expected.Expressions();
        EXPECT_FALSE(expected.Saw("m_pLifeTexture != NULL")) << expected.Expressions();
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

// A designer's pictures on the panels, where the game finds them: the backdrop's and the pickup
// marks' images in the HUD's texture folder as BMP files, the life texture as a DDS file. Drawn
// through the display's camera, which shows +x on the left, each copy reads as drawn. The bars and
// the power-up slider, which lie over the backdrop, are hidden; the marks stand apart, enlarged.
TEST_F(HUDDrawTest, PicturesOnThePanelsReadAsDrawn)
{
    WriteDriveFile("Data/Game/HUD/Textures/Backdrop.bmp", TestSupport::LetterPictureBmp());
    WriteDriveFile("Data/Game/HUD/Textures/Pickup.bmp", TestSupport::LetterPictureBmp());
    WriteDriveFile("Data/Game/HUD/Letter.dds", TestSupport::LetterPictureDds());
    for (uint32_t nPlayer : {0u, 1u})
        MakeFighter(nPlayer)->SetNumLivesLeft(4);
    THUD* pHUD = LoadHUD("Data\\Game\\HUD\\Letter.dds", SPREAD_LAYOUT);
    ASSERT_NE(nullptr, pHUD);
    for (uint32_t nPlayer : {0u, 1u})
        for (TSceneHUDBody* pBody : {Side(nPlayer)->GetOrganicBar(), Side(nPlayer)->GetMechanicBar(),
                                     Side(nPlayer)->GetHealthBar(), Side(nPlayer)->GetPowerupPickupSlider()})
            pBody->SetVisible(false);
    pHUD->Update(1.0f);
    ASSERT_EQ(1.0f, Side(0)->GetOpacity());

    GraphicsClear(0xF3, 0xFF203048, 1.0f, 0);
    pHUD->Render();
    const std::vector<uint8_t> screen = Platform::DisplayReadBackBuffer();
    // Around each copy on the screen: each panel's backdrop, then its row of lives and its row of
    // special pickup marks.
    const TestSupport::Pixel background{0x20, 0x30, 0x48, 0xFF};
    for (uint32_t nPlayer : {0u, 1u}) {
        SCOPED_TRACE(nPlayer == 0 ? "player 1's panel" : "player 2's panel");
        // The panel's centre 0.55 units to the left or the right, its marks 0.2 units (72 pixels) apart.
        const uint32_t nCentre = nPlayer == 0 ? 162 : 558;
        EXPECT_TRUE(TestSupport::ShowsPicture(screen, 720, {nCentre - 162, 0, nCentre + 162, 120}, background))
            << "backdrop";
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t nMarkLeft = nCentre - 133 + 72 * i;
            EXPECT_TRUE(TestSupport::ShowsPicture(screen, 720, {nMarkLeft, 120, nMarkLeft + 72, 210}, background))
                << "life " << i;
            EXPECT_TRUE(TestSupport::ShowsPicture(screen, 720, {nMarkLeft, 210, nMarkLeft + 72, 300}, background))
                << "special pickup mark " << i;
        }
    }
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Main/HUD/golden/hud_pictures.png", screen, 720, 480));
}

// A life marker whose model has two materials, where the display draws one a part: the model
// writer warns as it writes it, the game names the model once in one line, and every life mark
// wears the life texture on each material and shows it, without an assertion.
TEST_F(HUDDrawTest, ALifeModelOfTwoMaterialsIsNamedOnceAndShown)
{
    m_Drive.WriteFile("Data/Game/HUD/HUDLife.obj", "mtllib HUDLife.mtl\n"
                                                   "v 0.03 0.03 0\nv 0.03 -0.03 0\nv -0.03 -0.03 0\nv -0.03 0.03 0\n"
                                                   "vt 0 1\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 -1\n"
                                                   "usemtl Rim\nf 1/1/1 2/2/1 3/3/1\nusemtl Face\nf 1/1/1 3/3/1 4/4/1\n");
    m_Drive.WriteFile("Data/Game/HUD/HUDLife.mtl", "newmtl Rim\nKd 1 1 1\nnewmtl Face\nKd 1 1 1\n");
    const std::string sHud = m_Drive.HostFolder() + "/Data/Game/HUD/";
    std::vector<std::string> warnings;
    std::string sError;
    ASSERT_TRUE(WriteModelFiles({sHud + "HUDLife.obj", sHud + "HUDLife.dff", sHud + "Textures", {}}, warnings, sError))
        << sError;
    EXPECT_EQ((std::vector<std::string>{sHud + "HUDLife.obj: a model of the head-up display (" + sHud +
                                        "HUDLife.dff) has a part of 2 materials; the display draws one material a "
                                        "part: give the part's faces one"}),
              warnings);

    WriteDriveFile("Data/Game/HUD/Letter.dds", TestSupport::LetterPictureDds());
    for (uint32_t nPlayer : {0u, 1u})
        MakeFighter(nPlayer)->SetNumLivesLeft(4);
    const TestSupport::DebugOutputCapture output;
    THUD* pHUD = LoadHUD("Data\\Game\\HUD\\Letter.dds", SPREAD_LAYOUT);
    ASSERT_NE(nullptr, pHUD);
    for (uint32_t nPlayer : {0u, 1u})
        for (TSceneHUDBody* pBody : Side(nPlayer)->GetBackdrops())
            pBody->SetVisible(false);
    const TestSupport::Pixel background{0x20, 0x30, 0x48, 0xFF};
    for (int nFrame = 0; nFrame < 2; ++nFrame) {
        pHUD->Update(1.0f);
        GraphicsClear(0xF3, 0xFF203048, 1.0f, 0);
        pHUD->Render();
    }
    const std::vector<uint8_t> screen = Platform::DisplayReadBackBuffer();
    for (uint32_t nPlayer : {0u, 1u})
        for (uint32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "player " << nPlayer + 1 << ", life " << i);
            const uint32_t nMarkLeft = (nPlayer == 0 ? 162 : 558) - 133 + 72 * i;
            EXPECT_TRUE(TestSupport::ShowsPicture(screen, 720, {nMarkLeft, 120, nMarkLeft + 72, 210}, background));
            TSceneHUDBody* pPlane = Side(nPlayer)->GetLifePlanes()[i];
            const RpGeometry* pGeometry = RpAtomicGetGeometry(pPlane->GetRpClump()->atomics[0]);
            ASSERT_EQ(2, RpGeometryGetNumMaterials(pGeometry));
            for (int32_t nMaterial : {0, 1})
                EXPECT_EQ(pHUD->GetLifeTexture(), RpMaterialGetTexture(RpGeometryGetMaterial(pGeometry, nMaterial)));
        }
    EXPECT_EQ("HUD: the model D:\\Data\\Game\\HUD\\HUDLife.dff has a part of 2 materials where the display draws one; "
              "the part is drawn with each material tinted\n",
              output.Text());
}

} // namespace
