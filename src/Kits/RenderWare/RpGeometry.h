#pragma once
// The kit's geometries: a model's mesh, shared by the atomics that show it and counted by
// reference. For now a geometry holds its format flags and its counts; its vertex data,
// triangles, morph targets and materials join with the geometry reader.
#include "Kits/RenderWare/RwPlugin.h"

#include <cstdint>

struct RwStream;

struct RpGeometry {
    int32_t refCount = 1;
    uint32_t flags = 0;
    int32_t numTriangles = 0;
    int32_t numVertices = 0;
    int32_t numMorphTargets = 0;
};

// NULL, with the kit's reason, for counts below 0 or more than 65535 vertices.
RpGeometry* RpGeometryCreate(int32_t nNumVertices, int32_t nNumTriangles, uint32_t nFormat);
// Drops one reference; the last one destroys the geometry.
bool RpGeometryDestroy(RpGeometry* pGeometry);
RpGeometry* RpGeometryAddRef(RpGeometry* pGeometry);
int32_t RpGeometryGetNumVertices(const RpGeometry* pGeometry);
int32_t RpGeometryGetNumTriangles(const RpGeometry* pGeometry);
int32_t RpGeometryGetNumMorphTargets(const RpGeometry* pGeometry);
uint32_t RpGeometryGetFlags(const RpGeometry* pGeometry);

// Reads the geometry whose chunk the stream was found at; NULL when the data is bad.
RpGeometry* RpGeometryStreamRead(RwStream* pStream);

int32_t RpGeometryRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                                 RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy);
int32_t RpGeometryRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                       RwPluginDataChunkWriteCallBack pWrite,
                                       RwPluginDataChunkGetSizeCallBack pGetSize);
const RwPluginRegistry& _rpGeometryGetPluginRegistry();
