// A scene read from a package and drawn as the game draws it: a root, a view with a camera, a
// light and two bodies on the demo crate, lit and textured inside the camera's letter-boxed
// window.
#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Shader/ShaderRenderState.h"
#include "Kits/RenderWare/RpWorld.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "Kits/RenderWare/RwStream.h"
#include "Kits/RenderWare/RwTexDictionaryStream.h"
#include "Platform/Display/Display.h"
#include "Support/DataDrive.h"
#include "Support/GoldenImage.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadHostFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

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
    const std::filesystem::path demoModels = std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data/Game/Models";
    m_Drive.WriteFile("Data/Game/Models/Crate.dff", ReadHostFile(demoModels / "Crate.dff"));
    m_Drive.WriteFile("Data/Scene.xmp", SCENE_PACKAGE);
    // The crate's texture comes from its dictionary, made current as a level makes its own.
    std::string dictionary = ReadHostFile(demoModels / "Crate.txd");
    RwMemory memory{reinterpret_cast<uint8_t*>(dictionary.data()), static_cast<uint32_t>(dictionary.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_TEXDICTIONARY, nullptr, nullptr));
    RwTexDictionary* pDictionary = RwTexDictionaryStreamRead(pStream);
    RwStreamClose(pStream, nullptr);
    ASSERT_NE(nullptr, pDictionary);
    RwTexDictionarySetCurrent(pDictionary);
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Scene.xmp", ELoadMode::LOAD_AUTO);
    auto* pRoot = static_cast<TSceneRoot*>(TInstance::FindInstance(0x101));
    auto* pCamera = static_cast<TSceneCamera*>(TInstance::FindInstance(0x103));
    ASSERT_NE(nullptr, pRoot);
    ASSERT_NE(nullptr, pCamera);
    ASSERT_EQ(2, RpWorldGetNumClumps(pRoot->GetWorld()));
    pRoot->SetTexDictionary(pDictionary);

    // Black bars outside the camera's window, a dark blue inside it.
    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    const RwRGBA background{20, 30, 60, 255};
    RwCameraClear(pCamera->GetRwCamera(), &background, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    ASSERT_TRUE(pCamera->BeginUpdate());
    // The plain pass, in which the shader plug-in's atomics are lit as the kit lights them.
    const RpShaderRenderingMode eMode = RpShaderGetRenderingMode();
    RpShaderSetRenderingMode(eShaderRenderingMode_Disabled);
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, reinterpret_cast<void*>(1));
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, reinterpret_cast<void*>(1));
    RwRenderStateSet(rwRENDERSTATECULLMODE, reinterpret_cast<void*>(rwCULLMODECULLBACK));
    RpWorldRender(pRoot->GetWorld());
    RpShaderSetRenderingMode(eMode);
    pCamera->EndUpdate();

    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Engine/Scene/golden/packaged_scene.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

} // namespace
