#pragma once
// Geometries of known shape for the drawing tests: a unit quad in the xy plane facing +z, and a
// cube of side 2 round the origin with each face mapped over the whole texture.
#include "Kits/RenderWare/RpGeometry.h"
#include "Kits/RenderWare/RpMaterial.h"

#include <array>

// Corners (0,0), (1,0), (1,1), (0,1) in that order; uv per corner as given; triangles 0-1-2 and
// 0-2-3 of material 0 (the material is shared, not taken).
inline RpGeometry* CreateQuadGeometry(uint32_t nFlags, const std::array<RwTexCoords, 4>& uv, RpMaterial* pMaterial)
{
    RpGeometry* pGeometry = RpGeometryCreate(4, 2, nFlags);
    if (pGeometry == nullptr)
        return nullptr;
    RpMorphTarget& target = pGeometry->morphTargets[0];
    const RwV3d corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (size_t i = 0; i < 4; ++i) {
        target.verts[i] = corners[i];
        if (!target.normals.empty())
            target.normals[i] = {0, 0, 1};
        if (!pGeometry->preLitLum.empty())
            pGeometry->preLitLum[i] = {static_cast<uint8_t>(0x10 * i), 0x20, 0x30, 0xFF};
        for (auto& set : pGeometry->texCoords)
            set[i] = uv[i];
    }
    target.boundingSphere = {{0.5f, 0.5f, 0}, 0.75f};
    pGeometry->triangles[0] = {{0, 1, 2}, 0};
    pGeometry->triangles[1] = {{0, 2, 3}, 0};
    _rpMaterialListAppendMaterial(&pGeometry->matList, pMaterial);
    return pGeometry;
}

// 24 vertices with outward normals, 12 triangles wound counter-clockwise seen from outside.
inline RpGeometry* CreateCubeGeometry(uint32_t nFlags, RpMaterial* pMaterial)
{
    RpGeometry* pGeometry = RpGeometryCreate(24, 12, nFlags);
    if (pGeometry == nullptr)
        return nullptr;
    RpMorphTarget& target = pGeometry->morphTargets[0];
    // Per face: the normal, then the directions of u and v across it (u x v = normal).
    const RwV3d faces[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                               {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                               {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int f = 0; f < 6; ++f) {
        const RwV3d& n = faces[f][0];
        const RwV3d& u = faces[f][1];
        const RwV3d& v = faces[f][2];
        for (int c = 0; c < 4; ++c) {
            const size_t i = static_cast<size_t>(f * 4 + c);
            const float a = corners[c][0], b = corners[c][1];
            target.verts[i] = {n.x + a * u.x + b * v.x, n.y + a * u.y + b * v.y, n.z + a * u.z + b * v.z};
            if (!target.normals.empty())
                target.normals[i] = n;
            for (auto& set : pGeometry->texCoords)
                set[i] = {(a + 1) / 2, (1 - b) / 2};
        }
        const uint16_t base = static_cast<uint16_t>(f * 4);
        pGeometry->triangles[static_cast<size_t>(2 * f)] = {{base, static_cast<uint16_t>(base + 1),
                                                             static_cast<uint16_t>(base + 2)}, 0};
        pGeometry->triangles[static_cast<size_t>(2 * f + 1)] = {{base, static_cast<uint16_t>(base + 2),
                                                                 static_cast<uint16_t>(base + 3)}, 0};
    }
    target.boundingSphere = {{0, 0, 0}, 1.7321f};
    _rpMaterialListAppendMaterial(&pGeometry->matList, pMaterial);
    return pGeometry;
}
