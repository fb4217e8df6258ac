// The snapshot restore: the input restored as a snapshot over a world of global instances.
#include "FuzzWorld.h"

#include "TAV/Core/SnapshotReader.h"

#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::InitializeWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    Fuzz::TWorld world;
    // The reader takes a writable buffer.
    std::vector<uint8_t> aBuffer(pData, pData + nSize);
    TSnapshotReader reader(aBuffer);
    reader.Restore(nullptr);
    return 0;
}
