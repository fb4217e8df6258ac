/*
 * Puts the demo crate's model and texture at the disposal of the scene drawing tests and draws a
 * scene's world once with fixed render settings. InstallDemoCrate has to run before a model that
 * looks its texture up in the current dictionary is loaded. DrawPlainPass then needs a camera and
 * a root that are already set up.
 */
#include "DemoCrateScene.h"

#include "Game/Graphics/Graphics.h"
#include "Game/Shader/ShaderRenderState.h"
#include "Kits/RenderWare/RpWorld.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "Kits/RenderWare/RwImage.h"
#include "Kits/RenderWare/RwTexture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The crate's texture as its model asks for it: trilinear, wrapped in u and v.
constexpr uint32_t CRATE_FILTER_ADDRESSING = 0x1106;

// A file that cannot be opened gives an empty string rather than an error.
std::string ReadDemoFile(const char* pPath)
{
    std::ifstream file(std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data" / pPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace

RwTexDictionary* InstallDemoCrate(TestSupport::TempDrive& drive)
{
    drive.WriteFile("Data/Game/Models/Crate.dff", ReadDemoFile("Game/Models/Crate.dff"));
    // The image has to be on the test drive before the kit reads it back through its D: path.
    drive.WriteFile("Data/Game/Enemies/Textures/Crate.bmp", ReadDemoFile("Game/Enemies/Textures/Crate.bmp"));
    RwImage* pImage = RtBMPImageRead("D:\\Data\\Game\\Enemies\\Textures\\Crate.bmp");
    RwTexture* pTexture = pImage != nullptr ? RwTextureCreate(pImage) : nullptr;
    RwTexDictionary* pDictionary = pTexture != nullptr ? RwTexDictionaryCreate() : nullptr;
    // A failure at any step ends here; the texture is destroyed only if it was made and the
    // dictionary was not.
    if (pDictionary == nullptr) {
        if (pTexture != nullptr)
            RwTextureDestroy(pTexture);
        return nullptr;
    }
    RwTextureSetName(pTexture, "Crate");
    pTexture->filterAddressing = CRATE_FILTER_ADDRESSING;
    RwTexDictionaryAddTexture(pDictionary, pTexture);
    RwTextureDestroy(pTexture); // the dictionary holds it
    RwTexDictionarySetCurrent(pDictionary);
    return pDictionary;
}

void DrawPlainPass(TSceneCamera* pCamera, TSceneRoot* pRoot)
{
    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    const RwRGBA background{20, 30, 60, 255};
    RwCameraClear(pCamera->GetRwCamera(), &background, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    // On failure this leaves only this function, so the caller runs on; the rendering mode has not
    // been changed yet.
    ASSERT_TRUE(pCamera->BeginUpdate());
    // The plain pass, in which the shader plug-in's atomics are lit as the kit lights them.
    const RpShaderRenderingMode eMode = RpShaderGetRenderingMode();
    RpShaderSetRenderingMode(eShaderRenderingMode_Disabled);
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, reinterpret_cast<void*>(1));
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, reinterpret_cast<void*>(1));
    RwRenderStateSet(rwRENDERSTATECULLMODE, reinterpret_cast<void*>(rwCULLMODECULLBACK));
    RpWorldRender(pRoot->GetWorld());
    // The mode found before the pass is put back, so later draws are not affected.
    RpShaderSetRenderingMode(eMode);
    pCamera->EndUpdate();
}
