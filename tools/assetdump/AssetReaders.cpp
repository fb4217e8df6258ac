#include "AssetReaders.h"

#include "Kits/RenderWare/RpClumpStream.h"
#include "Kits/RenderWare/RwStream.h"

namespace {

bool ReadClump(RwStream* pStream, std::string& sSummary)
{
    RpClump* pClump = RpClumpStreamRead(pStream);
    if (pClump == nullptr)
        return false;
    sSummary = "clump: " + std::to_string(pClump->frame != nullptr ? RwFrameCount(pClump->frame) : 0) + " frames, " +
               std::to_string(RpClumpGetNumAtomics(pClump)) + " atomics, " +
               std::to_string(RpClumpGetNumLights(pClump)) + " lights, " +
               std::to_string(RpClumpGetNumCameras(pClump)) + " cameras";
    RpClumpDestroy(pClump);
    return true;
}

constexpr AssetReader READERS[] = {
    {rwID_CLUMP, ReadClump},
};

} // namespace

std::span<const AssetReader> AssetReaders() { return READERS; }
