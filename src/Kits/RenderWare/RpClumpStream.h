#pragma once
// A clump in a stream: a struct with the atomic count (and, after version 0x33000, the light and
// camera counts), the frame list, the geometry list, the atomics, each light and camera behind a
// struct with its frame's index, and the clump's extension.
#include "Kits/RenderWare/RpClump.h"

struct RwStream;

// Reads the clump whose chunk RwStreamFindChunk just found. Every count, index and length is
// checked against the data before it is used; on any fault nothing of the clump is left and the
// answer is NULL, with the kit's reason.
RpClump* RpClumpStreamRead(RwStream* pStream);
