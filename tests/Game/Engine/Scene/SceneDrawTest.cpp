// A scene read from a package and drawn as the game draws it: a root, a view with a camera, a
// light and two bodies on the demo crate, lit and textured inside the camera's letter-boxed
// window.
#include "DemoCrateScene.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Kits/RenderWare/RpWorld.h"
#include "Platform/Display/Display.h"
#include "Support/DataDrive.h"
#include "Support/GoldenImage.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

namespace {

class SceneDrawTest : public OpenGraphicsWithFactories {
protected:
    TestSupport::DataDrive m_Drive;
};

// The camera looks along +z from nine units before the crates; the light shines down and away
// from it, with a dim ambient light beside it.
constexpr const char* SCENE_PACKAGE = R"(<?xml version="1.0" encoding="utf-8"?>
<tavPackage ContextMask="0x00000001">
	<SearchPaths><Path>Data\Game\Models\</Path></SearchPaths>
	<TClumpAsset ID="$00000100"><Path>Crate</Path></TClumpAsset>
	<TSceneRoot ID="$00000101"></TSceneRoot>
	<TSceneView ID="$00000102"></TSceneView>
	<TSceneCamera ID="$00000103">
		<Parent>REF:$00000101</Parent>
		<Root>REF:$00000101</Root>
		<SceneView>REF:$00000102</SceneView>
		<LocalTransform>pos 0m 0m -9m</LocalTransform>
		<FOV>60</FOV>
	</TSceneCamera>
	<TSceneLight ID="$00000104">
		<Parent>REF:$00000101</Parent>
		<Root>REF:$00000101</Root>
		<LightType>LIGHTTYPE_Directional</LightType>
		<LocalTransform>rot 35 20 0</LocalTransform>
	</TSceneLight>
	<TSceneLight ID="$00000105">
		<Parent>REF:$00000101</Parent>
		<Root>REF:$00000101</Root>
		<LightType>LIGHTTYPE_Ambient</LightType>
		<LightColor>25% 25% 30% 100%</LightColor>
	</TSceneLight>
	<TSceneBody ID="$00000106">
		<Parent>REF:$00000101</Parent>
		<Root>REF:$00000101</Root>
		<ClumpAsset>REF:$00000100</ClumpAsset>
		<LocalTransform>pos -1.8m 0m 0m  rot 0 35 0</LocalTransform>
	</TSceneBody>
	<TSceneBody ID="$00000107">
		<Parent>REF:$00000101</Parent>
		<Root>REF:$00000101</Root>
		<ClumpAsset>REF:$00000100</ClumpAsset>
		<LocalTransform>pos 1.8m 0m 0m  rot 25 -40 10</LocalTransform>
	</TSceneBody>
</tavPackage>
)";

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
