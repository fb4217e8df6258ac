// Fuzz target of the graphics kit's stream readers: every clump chunk of the input is read,
// cloned and destroyed, and every string read, on a memory stream. No input may crash or leak.
#include "Kits/RenderWare/RpClumpStream.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwStream.h"

#include <cstddef>
#include <cstdint>

namespace {

void Quiet(RwDebugType, const char*) {}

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > UINT32_MAX)
        return 0;
    RwDebugHandler pPrevious = RwDebugSetHandler(Quiet);
    RwMemory memory{const_cast<uint8_t*>(pData), static_cast<uint32_t>(nSize)};
    ReadClumps(memory);
    ReadStrings(memory);
    RwDebugSetHandler(pPrevious);
    return 0;
}
