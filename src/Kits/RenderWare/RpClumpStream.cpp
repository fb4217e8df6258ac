/*
 * Reads a clump from a stream: its counts, the frame list, the geometry list, then the atomics,
 * lights and cameras, and last the clump's plug-in data. Frames and geometries come first because
 * the later records refer to them by index. ClumpReading carries both lists through the steps, and
 * members join the clump as they are read. A step that fails answers false up to
 * RpClumpStreamRead, which destroys the clump with whatever it has gathered so far.
 */
#include "Kits/RenderWare/RpClumpStream.h"

#include "Kits/RenderWare/RpLightStream.h"
#include "Kits/RenderWare/RwCameraStream.h"
#include "Kits/RenderWare/RwFrameList.h"
#include "Kits/RenderWare/RwPluginStream.h"
#include "Kits/RenderWare/RwStream.h"

namespace {

constexpr uint32_t CLUMP_COUNTS_VERSION = 0x33000; // above it the clump counts lights and cameras

// Filled by one read of 16 bytes, so the order and size of the fields are the file's. nUnused has
// to stay, or the read would come up 4 bytes short of the record.
struct StreamAtomic {
    int32_t nFrameIndex;
    int32_t nGeometryIndex;
    uint32_t nFlags;
    int32_t nUnused;
};

// What a clump's atomics, lights and cameras refer to by index while the clump is read. The
// geometry list holds one reference to each of its geometries.
struct ClumpReading {
    RwStream* pStream;
    // Not owned here: RpClumpStreamRead either returns the clump or destroys it.
    RpClump* pClump;
    rwFrameList frameList;
    std::vector<RpGeometry*> geometries;

    // Runs on success and on failure. A geometry used by two atomics has three references during
    // the reading and two afterwards; one that no atomic took loses its only reference here.
    ~ClumpReading()
    {
        for (RpGeometry* pGeometry : geometries)
            RpGeometryDestroy(pGeometry);
    }
};

// For chunks whose length and version do not matter to the caller. ReadClump needs both and calls
// RwStreamFindChunk itself.
bool FindChunk(RwStream* pStream, uint32_t nType, const char* pWhat)
{
    if (RwStreamFindChunk(pStream, nType, nullptr, nullptr))
        return true;
    _rwStreamReportBadData(pStream, "RpClumpStreamRead", "no %s chunk", pWhat);
    return false;
}

bool ReadFrameList(ClumpReading& reading)
{
    if (!FindChunk(reading.pStream, rwID_FRAMELIST, "frame list") ||
        !_rwFrameListStreamRead(reading.pStream, &reading.frameList))
        return false;
    // The first frame is the root, and setting it hands the hierarchy to the clump, so later
    // faults free it too. An empty list is accepted and leaves the clump without a frame.
    if (!reading.frameList.frames.empty())
        RpClumpSetFrame(reading.pClump, reading.frameList.frames[0]);
    return true;
}

bool ReadGeometryList(ClumpReading& reading)
{
    RwStream* pStream = reading.pStream;
    if (!FindChunk(pStream, rwID_GEOMETRYLIST, "geometry list"))
        return false;
    RwStreamChunkScope chunk(pStream);
    int32_t nCount;
    if (!_rwStreamReadStruct(pStream, &nCount, sizeof(nCount), nullptr))
        return false;
    // An empty list is valid: ReadAtomicInto then expects a geometry inside each atomic.
    if (nCount <= 0)
        return chunk.Leave();
    // Refuses a count whose chunk headers alone could not fit, before the loop starts on it.
    if (!_rwStreamCountFits(pStream, nCount, rwCHUNKHEADERSIZE, "geometry count"))
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        if (!FindChunk(pStream, rwID_GEOMETRY, "geometry"))
            return false;
        RpGeometry* pGeometry = RpGeometryStreamRead(pStream);
        if (pGeometry == nullptr)
            return false;
        // Stored at once, so the list drops this reference even when a later geometry fails.
        reading.geometries.push_back(pGeometry);
    }
    return chunk.Leave();
}

// Index into a list of nCount, or the kit's reason.
bool IndexFits(const ClumpReading& reading, int32_t nIndex, size_t nCount, const char* pWhat)
{
    // In a list of 3 the indices 0 to 2 pass, while 3 and -1 are reported. The sign is tested
    // before the cast to an unsigned type.
    if (nIndex >= 0 && static_cast<size_t>(nIndex) < nCount)
        return true;
    _rwStreamReportBadData(reading.pStream, "RpClumpStreamRead", "%s index %d outside a list of %zu", pWhat, nIndex,
                           nCount);
    return false;
}

bool ReadAtomicInto(ClumpReading& reading, RpAtomic* pAtomic)
{
    RwStream* pStream = reading.pStream;
    StreamAtomic record;
    if (!_rwStreamReadStruct(pStream, &record, sizeof(record), nullptr))
        return false;
    const std::vector<RwFrame*>& frames = reading.frameList.frames;
    // With no frames in the list the record's frame index is ignored and the atomic stays without
    // a frame.
    if (!frames.empty()) {
        if (!IndexFits(reading, record.nFrameIndex, frames.size(), "frame"))
            return false;
        RpAtomicSetFrame(pAtomic, frames[static_cast<size_t>(record.nFrameIndex)]);
    }
    if (reading.geometries.empty()) {
        // The atomic brings its own geometry.
        if (!FindChunk(pStream, rwID_GEOMETRY, "geometry"))
            return false;
        RpGeometry* pGeometry = RpGeometryStreamRead(pStream);
        if (pGeometry == nullptr)
            return false;
        RpAtomicSetGeometry(pAtomic, pGeometry, 0);
        // The read gave one reference and RpAtomicSetGeometry added a second. Dropping the first
        // leaves the atomic as the only holder.
        RpGeometryDestroy(pGeometry);
    } else {
        if (!IndexFits(reading, record.nGeometryIndex, reading.geometries.size(), "geometry"))
            return false;
        RpAtomicSetGeometry(pAtomic, reading.geometries[static_cast<size_t>(record.nGeometryIndex)], 0);
    }
    // The file's flags replace the defaults the atomic was created with.
    RpAtomicSetFlags(pAtomic, record.nFlags);
    RwRightsRecord rights;
    // The rights callbacks run only after the atomic's plug-in chunks have been read without a
    // fault, from the record which that reading filled.
    return _rwPluginRegistryReadDataChunks(_rpAtomicGetPluginRegistry(), pStream, pAtomic, &rights) &&
           _rwPluginRegistryInvokeRights(_rpAtomicGetPluginRegistry(), rights, pAtomic);
}

bool ReadAtomic(ClumpReading& reading)
{
    if (!FindChunk(reading.pStream, rwID_ATOMIC, "atomic"))
        return false;
    RwStreamChunkScope chunk(reading.pStream);
    RpAtomic* pAtomic = RpAtomicCreate();
    if (pAtomic == nullptr)
        return false;
    // In the clump at once, so that the clump's destruction takes it along on any fault.
    RpClumpAddAtomic(reading.pClump, pAtomic);
    return ReadAtomicInto(reading, pAtomic) && chunk.Leave();
}

// The struct before a light or camera: the index of its frame.
bool ReadFrameIndex(ClumpReading& reading, RwFrame** ppFrame)
{
    int32_t nIndex;
    // Unlike an atomic, a light or camera cannot do without a frame: with an empty frame list no
    // index fits and the read fails.
    if (!_rwStreamReadStruct(reading.pStream, &nIndex, sizeof(nIndex), nullptr) ||
        !IndexFits(reading, nIndex, reading.frameList.frames.size(), "frame"))
        return false;
    *ppFrame = reading.frameList.frames[static_cast<size_t>(nIndex)];
    return true;
}

bool ReadLight(ClumpReading& reading)
{
    RwFrame* pFrame;
    // The index struct stands before the light's chunk in the stream, so the two reads cannot
    // change places.
    if (!ReadFrameIndex(reading, &pFrame) || !FindChunk(reading.pStream, rwID_LIGHT, "light"))
        return false;
    RpLight* pLight = RpLightStreamRead(reading.pStream);
    if (pLight == nullptr)
        return false;
    // Nothing between the light's creation and its joining the clump can return early, so it is
    // never left without an owner.
    RpLightSetFrame(pLight, pFrame);
    RpClumpAddLight(reading.pClump, pLight);
    return true;
}

bool ReadCamera(ClumpReading& reading)
{
    RwFrame* pFrame;
    if (!ReadFrameIndex(reading, &pFrame) || !FindChunk(reading.pStream, rwID_CAMERA, "camera"))
        return false;
    RwCamera* pCamera = RwCameraStreamRead(reading.pStream);
    if (pCamera == nullptr)
        return false;
    RwCameraSetFrame(pCamera, pFrame);
    RpClumpAddCamera(reading.pClump, pCamera);
    return true;
}

bool ReadClump(ClumpReading& reading)
{
    RwStream* pStream = reading.pStream;
    uint32_t nLength;
    uint32_t nVersion;
    // The zeros matter for older clumps, whose struct fills only the first entry: their light and
    // camera loops then run no times.
    int32_t aCounts[3] = {0, 0, 0}; // atomics, lights, cameras
    if (!RwStreamFindChunk(pStream, rwID_STRUCT, &nLength, &nVersion)) {
        _rwStreamReportBadData(pStream, "RpClumpStreamRead", "no clump struct");
        return false;
    }
    // Three 32-bit counts take 12 bytes, one takes 4. Version 0x33000 itself still has the single
    // count.
    const uint32_t nCountsSize = nVersion > CLUMP_COUNTS_VERSION ? 12 : 4;
    // The length is tested first because the subtraction is unsigned: 4 - 12 would wrap to
    // 4294967288 bytes to skip. A longer struct is accepted and its surplus skipped, so of 16
    // bytes 12 are read and 4 passed over.
    if (nLength < nCountsSize || RwStreamReadInt32(pStream, aCounts, nCountsSize) == nullptr ||
        RwStreamSkip(pStream, nLength - nCountsSize) == nullptr) {
        _rwStreamReportBadData(pStream, "RpClumpStreamRead", "a clump struct of %u bytes (%u expected)", nLength,
                               nCountsSize);
        return false;
    }
    // Each atomic is a chunk; each light and camera a struct and a chunk.
    if (!_rwStreamCountFits(pStream, aCounts[0], rwCHUNKHEADERSIZE, "atomic count") ||
        !_rwStreamCountFits(pStream, aCounts[1], 2 * rwCHUNKHEADERSIZE, "light count") ||
        !_rwStreamCountFits(pStream, aCounts[2], 2 * rwCHUNKHEADERSIZE, "camera count"))
        return false;
    if (!ReadFrameList(reading) || !ReadGeometryList(reading))
        return false;
    for (int32_t i = 0; i < aCounts[0]; ++i)
        if (!ReadAtomic(reading))
            return false;
    for (int32_t i = 0; i < aCounts[1]; ++i)
        if (!ReadLight(reading))
            return false;
    for (int32_t i = 0; i < aCounts[2]; ++i)
        if (!ReadCamera(reading))
            return false;
    // Read last, when the clump already has its frames and members.
    return _rwPluginRegistryReadDataChunks(_rpClumpGetPluginRegistry(), pStream, reading.pClump);
}

} // namespace

RpClump* RpClumpStreamRead(RwStream* pStream)
{
    // Expects the clump's chunk header to have been read already: the first thing looked for
    // inside is the clump's struct.
    RwStreamChunkScope chunk(pStream);
    RpClump* pClump = RpClumpCreate();
    if (pClump == nullptr)
        return nullptr;
    ClumpReading reading{pStream, pClump, {}, {}};
    // When the clump is destroyed here, the geometries in the reading's list are still held by it;
    // they go when the function returns.
    if (!ReadClump(reading) || !chunk.Leave()) {
        RpClumpDestroy(pClump);
        return nullptr;
    }
    return pClump;
}
