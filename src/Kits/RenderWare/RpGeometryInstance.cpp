/*
 * Turns a geometry's first morph target into a device vertex buffer with index lists, and keeps
 * the result in the geometry until it is out of date. _rpGeometryInstance drives the work: the
 * meshes are gathered first, then the vertices are laid out, because binormals and tangents are
 * computed from the gathered triangles, and the bytes are uploaded last. An instance is reused
 * until RpGeometryUnlock marks it stale or the device generation changes. Posed positions and
 * normals can be written straight into the buffer without a rebuild.
 */
#include "Kits/RenderWare/RpGeometryInstance.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwXboxDevice.h"
#include "Platform/Device/VertexLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t COMPONENT_FLOAT = 5;
constexpr uint32_t FORMAT_PRELIGHT = 0x1000000;
// Bits 25 to 27 hold the number of the texture-coordinate set plus one, so that 0 can mean no
// binormals.
constexpr uint32_t BINORMAL_SHIFT = 25;
constexpr uint32_t BINORMAL_MASK = 0x7u << BINORMAL_SHIFT;
// Limits both the format word and the vertex layout; a geometry may hold up to 8 sets, and those
// past the fourth are not uploaded.
constexpr int32_t MAX_DEVICE_TEXCOORD_SETS = 4;

struct V3 {
    float x, y, z;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(V3 a, float f) { return {a.x * f, a.y * f, a.z * f}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 Normalized(V3 a, V3 fallback)
{
    const float fLength = std::sqrt(Dot(a, a));
    // A vector too short to have a direction gives the fallback instead of a division by zero. The
    // fallback is returned unscaled, so callers pass one of unit length.
    return fLength > 1e-12f ? a * (1.0f / fLength) : fallback;
}
V3 Of(const RwV3d& v) { return {v.x, v.y, v.z}; }

bool DevicePrimitive(uint32_t nMeshFlags, uint32_t& nPrimitive)
{
    // Only the low byte names the kind. For a value outside the list, such as 0x3, nPrimitive is
    // left as it was.
    switch (nMeshFlags & 0xFF) {
    case rpMESHHEADERTRILIST: nPrimitive = Platform::Primitive::TRIANGLE_LIST; return true;
    case rpMESHHEADERTRISTRIP: nPrimitive = Platform::Primitive::TRIANGLE_STRIP; return true;
    case rpMESHHEADERTRIFAN: nPrimitive = Platform::Primitive::TRIANGLE_FAN; return true;
    case rpMESHHEADERLINELIST: nPrimitive = Platform::Primitive::LINE_LIST; return true;
    case rpMESHHEADERPOLYLINE: nPrimitive = Platform::Primitive::LINE_STRIP; return true;
    case rpMESHHEADERPOINTLIST: nPrimitive = Platform::Primitive::POINT_LIST; return true;
    default: return false;
    }
}

// The meshes of the mesh lists, or one triangle list per material that has triangles.
bool BuildMeshes(const RpGeometry* pGeometry, RxXboxInstanceData& data)
{
    const int32_t nMaterials = RpGeometryGetNumMaterials(pGeometry);
    // Mesh lists take precedence over the triangle array, and one primitive kind holds for them
    // all.
    if (!pGeometry->mesh.meshes.empty()) {
        if (!DevicePrimitive(pGeometry->mesh.flags, data.primType))
            return false;
        // Meshes without indices or with a material outside the list are left out, so positions in
        // data.meshes need not match those in the geometry's mesh list. The result may even be
        // empty, which still counts as success.
        for (const RpMesh& mesh : pGeometry->mesh.meshes)
            if (mesh.materialIndex >= 0 && mesh.materialIndex < nMaterials && !mesh.indices.empty())
                data.meshes.push_back({mesh.indices, RpGeometryGetMaterial(pGeometry, mesh.materialIndex)});
        return true;
    }
    data.primType = Platform::Primitive::TRIANGLE_LIST;
    // Each material scans all triangles, so the cost grows with materials times triangles.
    // Triangles keep their order within a material, and one whose matIndex is past the list is not
    // drawn.
    for (int32_t nMaterial = 0; nMaterial < nMaterials; ++nMaterial) {
        RxXboxInstanceMesh mesh{{}, RpGeometryGetMaterial(pGeometry, nMaterial)};
        for (const RpTriangle& triangle : pGeometry->triangles)
            if (triangle.matIndex == nMaterial)
                mesh.indices.insert(mesh.indices.end(), triangle.vertIndex, triangle.vertIndex + 3);
        if (!mesh.indices.empty())
            data.meshes.push_back(std::move(mesh));
    }
    return true;
}

// The triangles the meshes draw, as vertex index triples.
std::vector<std::array<uint16_t, 3>> Triangles(const RxXboxInstanceData& data)
{
    std::vector<std::array<uint16_t, 3>> triangles;
    for (const RxXboxInstanceMesh& mesh : data.meshes) {
        const std::vector<uint16_t>& i = mesh.indices;
        // n is the third corner, so fewer than three indices give nothing and n - 2 cannot wrap. A
        // list closes a triangle at n = 2, 5, 8; a strip does so at every n, and its indices 0 1 2
        // 3 give (0, 1, 2) and (2, 1, 3).
        for (size_t n = 2; n < i.size(); ++n) {
            switch (data.primType) {
            case Platform::Primitive::TRIANGLE_LIST:
                if (n % 3 == 2)
                    triangles.push_back({i[n - 2], i[n - 1], i[n]});
                break;
            case Platform::Primitive::TRIANGLE_STRIP:
                // Every second triangle of a strip turns the other way round.
                triangles.push_back(n % 2 == 0 ? std::array{i[n - 2], i[n - 1], i[n]}
                                               : std::array{i[n - 1], i[n - 2], i[n]});
                break;
            case Platform::Primitive::TRIANGLE_FAN: triangles.push_back({i[0], i[n - 1], i[n]}); break;
            // Lines and points have no surface and add no triangles.
            default: break;
            }
        }
    }
    return triangles;
}

// Per vertex: the accumulated texture directions of its triangles, then made orthonormal to
// the vertex normal (or, without normals, to the triangles' own).
void BinormalsAndTangents(const RpGeometry* pGeometry, const RxXboxInstanceData& data, int32_t nSet,
                          std::vector<V3>& binormals, std::vector<V3>& tangents)
{
    const size_t nVertices = data.numVertices;
    const RpMorphTarget& target = pGeometry->morphTargets[0];
    const std::vector<RwTexCoords>& uv = pGeometry->texCoords[static_cast<size_t>(nSet)];
    std::vector<V3> uDirections(nVertices, V3{0, 0, 0});
    std::vector<V3> vDirections(nVertices, V3{0, 0, 0});
    std::vector<V3> faceNormals(nVertices, V3{0, 0, 0});
    for (const std::array<uint16_t, 3>& t : Triangles(data)) {
        if (std::max({t[0], t[1], t[2]}) >= nVertices)
            continue; // the device refuses such a mesh's draw
        const V3 p0 = Of(target.verts[t[0]]);
        const V3 e1 = Of(target.verts[t[1]]) - p0;
        const V3 e2 = Of(target.verts[t[2]]) - p0;
        const float du1 = uv[t[1]].u - uv[t[0]].u, dv1 = uv[t[1]].v - uv[t[0]].v;
        const float du2 = uv[t[2]].u - uv[t[0]].u, dv2 = uv[t[2]].v - uv[t[0]].v;
        // Twice the signed area of the triangle in texture space; it is negative where the texture
        // is mirrored and near 0 where the coordinates collapse to a line or point.
        const float fDeterminant = du1 * dv2 - du2 * dv1;
        // Left at its full length, which is twice the triangle's area, so larger triangles weigh
        // more in the sum. It is added before the determinant test, so triangles without usable
        // texture coordinates still shape the normals.
        const V3 normal = Cross(e1, e2);
        for (uint16_t nVertex : t)
            faceNormals[nVertex] = faceNormals[nVertex] + normal;
        if (std::fabs(fDeterminant) < 1e-12f)
            continue; // the texture is not spread over this triangle
        const float r = 1.0f / fDeterminant;
        // Solves e1 = du1 * U + dv1 * V and e2 = du2 * U + dv2 * V for the directions in which u
        // and v grow. Edges (1,0,0) and (0,1,0) with texture steps (1,0) and (0,1) have
        // determinant 1 and give U = (1,0,0) and V = (0,1,0).
        const V3 uDirection = (e1 * dv2 - e2 * dv1) * r;
        const V3 vDirection = (e2 * du1 - e1 * du2) * r;
        for (uint16_t nVertex : t) {
            uDirections[nVertex] = uDirections[nVertex] + uDirection;
            vDirections[nVertex] = vDirections[nVertex] + vDirection;
        }
    }
    binormals.resize(nVertices);
    tangents.resize(nVertices);
    for (size_t i = 0; i < nVertices; ++i) {
        const V3 normal = target.normals.empty() ? Normalized(faceNormals[i], V3{0, 0, 1})
                                                 : Normalized(Of(target.normals[i]), V3{0, 0, 1});
        // Any direction across the normal stands in where the texture gives none.
        const V3 across = std::fabs(normal.x) < 0.9f ? V3{1, 0, 0} : V3{0, 1, 0};
        const V3 tangent = Normalized(uDirections[i] - normal * Dot(normal, uDirections[i]),
                                      Normalized(across - normal * Dot(normal, across), V3{1, 0, 0}));
        // The cross product is perpendicular to both, but its sign is fixed by their order; the
        // accumulated v direction decides whether it must be turned round.
        V3 binormal = Cross(normal, tangent);
        if (Dot(binormal, vDirections[i]) < 0.0f)
            binormal = binormal * -1.0f; // a mirrored texture
        tangents[i] = tangent;
        binormals[i] = binormal;
    }
}

void Put(std::vector<uint8_t>& bytes, size_t& nOffset, const void* pValue, size_t nSize)
{
    // The caller must have sized bytes for the whole write; nothing is grown here.
    std::memcpy(bytes.data() + nOffset, pValue, nSize);
    nOffset += nSize;
}

// The vertices in the instance's layout; sets the layout's fields of the instance.
std::vector<uint8_t> BuildVertices(const RpGeometry* pGeometry, RxXboxInstanceData& data)
{
    const RpMorphTarget& target = pGeometry->morphTargets[0];
    const bool bNormals = !target.normals.empty();
    const bool bPrelit = !pGeometry->preLitLum.empty();
    const int32_t nSets = std::min(pGeometry->numTexCoordSets, MAX_DEVICE_TEXCOORD_SETS);
    // A field of 0 becomes -1 and asks for nothing; a field of 2 means set 1. A set that is not
    // uploaded is ignored too.
    const int32_t nBinormalSet = static_cast<int32_t>((pGeometry->vertexFormat & BINORMAL_MASK) >> BINORMAL_SHIFT) - 1;
    const bool bBinormals = nBinormalSet >= 0 && nBinormalSet < nSets;
    data.vertexFormat = Platform::FORMAT_XYZ | (bNormals ? Platform::FORMAT_NORMAL : 0) |
                        (bPrelit ? Platform::FORMAT_DIFFUSE : 0) |
                        (static_cast<uint32_t>(nSets) << Platform::FORMAT_TEXCOUNT_SHIFT);
    // These sizes must agree with the order and sizes of the writes in the loop below. With
    // normals, prelight colours and two sets the offset is 12 + 12 + 4 + 16 = 44, and the stride
    // is 68 with binormal and tangent, 44 without.
    data.binormalOffset = 12 + (bNormals ? 12 : 0) + (bPrelit ? 4 : 0) + 8 * static_cast<uint32_t>(nSets);
    data.stride = data.binormalOffset + (bBinormals ? 24 : 0);
    // Cleared only now, because the stride was computed from it.
    if (!bBinormals)
        data.binormalOffset = 0;
    std::vector<V3> binormals, tangents;
    // Reads data.meshes, data.primType and data.numVertices, which must be filled before this
    // function is called.
    if (bBinormals)
        BinormalsAndTangents(pGeometry, data, nBinormalSet, binormals, tangents);

    std::vector<uint8_t> bytes(static_cast<size_t>(data.stride) * data.numVertices);
    size_t nOffset = 0;
    for (size_t i = 0; i < data.numVertices; ++i) {
        Put(bytes, nOffset, &target.verts[i], 12);
        if (bNormals)
            Put(bytes, nOffset, &target.normals[i], 12);
        if (bPrelit) {
            const RwRGBA& c = pGeometry->preLitLum[i];
            // Packs alpha in the top byte, then red, green and blue: alpha 255, red 16, green 32,
            // blue 48 become 0xFF102030.
            const uint32_t nColor = static_cast<uint32_t>(c.alpha) << 24 | static_cast<uint32_t>(c.red) << 16 |
                                    static_cast<uint32_t>(c.green) << 8 | c.blue;
            Put(bytes, nOffset, &nColor, 4);
        }
        for (int32_t nSet = 0; nSet < nSets; ++nSet)
            Put(bytes, nOffset, &pGeometry->texCoords[static_cast<size_t>(nSet)][i], 8);
        if (bBinormals) {
            Put(bytes, nOffset, &binormals[i], 12);
            Put(bytes, nOffset, &tangents[i], 12);
        }
    }
    return bytes;
}

bool Upload(Platform::Device& device, const std::vector<uint8_t>& bytes, RxXboxInstanceData& data)
{
    const uint32_t nSize = static_cast<uint32_t>(bytes.size());
    if (!Platform::Succeeded(
            device.Buffers().Create(nSize, Platform::USAGE_WRITE_ONLY, data.vertexFormat, data.vertexBuffer)))
        return false;
    void* pData = nullptr;
    if (!Platform::Succeeded(device.Buffers().Lock(data.vertexBuffer, 0, nSize, 0, pData))) {
        // The caller discards the instance data on failure, so the buffer has to be given back
        // here or its handle would be lost.
        device.Buffers().Release(data.vertexBuffer);
        return false;
    }
    std::memcpy(pData, bytes.data(), nSize);
    device.Buffers().Unlock(data.vertexBuffer);
    // Ties the buffer to the present device; later calls compare this number before they use or
    // release the handle.
    data.deviceGeneration = _rwXboxDeviceGeneration();
    return true;
}

} // namespace

// Points into the geometry, so a write through it changes the geometry at once but does not mark
// the instance stale. Put the change between RpGeometryLock and RpGeometryUnlock to have it reach
// an existing instance.
RpXboxVtxFmt* RpXboxGeometryGetVtxFmt(RpGeometry* pGeometry) { return &pGeometry->vertexFormat; }

RpXboxVtxFmt* RpXboxVtxFmtInit(RpXboxVtxFmt* pFormat, uint32_t nGeometryFlags, int32_t nNumTexCoordSets)
{
    // Builds the word in four-bit fields: positions lowest, normals next, then one per set from
    // bit 8. Normals, prelight and two sets give 0x01005555. Since the word starts afresh, an
    // earlier binormal request is lost, so call this before RpXboxVtxFmtSetBinormalTangent.
    uint32_t nWord = COMPONENT_FLOAT;
    if (nGeometryFlags & rpGEOMETRYNORMALS)
        nWord |= COMPONENT_FLOAT << 4;
    if (nGeometryFlags & rpGEOMETRYPRELIT)
        nWord |= FORMAT_PRELIGHT;
    for (int32_t nSet = 0; nSet < std::min(nNumTexCoordSets, MAX_DEVICE_TEXCOORD_SETS); ++nSet)
        nWord |= COMPONENT_FLOAT << (8 + 4 * nSet);
    *pFormat = nWord;
    return pFormat;
}

RpXboxVtxFmt* RpXboxVtxFmtSetBinormalTangent(RpXboxVtxFmt* pFormat, bool bEnable, int32_t nTexCoordSet)
{
    *pFormat &= ~BINORMAL_MASK;
    // Stores the set plus one: set 0 gives 0x02000000. The mask keeps other bits untouched, and
    // set -1 yields 0, the same as no request.
    if (bEnable)
        *pFormat |= (static_cast<uint32_t>(nTexCoordSet + 1) << BINORMAL_SHIFT) & BINORMAL_MASK;
    return pFormat;
}

RpGeometry* RpGeometryLock(RpGeometry* pGeometry, uint32_t nLockMode)
{
    // Modes add up over several locks, and nothing is copied or held back meanwhile.
    pGeometry->lockedFlags |= nLockMode;
    return pGeometry;
}

RpGeometry* RpGeometryUnlock(RpGeometry* pGeometry)
{
    // One unlock closes all the locks made so far. Without an open lock mode it leaves the
    // instance as it is.
    if (pGeometry->lockedFlags != 0)
        pGeometry->instanceStale = true;
    pGeometry->lockedFlags = 0;
    return pGeometry;
}

RxXboxInstanceData* _rpGeometryInstance(RpGeometry* pGeometry)
{
    // The instance must exist, match the geometry's data and belong to the present device; if one
    // of these fails it is built anew.
    if (pGeometry->instance != nullptr && !pGeometry->instanceStale &&
        pGeometry->instance->deviceGeneration == _rwXboxDeviceGeneration())
        return pGeometry->instance;
    _rpGeometryReleaseInstance(pGeometry);
    // Can be cleared before the rebuild has succeeded: the instance is now NULL, which alone makes
    // the next call try again.
    pGeometry->instanceStale = false;
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    if (pDevice == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, "RpAtomicRender", "the engine is not open");
        return nullptr;
    }
    // Answers NULL without a message, as there is nothing to upload. The check on verts also
    // guards the vertex loop, which reads a position for each vertex.
    if (pGeometry->numVertices == 0 || (pGeometry->flags & rpGEOMETRYNATIVE) != 0 ||
        pGeometry->morphTargets.empty() || pGeometry->morphTargets[0].verts.empty())
        return nullptr;
    // Held by the unique_ptr until the upload succeeds, so the early returns free it and the
    // geometry never points at a half-built instance.
    auto pData = std::make_unique<RxXboxInstanceData>();
    pData->numVertices = static_cast<uint32_t>(pGeometry->numVertices);
    if (!BuildMeshes(pGeometry, *pData)) {
        RwDebugSendMessage(rwDEBUGERROR, "RpAtomicRender", "meshes of kind 0x%x cannot be drawn",
                           pGeometry->mesh.flags & 0xFF);
        return nullptr;
    }
    // BuildVertices runs before the body of Upload, so the vertex format that Upload passes to the
    // device is already set.
    if (!Upload(*pDevice, BuildVertices(pGeometry, *pData), *pData)) {
        RwDebugSendMessage(rwDEBUGERROR, "RpAtomicRender", "the device refused the geometry's vertex buffer");
        return nullptr;
    }
    pGeometry->instance = pData.release();
    return pGeometry->instance;
}

void _rpGeometryReleaseInstance(RpGeometry* pGeometry)
{
    RxXboxInstanceData* pData = pGeometry->instance;
    if (pData == nullptr)
        return;
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    // A closed device took its buffers with it.
    if (pDevice != nullptr && pData->deviceGeneration == _rwXboxDeviceGeneration())
        pDevice->Buffers().Release(pData->vertexBuffer);
    // The data is deleted even when its buffer belongs to an earlier device. Clearing the pointer
    // afterwards lets a second call return at once.
    delete pData;
    pGeometry->instance = nullptr;
}

bool _rpGeometryInstanceWriteVertices(RxXboxInstanceData* pData, const std::vector<RwV3d>& positions,
                                      const std::vector<RwV3d>& normals, bool bPosed)
{
    Platform::Device* pDevice = RwXboxGetCurrentD3DDevice();
    // Checked before locking, since the loop reads one position for each vertex of the instance.
    if (pDevice == nullptr || positions.size() < pData->numVertices)
        return false;
    // Normals that are missing or too few are skipped: the buffer keeps its former ones and the
    // call still succeeds.
    const bool bNormals = (pData->vertexFormat & Platform::FORMAT_NORMAL) != 0 && normals.size() >= pData->numVertices;
    const uint32_t nSize = pData->stride * pData->numVertices;
    void* pBytes = nullptr;
    if (!Platform::Succeeded(pDevice->Buffers().Lock(pData->vertexBuffer, 0, nSize, 0, pBytes)))
        return false;
    auto* pVertex = static_cast<uint8_t*>(pBytes);
    // Steps by the stride and touches only the first 12 or 24 bytes, as BuildVertices puts the
    // position at 0 and the normal at 12. Colours, texture coordinates, binormals and tangents
    // stay as they were built.
    for (uint32_t i = 0; i < pData->numVertices; ++i, pVertex += pData->stride) {
        std::memcpy(pVertex, &positions[i], 12);
        if (bNormals)
            std::memcpy(pVertex + 12, &normals[i], 12);
    }
    pDevice->Buffers().Unlock(pData->vertexBuffer);
    // Set only after the write, so a failed call leaves the flag describing what the buffer still
    // holds.
    pData->posed = bPosed;
    return true;
}
