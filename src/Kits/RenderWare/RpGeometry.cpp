#include "Kits/RenderWare/RpGeometry.h"

#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwPluginObject.h"
#include "Kits/RenderWare/RwStream.h"

namespace {

RwPluginRegistry g_GeometryRegistry("geometries", sizeof(RpGeometry));

constexpr int32_t MAX_VERTICES = 65535;

// The fixed head of a geometry's struct.
struct GeometryHeader {
    int32_t nFlags;
    int32_t nNumTriangles;
    int32_t nNumVertices;
    int32_t nNumMorphTargets;
};

} // namespace

RpGeometry* RpGeometryCreate(int32_t nNumVertices, int32_t nNumTriangles, uint32_t nFormat)
{
    if (nNumVertices < 0 || nNumVertices > MAX_VERTICES || nNumTriangles < 0) {
        RwDebugSendMessage(rwDEBUGERROR, "RpGeometryCreate", "no geometry of %d vertices and %d triangles",
                           nNumVertices, nNumTriangles);
        return nullptr;
    }
    RpGeometry* pGeometry = _rwPluginObjectCreate<RpGeometry>(g_GeometryRegistry);
    if (pGeometry == nullptr)
        return nullptr;
    pGeometry->flags = nFormat;
    pGeometry->numVertices = nNumVertices;
    pGeometry->numTriangles = nNumTriangles;
    return pGeometry;
}

bool RpGeometryDestroy(RpGeometry* pGeometry)
{
    if (--pGeometry->refCount == 0)
        _rwPluginObjectDestroy(g_GeometryRegistry, pGeometry);
    return true;
}

RpGeometry* RpGeometryAddRef(RpGeometry* pGeometry)
{
    ++pGeometry->refCount;
    return pGeometry;
}

int32_t RpGeometryGetNumVertices(const RpGeometry* pGeometry) { return pGeometry->numVertices; }

int32_t RpGeometryGetNumTriangles(const RpGeometry* pGeometry) { return pGeometry->numTriangles; }

int32_t RpGeometryGetNumMorphTargets(const RpGeometry* pGeometry) { return pGeometry->numMorphTargets; }

uint32_t RpGeometryGetFlags(const RpGeometry* pGeometry) { return pGeometry->flags; }

RpGeometry* RpGeometryStreamRead(RwStream* pStream)
{
    RwStreamChunkScope chunk(pStream);
    GeometryHeader header;
    uint32_t nLength;
    RpGeometry* pGeometry = nullptr;
    if (!RwStreamFindChunk(pStream, rwID_STRUCT, &nLength, nullptr)) {
        _rwStreamReportBadData(pStream, "RpGeometryStreamRead", "no geometry struct");
    } else if (nLength < sizeof(header) || RwStreamRead(pStream, &header, sizeof(header)) != sizeof(header)) {
        _rwStreamReportBadData(pStream, "RpGeometryStreamRead", "a geometry struct of %u bytes", nLength);
    } else if (header.nNumMorphTargets < 1) {
        _rwStreamReportBadData(pStream, "RpGeometryStreamRead", "%d morph targets", header.nNumMorphTargets);
    } else {
        pGeometry = RpGeometryCreate(header.nNumVertices, header.nNumTriangles, static_cast<uint32_t>(header.nFlags));
        if (pGeometry != nullptr)
            pGeometry->numMorphTargets = header.nNumMorphTargets;
    }
    // The rest of the geometry chunk (vertex data, materials, extension) is passed over whole.
    if (pGeometry != nullptr)
        chunk.Leave();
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
