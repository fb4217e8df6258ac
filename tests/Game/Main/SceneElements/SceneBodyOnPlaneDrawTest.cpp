// Bodies on the plane drawn as the level draws them: a crate near the plane and one far from it,
// small in the distance, look alike.
#include "Game/Main/SceneElements/SceneBodyOnPlane.h"

#include "Game/Engine/Scene/DemoCrateScene.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Shader/Xbox/ShaderXboxGlow.h"
#include "Platform/Display/Display.h"
#include "Support/DataDrive.h"
#include "Support/GoldenImage.h"
#include "TAV/Core/Cast.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

namespace {

// The camera looks along +z from 90 units before the crates; the near crate stands left, the far
// one right, both turned the same way.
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
		<LocalTransform>pos 0m 0m -90m</LocalTransform>
		<FOV>30</FOV>
	</TSceneCamera>
	<TSceneLight ID="$00000104">
		<Parent>REF:$00000101</Parent>
		<Root>REF:$00000101</Root>
		<LightType>LIGHTTYPE_Directional</LightType>
		<LocalTransform>rot 35 20 0</LocalTransform>
	</TSceneLight>
	<TSceneBodyOnPlane ID="$00000106">
		<Parent>REF:$00000101</Parent>
		<Root>REF:$00000101</Root>
		<ClumpAsset>REF:$00000100</ClumpAsset>
		<LocalTransform>pos -1.5m 0m 0m  rot 25 -40 10</LocalTransform>
		<RelativeDistanceToPlane>0.5</RelativeDistanceToPlane>
	</TSceneBodyOnPlane>
	<TSceneBodyOnPlane ID="$00000107">
		<Parent>REF:$00000101</Parent>
		<Root>REF:$00000101</Root>
		<ClumpAsset>REF:$00000100</ClumpAsset>
		<LocalTransform>pos 1.5m 0m 0m  rot 25 -40 10</LocalTransform>
	</TSceneBodyOnPlane>
</tavPackage>
)";

class SceneBodyOnPlaneDrawTest : public OpenGraphicsWithFactories {
protected:
    TestSupport::DataDrive m_Drive;
};

TEST_F(SceneBodyOnPlaneDrawTest, ANearBodyLooksTheSameAsAFarOne)
{
    RwTexDictionary* pDictionary = InstallDemoCrate(m_Drive);
    ASSERT_NE(nullptr, pDictionary);
    m_Drive.WriteFile("Data/Scene.xmp", SCENE_PACKAGE);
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
