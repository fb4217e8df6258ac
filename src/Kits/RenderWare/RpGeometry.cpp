/*
 * Makes, shares, copies and destroys reference-counted geometries. One registry serves creation,
 * cloning and destruction, so plug-in data follows the same path as the geometry that carries it.
 * The arrays are sized from the counts and format flags at creation, except that native geometry
 * keeps its counts and leaves its vertex and triangle arrays empty. The device's instance is built
 * elsewhere, but the last release here gives it up.
 */
#include "Kits/RenderWare/RpGeometry.h"

#include "Kits/RenderWare/RpGeometryInstance.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwPluginObject.h"

namespace {

RwPluginRegistry g_GeometryRegistry("geometries", sizeof(RpGeometry));

// Triangles and meshes name vertices by 16-bit indices; at this limit the highest index is 65534.
constexpr int32_t MAX_VERTICES = 65535;

} // namespace

int32_t RpGeometryTexCoordSetsOfFlags(uint32_t nFormat)
{
    // An explicit count in bits 16 to 23 wins over the texture flags: 0x30004 gives 3 sets, while
    // 0x84 gives 2 and 0x4 gives 1.
    const uint32_t nSets = (nFormat >> 16) & 0xFF;
    if (nSets != 0)
        return static_cast<int32_t>(nSets);
    return (nFormat & rpGEOMETRYTEXTURED2) ? 2 : (nFormat & rpGEOMETRYTEXTURED) ? 1 : 0;
}

RpGeometry* RpGeometryCreate(int32_t nNumVertices, int32_t nNumTriangles, uint32_t nFormat)
{
    // Checked before the counts are cast to size_t, where a negative one would become a huge array
    // size.
    if (nNumVertices < 0 || nNumVertices > MAX_VERTICES || nNumTriangles < 0) {
        RwDebugSendMessage(rwDEBUGERROR, "RpGeometryCreate", "no geometry of %d vertices and %d triangles",
                           nNumVertices, nNumTriangles);
        return nullptr;
    }
    const int32_t nSets = RpGeometryTexCoordSetsOfFlags(nFormat);
    // The count byte can hold up to 255, so the limit has to be tested here.
    if (nSets > rwMAXTEXTURECOORDS) {
        RwDebugSendMessage(rwDEBUGERROR, "RpGeometryCreate", "numTexCoordSets <= rwMAXTEXTURECOORDS: %d sets",
                           nSets);
        return nullptr;
    }
    RpGeometry* pGeometry = _rwPluginObjectCreate<RpGeometry>(g_GeometryRegistry);
    if (pGeometry == nullptr)
        return nullptr;
    // Native geometry reports numVertices and numTriangles with no elements behind them, so loops
    // over the arrays must not rely on the counts alone. Its texCoords still holds one list per
    // set, each empty.
    const bool bNative = (nFormat & rpGEOMETRYNATIVE) != 0;
    const size_t nVertices = bNative ? 0 : static_cast<size_t>(nNumVertices);
    pGeometry->flags = nFormat;
    pGeometry->numVertices = nNumVertices;
    pGeometry->numTriangles = nNumTriangles;
    pGeometry->numTexCoordSets = nSets;
    if (nFormat & rpGEOMETRYPRELIT)
        pGeometry->preLitLum.resize(nVertices);
    pGeometry->texCoords.resize(static_cast<size_t>(nSets));
    for (std::vector<RwTexCoords>& set : pGeometry->texCoords)
        set.resize(nVertices);
    pGeometry->triangles.resize(bNative ? 0 : static_cast<size_t>(nNumTriangles));
    // Needs flags and numVertices already set, since it sizes the target from them.
    RpGeometryAddMorphTarget(pGeometry);
    return pGeometry;
}

bool RpGeometryDestroy(RpGeometry* pGeometry)
{
    // A new geometry starts at 1, so after one RpGeometryAddRef it takes two calls to destroy it.
    // The answer is true either way and does not tell whether the geometry is gone.
    if (--pGeometry->refCount > 0)
        return true;
    // The instance's meshes point at the geometry's materials, so it goes before the material
    // list, and both go while the geometry still exists.
    _rpGeometryReleaseInstance(pGeometry);
    _rpMaterialListDeinitialize(&pGeometry->matList);
    _rwPluginObjectDestroy(g_GeometryRegistry, pGeometry);
    return true;
}

RpGeometry* RpGeometryClone(const RpGeometry* pGeometry)
{
    RpGeometry* pCopy = _rwPluginObjectCreate<RpGeometry>(g_GeometryRegistry);
    if (pCopy == nullptr)
        return nullptr;
    // The vectors are copied by value. The instance pointer is left out: two geometries owning one
    // instance would both delete it.
    pCopy->flags = pGeometry->flags;
    pCopy->numTriangles = pGeometry->numTriangles;
    pCopy->numVertices = pGeometry->numVertices;
    pCopy->numMorphTargets = pGeometry->numMorphTargets;
    pCopy->numTexCoordSets = pGeometry->numTexCoordSets;
    pCopy->preLitLum = pGeometry->preLitLum;
    pCopy->texCoords = pGeometry->texCoords;
    pCopy->triangles = pGeometry->triangles;
    pCopy->morphTargets = pGeometry->morphTargets;
    // Appended one by one so that each entry takes its own reference; the order is kept, so the
    // material indices in triangles and meshes still fit.
    for (RpMaterial* pMaterial : pGeometry->matList.materials)
        _rpMaterialListAppendMaterial(&pCopy->matList, pMaterial);
    pCopy->mesh = pGeometry->mesh;
    pCopy->vertexFormat = pGeometry->vertexFormat;
    // Comes last, so the plug-ins copy into a filled geometry. On failure the copy's only
    // reference is dropped, which also gives back its materials.
    if (!_rwPluginRegistryCopyObject(g_GeometryRegistry, pCopy, pGeometry)) {
        RpGeometryDestroy(pCopy);
        return nullptr;
    }
    return pCopy;
}

RpGeometry* RpGeometryAddRef(RpGeometry* pGeometry)
{
    ++pGeometry->refCount;
    return pGeometry;
}

int32_t RpGeometryAddMorphTarget(RpGeometry* pGeometry)
{
    // Growing the vector can move the targets, so references to earlier ones must not be kept
    // across this call.
    RpMorphTarget& target = pGeometry->morphTargets.emplace_back();
    if ((pGeometry->flags & rpGEOMETRYNATIVE) == 0) {
        target.verts.resize(static_cast<size_t>(pGeometry->numVertices));
        if (pGeometry->flags & rpGEOMETRYNORMALS)
            target.normals.resize(static_cast<size_t>(pGeometry->numVertices));
    }
    pGeometry->numMorphTargets = static_cast<int32_t>(pGeometry->morphTargets.size());
    return pGeometry->numMorphTargets - 1;
}

int32_t RpGeometryGetNumVertices(const RpGeometry* pGeometry) { return pGeometry->numVertices; }

int32_t RpGeometryGetNumTriangles(const RpGeometry* pGeometry) { return pGeometry->numTriangles; }

int32_t RpGeometryGetNumMorphTargets(const RpGeometry* pGeometry) { return pGeometry->numMorphTargets; }

int32_t RpGeometryGetNumMaterials(const RpGeometry* pGeometry)
{
    return static_cast<int32_t>(pGeometry->matList.materials.size());
}

RpMaterial* RpGeometryGetMaterial(const RpGeometry* pGeometry, int32_t nIndex)
{
    if (nIndex < 0 || nIndex >= RpGeometryGetNumMaterials(pGeometry))
        return nullptr;
    return pGeometry->matList.materials[static_cast<size_t>(nIndex)];
}

uint32_t RpGeometryGetFlags(const RpGeometry* pGeometry) { return pGeometry->flags; }

RpGeometry* RpGeometrySetFlags(RpGeometry* pGeometry, uint32_t nFlags)
{
    // Replaces the whole word and resizes nothing: adding rpGEOMETRYNORMALS creates no normals. To
    // change one bit, start from RpGeometryGetFlags.
    pGeometry->flags = nFlags;
    return pGeometry;
}

int32_t RpGeometryRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                                 RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy)
{
    return _rwPluginRegistryAddPlugin(g_GeometryRegistry, "RpGeometryRegisterPlugin", nSize, nPluginID, pConstructor,
                                      pDestructor, pCopy);
}

int32_t RpGeometryRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                       RwPluginDataChunkWriteCallBack pWrite, RwPluginDataChunkGetSizeCallBack pGetSize)
{
    return _rwPluginRegistryAddPluginStream(g_GeometryRegistry, "RpGeometryRegisterPluginStream", nPluginID, pRead,
                                            pWrite, pGetSize);
}

const RwPluginRegistry& _rpGeometryGetPluginRegistry() { return g_GeometryRegistry; }
