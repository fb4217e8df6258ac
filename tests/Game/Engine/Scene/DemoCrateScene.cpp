#include "DemoCrateScene.h"

#include "Game/Graphics/Graphics.h"
#include "Game/Shader/ShaderRenderState.h"
#include "Kits/RenderWare/RpWorld.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "Kits/RenderWare/RwStream.h"
#include "Kits/RenderWare/RwTexDictionaryStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadDemoModelFile(const char* pName)
{
    std::ifstream file(std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data/Game/Models" / pName, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace

RwTexDictionary* InstallDemoCrate(TestSupport::TempDrive& drive)
{
    drive.WriteFile("Data/Game/Models/Crate.dff", ReadDemoModelFile("Crate.dff"));
    std::string dictionary = ReadDemoModelFile("Crate.txd");
    RwMemory memory{reinterpret_cast<uint8_t*>(dictionary.data()), static_cast<uint32_t>(dictionary.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    RwTexDictionary* pDictionary = nullptr;
    if (RwStreamFindChunk(pStream, rwID_TEXDICTIONARY, nullptr, nullptr))
        pDictionary = RwTexDictionaryStreamRead(pStream);
    RwStreamClose(pStream, nullptr);
    if (pDictionary != nullptr)
        RwTexDictionarySetCurrent(pDictionary);
    return pDictionary;
}

void DrawPlainPass(TSceneCamera* pCamera, TSceneRoot* pRoot)
{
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
}
