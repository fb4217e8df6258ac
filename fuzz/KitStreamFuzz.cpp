// Fuzz target of the graphics kit's stream readers: every clump chunk of the input is read,
// cloned and destroyed, every top-level texture dictionary and geometry read, and every string
// read, on a memory stream. No input may crash or leak.
// Under libFuzzer, plug-ins of atomics and frames read their data from the extensions too.
#include "Kits/RenderWare/RpClumpStream.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwEngine.h"
#include "Kits/RenderWare/RwStream.h"
#include "Kits/RenderWare/RwTexDictionaryStream.h"

#include <cstddef>
#include <cstdint>

namespace {

void Quiet(RwDebugType, const char*) {}

constexpr uint32_t SHADER_PLUGIN_ID = 0xACDE00;
constexpr uint32_t USER_DATA_PLUGIN_ID = 0x11F;

// Reads up to a word of its data chunk, whatever its length says.
RwStream* ReadWord(RwStream* pStream, int32_t nLength, void* pObject, int32_t nOffset, int32_t)
{
    const uint32_t nRead = nLength < 4 ? static_cast<uint32_t>(nLength) : 4;
    return RwStreamRead(pStream, static_cast<char*>(pObject) + nOffset, nRead) == nRead ? pStream : nullptr;
}

bool TakeRights(void*, int32_t, int32_t, uint32_t nExtraData) { return nExtraData != 0xDEAD; }

void ReadClumps(RwMemory& memory)
{
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    while (pStream != nullptr && RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr)) {
        RpClump* pClump = RpClumpStreamRead(pStream);
        if (pClump == nullptr)
            break;
        if (RpClump* pClone = RpClumpClone(pClump))
            RpClumpDestroy(pClone);
        RpClumpDestroy(pClump);
    }
    if (pStream != nullptr)
        RwStreamClose(pStream, nullptr);
}

// Every top-level texture dictionary and geometry of the input, read and destroyed; a dictionary
// becomes current meanwhile, so that the geometries' textures are looked up in it.
void ReadDictionariesAndGeometries(RwMemory& memory)
{
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    RwTexDictionary* pDict = nullptr;
    uint32_t nType;
    uint32_t nLength;
    while (pStream != nullptr && _rwStreamReadChunkHeader(pStream, &nType, &nLength, nullptr, nullptr)) {
        if (nType == rwID_TEXDICTIONARY && pDict == nullptr) {
            pDict = RwTexDictionaryStreamRead(pStream);
            if (pDict == nullptr)
                break;
            RwTexDictionarySetCurrent(pDict);
        } else if (nType == rwID_GEOMETRY) {
            RpGeometry* pGeometry = RpGeometryStreamRead(pStream);
            if (pGeometry == nullptr)
                break;
            RpGeometryDestroy(pGeometry);
        } else if (RwStreamSkip(pStream, nLength) == nullptr) {
            break;
        }
    }
    if (pDict != nullptr)
        RwTexDictionaryDestroy(pDict);
    if (pStream != nullptr)
        RwStreamClose(pStream, nullptr);
}

void ReadStrings(RwMemory& memory)
{
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    char sName[128];
    while (pStream != nullptr && _rwStringStreamFindAndRead(sName, sizeof(sName), pStream) != nullptr) {
    }
    if (pStream != nullptr)
        RwStreamClose(pStream, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RwEngineInit(nullptr, 0, 0);
    RpAtomicRegisterPlugin(4, SHADER_PLUGIN_ID, nullptr, nullptr, nullptr);
    RpAtomicRegisterPluginStream(SHADER_PLUGIN_ID, ReadWord, nullptr, nullptr);
    RpAtomicSetStreamRightsCallBack(SHADER_PLUGIN_ID, TakeRights);
    RwFrameRegisterPlugin(4, USER_DATA_PLUGIN_ID, nullptr, nullptr, nullptr);
    RwFrameRegisterPluginStream(USER_DATA_PLUGIN_ID, ReadWord, nullptr, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > UINT32_MAX)
        return 0;
    RwDebugHandler pPrevious = RwDebugSetHandler(Quiet);
    RwMemory memory{const_cast<uint8_t*>(pData), static_cast<uint32_t>(nSize)};
    ReadClumps(memory);
    ReadDictionariesAndGeometries(memory);
    ReadStrings(memory);
    RwDebugSetHandler(pPrevious);
    return 0;
}
