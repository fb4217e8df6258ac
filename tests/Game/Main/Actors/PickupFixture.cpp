/*
 * Builds the small game that the pickup tests run in and wraps the steps they repeat. SetUp writes
 * the textures to the data drive, then links application, level, plane and node, and last makes
 * the model and sound that MakeUninitializedCategory puts into each category. Spawn goes through
 * the category's own spawn record, and Frame steps a single pickup without the level. Tests that
 * derive from it must run its SetUp before they make a category.
 */
#include "PickupFixture.h"

#include "Game/Main/Actors/PickupSpawnArgs.h"
#include "Kits/RenderWare/RpClump.h"
#include "Kits/RenderWare/RwFrame.h"
#include "Platform/Textures/PixelFormats.h"
#include "Support/HostFile.h"
#include "Support/TextureFiles.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Sound/SoundMgrXBox.h"
#include "TAV/Xml/XmlArchive.h"

#include <cmath>
#include <filesystem>
#include <memory>

void PickupTest::SetUp()
{
    SceneTest::SetUp();
    // The cloud's texture is the demo's own: particle textures are read once a program, by name,
    // and later tests draw with whichever file was read first.
    m_Drive.WriteFile("Data/prt_expl_center.dds",
                      TestSupport::ReadHostFile(std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data/prt_expl_center.dds"));
    const DdsWriter::DdsContent icon = {Platform::TextureFormat::A8R8G8B8, 1, {DdsWriter::SolidImage(4, 4, 0xFFFFFFFF)}};
    TestSupport::WriteDdsFile(m_Drive, "Data/PickupIcon.dds", icon);

    m_pApplication = Create<TApplication>();
    m_pApplication->Initialize(false);
    m_pRoot = MakeRoot();
    m_pLevel = Create<TGameLevel>();
    m_pLevel->SetSceneRoot(m_pRoot);
    m_pPlaneNode = MakeNode(m_pRoot, nullptr);
    m_pPlane = Create<TGamePlaneActor>();
    m_pPlane->SetSceneElement(m_pPlaneNode);
    m_pLevel->SetGamePlaneActor(m_pPlane);
    // The spawner reaches the game plane through the application's current level, so without this
    // link it drops nothing.
    m_pApplication->SetCurLevel(m_pLevel);

    // The model's root at its origin, as the pickups' models have it: a body then stands exactly
    // where it is put.
    m_pAsset = MakeAsset();
    RwFrame* pModelRoot = RpClumpGetFrame(m_pAsset->GetRpClump());
    RwMatrixSetIdentity(RwFrameGetMatrix(pModelRoot));
    // The matrix was changed in place, so RenderWare has to be told that the frame's world matrix
    // is out of date.
    RwFrameUpdateObjects(pModelRoot);
    auto* pManager = CreateNamed<TSoundMgrXBox>("Silent.SoundMgr");
    m_pSound = Create<TSoundSourceTemplate>();
    // The sound manager is given as a property read from text, the way a package would give it.
    const std::vector<std::string> aErrors =
        ReadProperties(m_pSound, {TestSupport::ArchiveNode::Value("SoundMgr", PointerText(pManager))});
    ASSERT_TRUE(aErrors.empty()) << aErrors[0];
}

TPickupCategory* PickupTest::MakeUninitializedCategory(const char* pName)
{
    auto* pCategory = pName != nullptr ? CreateNamed<TPickupCategory>(pName) : Create<TPickupCategory>();
    pCategory->SetClumpAsset(m_pAsset);
    pCategory->SetPickupSound(m_pSound);
    const std::vector<std::string> aErrors =
        ReadProperties(pCategory, {TestSupport::ArchiveNode::Value("HUDTextureFilename", "Data\\PickupIcon.dds")});
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(aErrors.empty()) << aErrors[0];
    return pCategory;
}

TPickupActor* PickupTest::Spawn(TPickupCategory* pCategory, const RwV3d& vPosition)
{
    // The category chooses the record's type, which makes the cast below valid. The record is
    // freed on return, while the pickup lives on.
    std::unique_ptr<TSpawnArgs> pArgs(pCategory->CreateSpawnArgs());
    auto& args = static_cast<TPickupSpawnArgs&>(*pArgs);
    args.in_Transform.pos = vPosition;
    return static_cast<TPickupActor*>(pCategory->Spawn(args));
}

void PickupTest::LoadPackage(const char* pName, const std::string& sText)
{
    // The drive is written with forward slashes, and the game's loader gets the same path with a
    // backslash.
    m_Drive.WriteFile(std::string("Data/") + pName, sText);
    TXmlArchive archive;
    archive.LoadFromFile((std::string("Data\\") + pName).c_str(), ELoadMode::LOAD_AUTO);
}

void PickupTest::Frame(TPickupActor* pPickup, float fFrameTime)
{
    pPickup->BeginFrame(fFrameTime);
    pPickup->Update(fFrameTime);
    pPickup->EndFrame(fFrameTime);
}

float PickupTest::DrawnScale(TPickupActor* pPickup)
{
    // A rotation keeps this length, so a turning pickup still gives its scale alone.
    const RwV3d& right = pPickup->GetLocalTransform()->right;
    return std::sqrt(right.x * right.x + right.y * right.y + right.z * right.z);
}
