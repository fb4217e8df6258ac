#pragma once
// A geometry instanced for the device: its first morph target's vertices in one device vertex
// buffer (position, normal, prelight colour, up to four texture-coordinate sets, then binormal
// and tangent when the geometry's console vertex format asks for them) and, per mesh of its mesh
// lists (or per material when it has none), the 16-bit indices and the material. A geometry is
// instanced at its first draw, again at the first draw after RpGeometryUnlock, and released with
// the geometry.
#include "Kits/RenderWare/RpGeometry.h"

#include <cstdint>
#include <vector>

struct RxXboxInstanceMesh {
    std::vector<uint16_t> indices;
    RpMaterial* material; // the geometry's
};

struct RxXboxInstanceData {
    uint32_t primType = 0;     // the device's primitive kind of every mesh
    uint32_t vertexBuffer = 0; // the device's vertex buffer
    uint32_t stride = 0;
    // The fixed-function format word of the leading elements; binormal and tangent, when
    // present, follow them at binormalOffset and binormalOffset + 12.
    uint32_t vertexFormat = 0;
    uint32_t binormalOffset = 0;
    uint32_t numVertices = 0;
    std::vector<RxXboxInstanceMesh> meshes;
    uint32_t deviceGeneration = 0; // of the device that holds the buffer
    bool posed = false;            // positions and normals differ from the geometry's (a skin posed them)
};

// The console vertex format word of the geometry, 0 while it is empty.
using RpXboxVtxFmt = uint32_t;

RpXboxVtxFmt* RpXboxGeometryGetVtxFmt(RpGeometry* pGeometry);
// Float positions, float normals when the flags have them, the prelight colour when the flags
// have it, and float texture-coordinate sets (up to four).
RpXboxVtxFmt* RpXboxVtxFmtInit(RpXboxVtxFmt* pFormat, uint32_t nGeometryFlags, int32_t nNumTexCoordSets);
// Asks for (or stops asking for) a binormal and a tangent per vertex, built from the set.
RpXboxVtxFmt* RpXboxVtxFmtSetBinormalTangent(RpXboxVtxFmt* pFormat, bool bEnable, int32_t nTexCoordSet);

enum RpGeometryLockMode : uint32_t {
    rpGEOMETRYLOCKPOLYGONS = 0x01,
    rpGEOMETRYLOCKVERTICES = 0x02,
    rpGEOMETRYLOCKNORMALS = 0x04,
    rpGEOMETRYLOCKPRELIGHT = 0x08,
    rpGEOMETRYLOCKTEXCOORDS = 0x10,
    rpGEOMETRYLOCKALL = 0xFF,
};

// The geometry's data may change between these; the unlock has it instanced again.
RpGeometry* RpGeometryLock(RpGeometry* pGeometry, uint32_t nLockMode);
RpGeometry* RpGeometryUnlock(RpGeometry* pGeometry);

// The geometry's instance, made when it has none or is out of date; NULL, with the kit's reason,
// when the engine is not open or the device refuses the buffer, and for a geometry with nothing
// to draw.
RxXboxInstanceData* _rpGeometryInstance(RpGeometry* pGeometry);
void _rpGeometryReleaseInstance(RpGeometry* pGeometry);
// Replaces the positions and (when the instance has them) the normals of the instance's vertices;
// bPosed tells whether they differ from the geometry's own.
bool _rpGeometryInstanceWriteVertices(RxXboxInstanceData* pData, const std::vector<RwV3d>& positions,
                                      const std::vector<RwV3d>& normals, bool bPosed);
