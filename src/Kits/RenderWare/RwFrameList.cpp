/*
 * Turns a frame list chunk into live frames linked into one hierarchy. The public reader clears
 * the list, opens a scope on the chunk and hands over to the helper, which first reads the
 * records, creating and linking frames as it goes, and then reads the plugin data of each frame.
 * If a step fails, the public reader destroys the frames listed so far and leaves the list empty.
 */
#include "Kits/RenderWare/RwFrameList.h"

#include "Kits/RenderWare/RwMatrixOptimize.h"
#include "Kits/RenderWare/RwPluginStream.h"
#include "Kits/RenderWare/RwStream.h"

namespace {

// A frame's record as the stream holds it.
struct StreamFrame {
    RwV3d right;
    RwV3d up;
    RwV3d at;
    RwV3d pos;
    int32_t nParentIndex;
    uint32_t nData;
};
static_assert(sizeof(StreamFrame) == rwSTREAMFRAMESIZE);

bool ReadFrames(RwStream* pStream, rwFrameList& list)
{
    uint32_t nLength;
    int32_t nCount;
    if (!RwStreamFindChunk(pStream, rwID_STRUCT, &nLength, nullptr) || nLength < sizeof(nCount) ||
        RwStreamReadInt32(pStream, &nCount, sizeof(nCount)) == nullptr) {
        _rwStreamReportBadData(pStream, "_rwFrameListStreamRead", "no frame list struct");
        return false;
    }
    // Two frames need exactly 4 + 56 * 2 = 116 bytes. The product is taken in 64 bits so that a
    // large count cannot wrap round to a matching length, and the sign is tested before the cast,
    // which would turn -1 into 4294967295.
    if (nCount < 0 ||
        uint64_t{nLength} != sizeof(nCount) + uint64_t{rwSTREAMFRAMESIZE} * static_cast<uint32_t>(nCount)) {
        _rwStreamReportBadData(pStream, "_rwFrameListStreamRead",
                               "%d frames in a struct of %u bytes: "
                               "size == (sizeof(fl) + fl.numFrames * sizeof(rwStreamFrame)) fails",
                               nCount, nLength);
        return false;
    }
    list.frames.reserve(static_cast<size_t>(nCount));
    for (int32_t i = 0; i < nCount; ++i) {
        StreamFrame record;
        if (RwStreamRead(pStream, &record, sizeof(record)) != sizeof(record))
            return false;
        const bool bRoot = record.nParentIndex == -1;
        // A parent must already be in the list when it is looked up below: frame 2 may name 0 or
        // 1. Frame 0 passes only as the root, since no index lies below 0.
        if ((bRoot && i != 0) || (!bRoot && (record.nParentIndex < 0 || record.nParentIndex >= i))) {
            _rwStreamReportBadData(pStream, "_rwFrameListStreamRead",
                                   "frame %d names parent %d (parents come first, and only frame 0 is a root)", i,
                                   record.nParentIndex);
            return false;
        }
        RwFrame* pFrame = RwFrameCreate();
        if (pFrame == nullptr)
            return false;
        // Listed before any further step, so that the caller's clean-up reaches this frame too.
        list.frames.push_back(pFrame);
        RwMatrix* pMatrix = RwFrameGetMatrix(pFrame);
        pMatrix->right = record.right;
        pMatrix->up = record.up;
        pMatrix->at = record.at;
        pMatrix->pos = record.pos;
        // The rows were written directly, so the flags are worked out from them and not taken from
        // the record.
        RwMatrixOptimize(pMatrix, nullptr);
        if (!bRoot)
            RwFrameAddChild(list.frames[static_cast<size_t>(record.nParentIndex)], pFrame);
    }
    // The plugin chunks follow the whole struct, so they are read only once all records are in.
    for (RwFrame* pFrame : list.frames)
        if (!_rwPluginRegistryReadDataChunks(_rwFrameGetPluginRegistry(), pStream, pFrame))
            return false;
    return true;
}

} // namespace

bool _rwFrameListStreamRead(RwStream* pStream, rwFrameList* pFrameList)
{
    pFrameList->frames.clear();
    RwStreamChunkScope chunk(pStream);
    const bool bRead = ReadFrames(pStream, *pFrameList) && chunk.Leave();
    if (!bRead) {
        for (RwFrame* pFrame : pFrameList->frames)
            RwFrameDestroy(pFrame);
        pFrameList->frames.clear();
    }
    return bRead;
}
