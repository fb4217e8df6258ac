// Fuzz target of the sphere-bounded vertex lists that the level's polygons are stored as: one
// list after another is read from the input until a read is refused. No input may crash or leak.
#include "Game/Engine/Scene/SphereVertexList.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwStream.h"

#include <cstddef>
#include <cstdint>

namespace {

void Quiet(RwDebugType, const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    RwDebugSetHandler(&Quiet);
    RwMemory memory{const_cast<uint8_t*>(pData), static_cast<uint32_t>(nSize)};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    if (pStream == nullptr)
        return 0;
    TSphereVertexList list;
    while (_rwStreamBytesLeft(pStream) > 0 && list.Read(pStream))
        for (int32_t i = 0; i < list.GetNumVertices(); ++i)
            list.GetSphere().Contains(list.GetVertex(i));
    RwStreamClose(pStream, nullptr);
    return 0;
}
