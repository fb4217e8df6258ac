// The geometry's own plug-ins: the mesh lists that group its triangles by material, the
// console's native vertex data (which this platform refuses) and the console vertex format.
#include "Kits/RenderWare/RpGeometry.h"

#include "Kits/RenderWare/RwStream.h"

namespace {

constexpr uint32_t COMPONENT_PACKED = 4;
constexpr uint32_t PLUGIN_COMPONENT_FLOAT = 5;

// Head of the mesh lists. nNumMeshes records follow it, and for geometry that is not native each
// record has its index list right behind it.
struct MeshHeader {
    uint32_t nFlags;
    int32_t nNumMeshes;
    int32_t nTotalIndices;
};

struct MeshRecord {
    int32_t nNumIndices;
    int32_t nMaterialIndex;
};

// Reads one MeshRecord and, unless the geometry is native, the indices behind it. The material
// list and the vertex count must already be in pGeometry, since both bound what a mesh may name.
bool ReadMesh(RwStream* pStream, RpGeometry* pGeometry, RpMesh& mesh)
{
    MeshRecord record;
    if (RwStreamReadInt32(pStream, &record.nNumIndices, sizeof(record)) == nullptr)
        return false;
    const int32_t nMaterials = RpGeometryGetNumMaterials(pGeometry);
    if (record.nMaterialIndex < 0 || record.nMaterialIndex >= nMaterials) {
        _rwStreamReportBadData(pStream, "_rpMeshStreamRead", "a mesh of material %d in a list of %d",
                               record.nMaterialIndex, nMaterials);
        return false;
    }
    mesh.materialIndex = record.nMaterialIndex;
    if (record.nNumIndices < 0) {
        _rwStreamReportBadData(pStream, "_rpMeshStreamRead", "a mesh of %d indices", record.nNumIndices);
        return false;
    }
    mesh.numIndices = static_cast<uint32_t>(record.nNumIndices);
    // Native geometry has no index list here: numIndices keeps the count while indices stays
    // empty, so the two differ.
    if (pGeometry->flags & rpGEOMETRYNATIVE)
        return true;
    // The count is tested against the stream before the vector is sized, so a corrupt count cannot
    // ask for a huge allocation.
    if (!_rwStreamCountFits(pStream, record.nNumIndices, sizeof(int32_t), "mesh index count"))
        return false;
    std::vector<int32_t> indices(mesh.numIndices);
    if (!indices.empty() && RwStreamReadInt32(pStream, indices.data(), mesh.numIndices * 4) == nullptr)
        return false;
    mesh.indices.reserve(indices.size());
    // The stream holds 32-bit indices, the mesh 16-bit ones. With 100 vertices, index 99 passes
    // and 100 fails the read.
    for (int32_t nIndex : indices) {
        if (nIndex < 0 || nIndex >= pGeometry->numVertices) {
            _rwStreamReportBadData(pStream, "_rpMeshStreamRead", "a mesh index %d of %d vertices", nIndex,
                                   pGeometry->numVertices);
            return false;
        }
        mesh.indices.push_back(static_cast<uint16_t>(nIndex));
    }
    return true;
}

// Replaces the geometry's mesh lists. A failure midway leaves them partly filled, so the geometry
// has to be dropped then, as RpGeometryStreamRead does through its holder.
RwStream* ReadMeshes(RwStream* pStream, int32_t, void* pObject, int32_t, int32_t)
{
    RpGeometry* pGeometry = static_cast<RpGeometry*>(pObject);
    MeshHeader header;
    if (RwStreamRead(pStream, &header, sizeof(header)) != sizeof(header)) {
        _rwStreamReportBadData(pStream, "_rpMeshStreamRead", "cut mesh lists");
        return nullptr;
    }
    // The low byte is the mesh type; the higher bits are stored without a test.
    if ((header.nFlags & 0xFF) > rpMESHHEADERPOINTLIST) {
        _rwStreamReportBadData(pStream, "_rpMeshStreamRead", "type <= rpMESHHEADERPOINTLIST: type 0x%x",
                               header.nFlags & 0xFF);
        return nullptr;
    }
    if (!_rwStreamCountFits(pStream, header.nNumMeshes, sizeof(MeshRecord), "mesh count"))
        return nullptr;
    RpMeshHeader& meshes = pGeometry->mesh;
    meshes.flags = header.nFlags;
    meshes.totalIndicesInMesh = static_cast<uint32_t>(header.nTotalIndices);
    meshes.meshes.assign(static_cast<size_t>(header.nNumMeshes), RpMesh{});
    for (RpMesh& mesh : meshes.meshes)
        if (!ReadMesh(pStream, pGeometry, mesh))
            return nullptr;
    return pStream;
}

RwStream* RefuseNativeData(RwStream* pStream, int32_t, void*, int32_t, int32_t)
{
    _rwStreamReportBadData(pStream, "_rpNativeDataStreamRead",
                           "console-native geometry cannot be drawn on this platform; export the model unprepared");
    return nullptr;
}

RwStream* ReadVertexFormat(RwStream* pStream, int32_t nLength, void* pObject, int32_t, int32_t)
{
    int32_t nWord;
    // The length is compared first, so a chunk that is not exactly four bytes long is refused
    // before a byte of it is read.
    if (nLength != sizeof(nWord) || RwStreamReadInt32(pStream, &nWord, sizeof(nWord)) == nullptr) {
        _rwStreamReportBadData(pStream, "_rpVertexFormatStreamRead", "a vertex format of %d bytes", nLength);
        return nullptr;
    }
    // Kept as raw bits; RpGeometryVertexFormatStride takes them apart.
    static_cast<RpGeometry*>(pObject)->vertexFormat = static_cast<uint32_t>(nWord);
    return pStream;
}

// A packed attribute takes 4 bytes however many components it has. Otherwise the size is per
// component: three floats give 12 bytes, two of type 1 give 2, and type 0 adds nothing.
uint32_t ComponentBytes(uint32_t nType, uint32_t nComponents)
{
    if (nType == COMPONENT_PACKED)
        return 4;
    const uint32_t nSize = nType == PLUGIN_COMPONENT_FLOAT ? 4 : nType == 1 ? 1 : nType == 0 ? 0 : 2;
    return nSize * nComponents;
}

} // namespace

// Adds up the bytes of one vertex from the format's bit fields. For 0x1000555 the two low nibbles
// give 12 + 12, bit 24 adds 4 and the nibble at bit 8 adds 2 * 4; the nibble at bit 12 is 0, so
// the sum is 36.
uint32_t RpGeometryVertexFormatStride(uint32_t nVertexFormat)
{
    uint32_t nStride = ComponentBytes(nVertexFormat & 0xF, 3) + ComponentBytes((nVertexFormat >> 4) & 0xF, 3);
    if (nVertexFormat & 0x1000000)
        nStride += 4;
    // Up to four two-component attributes sit in the nibbles from bit 8 to bit 23. The first empty
    // nibble ends the list, so a type after a gap is not counted.
    for (uint32_t nShift = 8; nShift < 24; nShift += 4) {
        const uint32_t nType = (nVertexFormat >> nShift) & 0xF;
        if (nType == 0)
            break;
        nStride += ComponentBytes(nType, 2);
    }
    // The 8 bytes are added once, whether one or all three of these bits are set.
    if (nVertexFormat & 0xE000000)
        nStride += 8;
    return nStride;
}

bool _rpGeometryRegisterKitPlugins()
{
    const struct {
        uint32_t nID;
        RwPluginDataChunkReadCallBack pRead;
    } plugins[] = {
        {rwID_BINMESHPLUGIN, ReadMeshes},
        {rwID_NATIVEDATAPLUGIN, RefuseNativeData},
        {rwID_VERTEXFORMATPLUGIN, ReadVertexFormat},
    };
    // Each plug-in asks for 0 bytes in the geometry, because the readers write to its ordinary
    // members. The plug-in is registered before its stream reader, which attaches to the same
    // identifier.
    for (const auto& plugin : plugins)
        if (RpGeometryRegisterPlugin(0, plugin.nID, nullptr, nullptr, nullptr) < 0 ||
            RpGeometryRegisterPluginStream(plugin.nID, plugin.pRead, nullptr, nullptr) < 0)
            return false;
    return true;
}
