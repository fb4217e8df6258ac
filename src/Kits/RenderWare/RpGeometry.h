#pragma once
// The kit's geometries: a model's mesh, shared by the atomics that show it and counted by
// reference. A geometry holds its vertex data (prelight colours, texture-coordinate sets and
// morph targets with positions and normals), its triangles, its material list and the meshes
// that group its triangles by material.
#include "Kits/RenderWare/RpMaterialList.h"
#include "Kits/RenderWare/RwColor.h"
#include "Kits/RenderWare/RwPlugin.h"
#include "Kits/RenderWare/RwVector.h"

#include <cstdint>
#include <vector>

struct RwStream;
struct RxXboxInstanceData;

enum RpGeometryFlag : uint32_t {
    rpGEOMETRYTRISTRIP = 0x1,
    rpGEOMETRYPOSITIONS = 0x2,
    rpGEOMETRYTEXTURED = 0x4,
    rpGEOMETRYPRELIT = 0x8,
    rpGEOMETRYNORMALS = 0x10,
    rpGEOMETRYLIGHT = 0x20,
    rpGEOMETRYMODULATEMATERIALCOLOR = 0x40,
    rpGEOMETRYTEXTURED2 = 0x80,
    rpGEOMETRYNATIVE = 0x1000000,
};

constexpr int32_t rwMAXTEXTURECOORDS = 8;
constexpr uint32_t rwID_BINMESHPLUGIN = 0x50E;
constexpr uint32_t rwID_NATIVEDATAPLUGIN = 0x510;
constexpr uint32_t rwID_VERTEXFORMATPLUGIN = 0x511;

struct RwTexCoords {
    float u;
    float v;
};

// Vertex indices in drawing order and the index of the triangle's material.
struct RpTriangle {
    uint16_t vertIndex[3];
    uint16_t matIndex;
};

struct RpMorphTarget {
    RwSphere boundingSphere{};
    std::vector<RwV3d> verts;   // empty when the target has no positions
    std::vector<RwV3d> normals; // empty when it has no normals
};

enum RpMeshHeaderFlags : uint32_t {
    rpMESHHEADERTRILIST = 0x0,
    rpMESHHEADERTRISTRIP = 0x1,
    rpMESHHEADERTRIFAN = 0x2,
    rpMESHHEADERLINELIST = 0x4,
    rpMESHHEADERPOLYLINE = 0x8,
    rpMESHHEADERPOINTLIST = 0x10,
};

// The indices of the geometry's primitives of one material.
struct RpMesh {
    std::vector<uint16_t> indices; // empty for native geometry
    uint32_t numIndices = 0;
    int32_t materialIndex = 0;
};

struct RpMeshHeader {
    uint32_t flags = 0; // the primitive kind of every mesh in the low byte
    uint32_t totalIndicesInMesh = 0;
    std::vector<RpMesh> meshes;
};

struct RpGeometry {
    int32_t refCount = 1;
    uint32_t flags = 0;
    int32_t numTriangles = 0;
    int32_t numVertices = 0;
    int32_t numMorphTargets = 0;
    int32_t numTexCoordSets = 0;
    std::vector<RwRGBA> preLitLum;
    std::vector<std::vector<RwTexCoords>> texCoords; // one list per set
    std::vector<RpTriangle> triangles;
    std::vector<RpMorphTarget> morphTargets;
    RpMaterialList matList;
    RpMeshHeader mesh;
    uint32_t vertexFormat = 0; // the console's vertex-format word, 0 when the file gives none
    uint32_t lockedFlags = 0;  // what RpGeometryLock opened for change
    RxXboxInstanceData* instance = nullptr; // the device's copy, owned; made at the first draw
    bool instanceStale = false;             // the data changed since the instance was made
};

// The texture-coordinate sets that format flags give.
int32_t RpGeometryTexCoordSetsOfFlags(uint32_t nFormat);
// The bytes of one console vertex in the layout of the vertex-format word.
uint32_t RpGeometryVertexFormatStride(uint32_t nVertexFormat);

// A geometry with room for its vertices and triangles, the texture-coordinate sets its flags
// give and one morph target. NULL, with the kit's reason, for counts below 0, more than 65535
// vertices or more than 8 texture-coordinate sets.
RpGeometry* RpGeometryCreate(int32_t nNumVertices, int32_t nNumTriangles, uint32_t nFormat);
// Drops one reference; the last one drops the materials and destroys the geometry.
bool RpGeometryDestroy(RpGeometry* pGeometry);
// An independent copy with one reference: its own vertex data, triangles and meshes, the same
// materials (one more reference each), the plug-ins' data copied; not yet instanced. For a user
// that changes the vertices of one atomic's geometry and not those of the other atomics that
// share it. NULL when out of memory or a plug-in's copy failed.
RpGeometry* RpGeometryClone(const RpGeometry* pGeometry);
RpGeometry* RpGeometryAddRef(RpGeometry* pGeometry);
// Adds a morph target with room for the geometry's vertices; answers its index.
int32_t RpGeometryAddMorphTarget(RpGeometry* pGeometry);
int32_t RpGeometryGetNumVertices(const RpGeometry* pGeometry);
int32_t RpGeometryGetNumTriangles(const RpGeometry* pGeometry);
int32_t RpGeometryGetNumMorphTargets(const RpGeometry* pGeometry);
int32_t RpGeometryGetNumMaterials(const RpGeometry* pGeometry);
RpMaterial* RpGeometryGetMaterial(const RpGeometry* pGeometry, int32_t nIndex);
uint32_t RpGeometryGetFlags(const RpGeometry* pGeometry);
// Replaces the flags; the drawing reads them at every draw.
RpGeometry* RpGeometrySetFlags(RpGeometry* pGeometry, uint32_t nFlags);

// Reads the geometry whose chunk the stream was found at; NULL when the data is bad.
RpGeometry* RpGeometryStreamRead(RwStream* pStream);

int32_t RpGeometryRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                                 RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy);
int32_t RpGeometryRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                       RwPluginDataChunkWriteCallBack pWrite,
                                       RwPluginDataChunkGetSizeCallBack pGetSize);
const RwPluginRegistry& _rpGeometryGetPluginRegistry();
// Registers the geometry's own plug-ins (mesh lists, native data, vertex format); the engine
// calls it when it is initialised.
bool _rpGeometryRegisterKitPlugins();
