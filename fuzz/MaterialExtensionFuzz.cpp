// Fuzz target of the shader plug-in's material data in model files: with the plug-in attached,
// every clump and top-level material chunk of the input is read and destroyed, so that every
// material's extension goes through the plug-in's reader and the atomics' right-to-render
// records through its rights callback. Textures of any name load, except names that begin with
// "missing", whose images are not there. No input may crash or leak.
#include "Game/Shader/Shader.h"
#include "Kits/RenderWare/RpClumpStream.h"
#include "Kits/RenderWare/RpMaterial.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwEngine.h"
#include "Kits/RenderWare/RwStream.h"
#include "Platform/System/DebugOutput.h"
#include "Platform/System/Trap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void Quiet(RwDebugType, const char*) {}

RwTexture* LoadAnyButMissing(const char* pName, const char*)
{
    if (std::strncmp(pName, "missing", 7) == 0)
        return nullptr;
    return RwTextureSetName(RwTextureCreate(nullptr), pName);
}

void ReadChunks(RwMemory& memory)
{
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    uint32_t nType;
    uint32_t nLength;
    while (pStream != nullptr && _rwStreamReadChunkHeader(pStream, &nType, &nLength, nullptr, nullptr)) {
        if (nType == rwID_CLUMP) {
            RpClump* pClump = RpClumpStreamRead(pStream);
            if (pClump == nullptr)
                break;
            RpClumpDestroy(pClump);
        } else if (nType == rwID_MATERIAL) {
            RpMaterial* pMaterial = RpMaterialStreamRead(pStream);
            if (pMaterial == nullptr)
                break;
            RpMaterialDestroy(pMaterial);
        } else if (RwStreamSkip(pStream, nLength) == nullptr) {
            break;
        }
    }
    if (pStream != nullptr)
        RwStreamClose(pStream, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Platform::SetDebugOutputHook([](const char*) {});
    Platform::SetTrapHook([](const char*, const char*) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > UINT32_MAX)
        return 0;
    RwDebugHandler pPreviousHandler = RwDebugSetHandler(Quiet);
    RwTextureCallBackRead pPreviousLoader = RwTextureGetReadCallBack();
    RwTextureSetReadCallBack(LoadAnyButMissing);
    if (RwEngineInit(nullptr, 0, 0)) {
        if (RpShaderPluginAttach()) {
            RwMemory memory{const_cast<uint8_t*>(pData), static_cast<uint32_t>(nSize)};
            ReadChunks(memory);
        }
        RwEngineTerm();
    }
    RwTextureSetReadCallBack(pPreviousLoader);
    RwDebugSetHandler(pPreviousHandler);
    return 0;
}
