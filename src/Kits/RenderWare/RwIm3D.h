#pragma once
// The kit's immediate mode in 3-D: a batch of the caller's vertices, in world space or in the
// space of a matrix given with them, drawn at once through the device's current view and
// projection (those of the camera being updated) and its current render states. A batch opens
// with RwIm3DTransform, draws any number of times with RwIm3DRenderPrimitive, and closes with
// RwIm3DEnd; the vertices must stay where they are until then.
#include "Kits/RenderWare/RwMatrix.h"
#include "Kits/RenderWare/RwVector.h"

#include <cstdint>

struct RwIm3DVertex {
    RwV3d objVertex;
    RwV3d objNormal;
    uint32_t color; // a << 24 | r << 16 | g << 8 | b
    float u;
    float v;
};

// Flags of RwIm3DTransform.
enum RwIm3DTransformFlags : uint32_t {
    rwIM3D_ALLOPAQUE = 0x02,  // a hint that no vertex is see-through
    rwIM3D_VERTEXRGBA = 0x10, // the vertices carry colours; without it they draw opaque white
};

enum RwPrimitiveType {
    rwPRIMTYPELINELIST = 1,
    rwPRIMTYPEPOLYLINE = 2, // a line through the vertices in order
    rwPRIMTYPETRILIST = 3,
};

// Opens a batch over the vertices; pLTM NULL: they are in world space. Answers the vertices, or
// NULL (with the kit's reason) when there are none, a batch is open already or the engine is
// not running.
void* RwIm3DTransform(RwIm3DVertex* pVertices, uint32_t nCount, const RwMatrix* pLTM, uint32_t nFlags);
// Draws the open batch as primitives of the type; false when no batch is open, the type is
// unknown or the vertices are too few for one primitive.
bool RwIm3DRenderPrimitive(RwPrimitiveType eType);
bool RwIm3DEnd();
