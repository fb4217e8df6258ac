// Bodies on the plane drawn as the level draws them: a crate near the plane and one far from it,
// small in the distance, look alike.
#include "Game/Main/SceneElements/SceneBodyOnPlane.h"

#include "Game/Engine/Scene/DemoCrateScene.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Shader/Xbox/ShaderXboxGlow.h"
#include "Platform/Display/Display.h"
#include "Support/DataDrive.h"
#include "Support/GoldenImage.h"
#include "Support/ScenePackage.h"
#include "TAV/Core/Cast.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The camera looks along +z from 90 units before the crates; the near crate stands left, the far
// one right, both turned the same way.
const std::string ON_PLANE_SCENE_PACKAGE =
    TestSupport::ScenePackage("pos 0m 0m -90m", 30)
        .DirectionalLight(0x104, "rot 35 20 0")
        .Crate("TSceneBodyOnPlane", 0x106, "pos -1.5m 0m 0m  rot 25 -40 10",
               "\t\t<RelativeDistanceToPlane>0.5</RelativeDistanceToPlane>\n")
        .Crate("TSceneBodyOnPlane", 0x107, "pos 1.5m 0m 0m  rot 25 -40 10")
        .Text();

class SceneBodyOnPlaneDrawTest : public OpenGraphicsWithFactories {
protected:
    TestSupport::DataDrive m_Drive;
};

TEST_F(SceneBodyOnPlaneDrawTest, ANearBodyLooksTheSameAsAFarOne)
{
    RwTexDictionary* pDictionary = InstallDemoCrate(m_Drive);
    ASSERT_NE(nullptr, pDictionary);
    m_Drive.WriteFile("Data/Scene.xmp", ON_PLANE_SCENE_PACKAGE);
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Scene.xmp", ELoadMode::LOAD_AUTO);
    auto* pRoot = Cast<TSceneRoot>(TInstance::FindInstance(0x101));
    auto* pCamera = Cast<TSceneCamera>(TInstance::FindInstance(0x103));
    auto* pNear = Cast<TSceneBodyOnPlane>(TInstance::FindInstance(0x106));
    ASSERT_NE(nullptr, pRoot);
    ASSERT_NE(nullptr, pCamera);
    ASSERT_NE(nullptr, pNear);
    ASSERT_TRUE(pNear->IsNearPlane());
    pRoot->SetTexDictionary(pDictionary);

    DrawPlainPass(pCamera, pRoot);

    EXPECT_FALSE(ShaderIsGlowEnabled());
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Main/SceneElements/golden/near_and_far_bodies.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

} // namespace
