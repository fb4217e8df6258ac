// Reading a geometry chunk: its struct (vertex data, triangles, morph targets), its material
// list and its extension.
#include "Kits/RenderWare/RpGeometry.h"

#include "Kits/RenderWare/RwPluginStream.h"
#include "Kits/RenderWare/RwStream.h"

#include <cstring>
#include <memory>

namespace {

constexpr uint32_t SURFACE_VALUES_VERSION = 0x34000; // up to it the struct carries surface values
constexpr size_t TRIANGLE_SIZE = 4 * sizeof(uint16_t);

struct GeometryHeader {
    int32_t nFlags;
    int32_t nNumTriangles;
    int32_t nNumVertices;
    int32_t nNumMorphTargets;
};

struct MorphTargetHeader {
    RwSphere boundingSphere;
    int32_t nHasVertices;
    int32_t nHasNormals;
};
// The header is read as raw bytes in one go, so its layout must match the stream: 16 bytes of
// sphere and two 4-byte flags.
static_assert(sizeof(MorphTargetHeader) == 24);

// Lets GeometryHold destroy a half-read geometry on every early return; release() hands it over on
// success.
struct GeometryDestroyer {
    void operator()(RpGeometry* pGeometry) const { RpGeometryDestroy(pGeometry); }
};
using GeometryHold = std::unique_ptr<RpGeometry, GeometryDestroyer>;

// Fills a vector that already has its final size; the size decides how many bytes are read. An
// empty vector succeeds without touching the stream.
template <class T>
bool ReadArray(RwStream* pStream, std::vector<T>& items)
{
    const uint32_t nBytes = static_cast<uint32_t>(items.size() * sizeof(T));
    return nBytes == 0 || RwStreamRead(pStream, items.data(), nBytes) == nBytes;
}

// Reads, in stream order, the prelight colours, the texture-coordinate sets and the triangles into
// arrays that must have been sized beforehand. ReadStruct calls it for geometry that is not native
// and has vertices.
bool ReadVertexData(RwStream* pStream, RpGeometry* pGeometry)
{
    const int64_t nVertices = pGeometry->numVertices;
    // Summed in 64 bits so that large counts do not wrap at 32. With 100 prelit vertices, one
    // coordinate set and 50 triangles this is 400 + 800 + 400 = 1600 bytes.
    const int64_t nBytes = nVertices * (pGeometry->preLitLum.empty() ? 0 : 4) +
                           nVertices * 8 * pGeometry->numTexCoordSets + int64_t{pGeometry->numTriangles} * 8;
    if (!_rwStreamCountFits(pStream, nBytes, 1, "geometry vertex and triangle bytes"))
        return false;
    if (!ReadArray(pStream, pGeometry->preLitLum))
        return false;
    for (std::vector<RwTexCoords>& set : pGeometry->texCoords)
        if (!ReadArray(pStream, set))
            return false;
    // The triangles are taken in place: the count check made room for them.
    size_t nLeft = 0;
    // Peeked before the skip, which moves the stream past the triangles; the loop below then reads
    // through pWords.
    const uint8_t* pWords = _rwStreamPeek(pStream, &nLeft);
    if (RwStreamSkip(pStream, static_cast<uint32_t>(pGeometry->triangles.size() * TRIANGLE_SIZE)) == nullptr)
        return false;
    // The file holds vertex 1, vertex 0, material, vertex 2.
    for (size_t i = 0; i < pGeometry->triangles.size(); ++i) {
        uint16_t aWords[4];
        // Copied out because the stream's bytes need not be aligned for uint16_t. Words 7, 3, 0, 9
        // become vertices 3, 7, 9 with material 0.
        std::memcpy(aWords, pWords + i * TRIANGLE_SIZE, TRIANGLE_SIZE);
        RpTriangle& triangle = pGeometry->triangles[i];
        triangle = {{aWords[1], aWords[0], aWords[3]}, aWords[2]};
        // The material index is not tested here, as the material list comes later in the stream;
        // MaterialIndicesFit does that.
        for (uint16_t nVertex : triangle.vertIndex)
            if (nVertex >= nVertices) {
                _rwStreamReportBadData(pStream, "RpGeometryStreamRead", "triangle %zu names vertex %u of %lld", i,
                                       nVertex, static_cast<long long>(nVertices));
                return false;
            }
    }
    return true;
}

// Reads one target: its header, then the positions and normals that the header announces. An
// absent list leaves its vector empty.
bool ReadMorphTarget(RwStream* pStream, RpGeometry* pGeometry, RpMorphTarget& target)
{
    MorphTargetHeader header;
    if (RwStreamRead(pStream, &header, sizeof(header)) != sizeof(header)) {
        _rwStreamReportBadData(pStream, "RpGeometryStreamRead", "a cut morph target");
        return false;
    }
    target.boundingSphere = header.boundingSphere;
    const size_t nVertices = static_cast<size_t>(pGeometry->numVertices);
    const int64_t nLists = (header.nHasVertices != 0 ? 1 : 0) + (header.nHasNormals != 0 ? 1 : 0);
    // Checked before the resizes, so memory is taken for data that is present. 100 vertices with
    // both lists need 200 * 12 = 2400 bytes.
    if (!_rwStreamCountFits(pStream, nLists * pGeometry->numVertices, sizeof(RwV3d), "morph target vertices"))
        return false;
    target.verts.resize(header.nHasVertices != 0 ? nVertices : 0);
    target.normals.resize(header.nHasNormals != 0 ? nVertices : 0);
    return ReadArray(pStream, target.verts) && ReadArray(pStream, target.normals);
}

// Needs both the triangles and the material list, so it runs after _rpMaterialListStreamRead. With
// an empty list, a single triangle is enough to fail.
bool MaterialIndicesFit(RwStream* pStream, const RpGeometry* pGeometry)
{
    const size_t nMaterials = pGeometry->matList.materials.size();
    for (size_t i = 0; i < pGeometry->triangles.size(); ++i)
        if (pGeometry->triangles[i].matIndex >= nMaterials) {
            _rwStreamReportBadData(pStream, "RpGeometryStreamRead",
                                   "matIndex < geometry->matList.numMaterials: triangle %zu names material %u of %zu",
                                   i, pGeometry->triangles[i].matIndex, nMaterials);
            return false;
        }
    return true;
}

// Reads the struct chunk into a new geometry that the caller owns, or returns null. The counts are
// tested before memory is taken for what they describe.
RpGeometry* ReadStruct(RwStream* pStream)
{
    uint32_t nLength;
    uint32_t nVersion;
    GeometryHeader header;
    if (!RwStreamFindChunk(pStream, rwID_STRUCT, &nLength, &nVersion)) {
        _rwStreamReportBadData(pStream, "RpGeometryStreamRead", "no geometry struct");
        return nullptr;
    }
    RwStreamChunkScope chunk(pStream);
    if (RwStreamRead(pStream, &header, sizeof(header)) != sizeof(header)) {
        _rwStreamReportBadData(pStream, "RpGeometryStreamRead", "a geometry struct of %u bytes", nLength);
        return nullptr;
    }
    // A geometry needs at least one morph target. The count is also held against the bytes left,
    // at 24 for each header.
    if (header.nNumMorphTargets < 1 ||
        !_rwStreamCountFits(pStream, header.nNumMorphTargets, sizeof(MorphTargetHeader), "morph target count")) {
        _rwStreamReportBadData(pStream, "RpGeometryStreamRead", "%d morph targets", header.nNumMorphTargets);
        return nullptr;
    }
    // Older structs have three floats between the header and the vertex data. They are skipped,
    // since leaving them would shift everything read after.
    if (nVersion <= SURFACE_VALUES_VERSION && RwStreamSkip(pStream, 3 * sizeof(float)) == nullptr)
        return nullptr;
    const bool bNative = (static_cast<uint32_t>(header.nFlags) & rpGEOMETRYNATIVE) != 0;
    // Native geometry has no triangles in the struct, so its count cannot be measured against the
    // stream.
    if (!bNative && !_rwStreamCountFits(pStream, header.nNumTriangles, 8, "triangle count"))
        return nullptr;
    GeometryHold geometry(
        RpGeometryCreate(header.nNumVertices, header.nNumTriangles, static_cast<uint32_t>(header.nFlags)));
    if (geometry == nullptr)
        return nullptr;
    if (!bNative && geometry->numVertices > 0 &&
        !ReadVertexData(pStream, geometry.get()))
        return nullptr;
    // Each further target takes its memory only once its data is known to be there.
    for (int32_t i = 0; i < header.nNumMorphTargets; ++i) {
        // The first target is expected to be there from RpGeometryCreate; the loop adds one for
        // each target after it.
        if (i > 0)
            geometry->morphTargets.emplace_back();
        if (!ReadMorphTarget(pStream, geometry.get(), geometry->morphTargets.back()))
            return nullptr;
    }
    // Set after the loop, when the vector really holds that many targets.
    geometry->numMorphTargets = header.nNumMorphTargets;
    if (!chunk.Leave())
        return nullptr;
    return geometry.release();
}

} // namespace

// Expects the stream just inside a geometry chunk. The order is fixed: struct, material list, then
// extension, whose mesh reader checks against the vertices and materials read before it. The
// caller owns the result; a failure at any step destroys what was built and returns null.
RpGeometry* RpGeometryStreamRead(RwStream* pStream)
{
    RwStreamChunkScope chunk(pStream);
    GeometryHold geometry(ReadStruct(pStream));
    if (geometry == nullptr)
        return nullptr;
    if (!RwStreamFindChunk(pStream, rwID_MATLIST, nullptr, nullptr)) {
        _rwStreamReportBadData(pStream, "RpGeometryStreamRead", "no material list");
        return nullptr;
    }
    if (!_rpMaterialListStreamRead(pStream, &geometry->matList) || !MaterialIndicesFit(pStream, geometry.get()))
        return nullptr;
    if (!_rwPluginRegistryReadDataChunks(_rpGeometryGetPluginRegistry(), pStream, geometry.get()) || !chunk.Leave())
        return nullptr;
    return geometry.release();
}
