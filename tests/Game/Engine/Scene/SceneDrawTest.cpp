// A scene read from a package and drawn as the game draws it: a root, a view with a camera, a
// light and two bodies on the demo crate, lit and textured inside the camera's letter-boxed
// window.
#include "DemoCrateScene.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Kits/RenderWare/RpWorld.h"
#include "Platform/Display/Display.h"
#include "Support/DataDrive.h"
#include "Support/GoldenImage.h"
#include "Support/ScenePackage.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SceneDrawTest : public OpenGraphicsWithFactories {
protected:
    TestSupport::DataDrive m_Drive;
};

// The camera looks along +z from nine units before the crates; the light shines down and away
// from it, with a dim ambient light beside it.
const std::string SCENE_PACKAGE = TestSupport::ScenePackage("pos 0m 0m -9m", 60)
                                      .DirectionalLight(0x104, "rot 35 20 0")
                                      .AmbientLight(0x105, "25% 25% 30% 100%")
                                      .Crate("TSceneBody", 0x106, "pos -1.8m 0m 0m  rot 0 35 0")
                                      .Crate("TSceneBody", 0x107, "pos 1.8m 0m 0m  rot 25 -40 10")
                                      .Text();

TEST_F(SceneDrawTest, APackagedSceneDrawsItsBodiesLitInsideTheLetterBox)
{
    RwTexDictionary* pDictionary = InstallDemoCrate(m_Drive);
    ASSERT_NE(nullptr, pDictionary);
    m_Drive.WriteFile("Data/Scene.xmp", SCENE_PACKAGE);
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Scene.xmp", ELoadMode::LOAD_AUTO);
    auto* pRoot = static_cast<TSceneRoot*>(TInstance::FindInstance(0x101));
    auto* pCamera = static_cast<TSceneCamera*>(TInstance::FindInstance(0x103));
    ASSERT_NE(nullptr, pRoot);
    ASSERT_NE(nullptr, pCamera);
    ASSERT_EQ(2, RpWorldGetNumClumps(pRoot->GetWorld()));
    pRoot->SetTexDictionary(pDictionary);

    DrawPlainPass(pCamera, pRoot);

    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Engine/Scene/golden/packaged_scene.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

} // namespace
