// The hierarchy data on a frame in a stream: version, the frame's node identifier and the node
// count; at the hierarchy's root frame (count above 0) also the hierarchy flags, the keyframe
// size and one record per node (identifier, index, flags).
#include "Kits/RenderWare/RpHAnim.h"

#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwStream.h"

namespace {

struct NodeRecord {
    int32_t nID;
    int32_t nIndex;
    int32_t nFlags;
};

// The nodes' records read in order; an index outside the nodes fails.
bool ReadNodes(RwStream* pStream, std::vector<NodeRecord>& nodes)
{
    for (size_t i = 0; i < nodes.size(); ++i) {
        NodeRecord& node = nodes[i];
        if (RwStreamReadInt32(pStream, &node.nID, sizeof(node)) == nullptr) {
            _rwStreamReportBadData(pStream, "RpHAnimHierarchyStreamRead", "node %zu of %zu is cut", i, nodes.size());
            return false;
        }
        if (node.nIndex < 0 || static_cast<size_t>(node.nIndex) >= nodes.size()) {
            _rwStreamReportBadData(pStream, "RpHAnimHierarchyStreamRead", "node %zu has index %d of %zu nodes", i,
                                   node.nIndex, nodes.size());
            return false;
        }
    }
    return true;
}

RwStream* ReadFrameData(RwStream* pStream, int32_t, void* pObject, int32_t, int32_t)
{
    auto* pFrame = static_cast<RwFrame*>(pObject);
    int32_t header[3]; // version, identifier, node count
    if (RwStreamReadInt32(pStream, header, sizeof(header)) == nullptr) {
        _rwStreamReportBadData(pStream, "RpHAnimHierarchyStreamRead", "cut hierarchy data");
        return nullptr;
    }
    if (header[0] != rpHANIMSTREAMCURRENTVERSION) {
        _rwStreamReportBadData(pStream, "RpHAnimHierarchyStreamRead", "hierarchy version 0x%x, not 0x%x",
                               static_cast<uint32_t>(header[0]), rpHANIMSTREAMCURRENTVERSION);
        return nullptr;
    }
    RpHAnimFrameSetID(pFrame, header[1]);
    const int32_t nNumNodes = header[2];
    if (nNumNodes <= 0)
        return pStream;
    int32_t settings[2]; // flags, keyframe size
    if (RwStreamReadInt32(pStream, settings, sizeof(settings)) == nullptr) {
        _rwStreamReportBadData(pStream, "RpHAnimHierarchyStreamRead", "cut hierarchy data");
        return nullptr;
    }
    if (!_rwStreamCountFits(pStream, nNumNodes, sizeof(NodeRecord), "hierarchy node count"))
        return nullptr;
    if (settings[1] <= 0 || settings[1] > 0x10000) {
        _rwStreamReportBadData(pStream, "RpHAnimHierarchyStreamRead", "keyframes of %d bytes", settings[1]);
        return nullptr;
    }
    std::vector<NodeRecord> nodes(static_cast<size_t>(nNumNodes));
    if (!ReadNodes(pStream, nodes))
        return nullptr;
    std::vector<int32_t> flags, ids;
    for (const NodeRecord& node : nodes) {
        flags.push_back(node.nFlags);
        ids.push_back(node.nID);
    }
    // The file's size is that of its keyframes; the interpolator holds interpolated ones.
    RpHAnimHierarchy* pHierarchy = RpHAnimHierarchyCreate(nNumNodes, flags.data(), ids.data(), settings[0],
                                                          static_cast<int32_t>(sizeof(RpHAnimInterpFrame)));
    if (pHierarchy == nullptr)
        return nullptr;
    for (size_t i = 0; i < nodes.size(); ++i)
        pHierarchy->nodeInfo[i].nodeIndex = nodes[i].nIndex;
    // A frame carries one hierarchy: a second record replaces the first.
    if (RpHAnimHierarchy* pOld = RpHAnimFrameGetHierarchy(pFrame))
        RpHAnimHierarchyDestroy(pOld);
    RpHAnimFrameSetHierarchy(pFrame, pHierarchy);
    return pStream;
}

} // namespace

bool _rpHAnimFrameStreamRegister()
{
    return RwFrameRegisterPluginStream(rwID_HANIMPLUGIN, ReadFrameData, nullptr, nullptr) >= 0;
}
