#pragma once
// A small clump that exercises every part of the clump chunk: a root frame with two children
// and a grandchild, two atomics sharing one geometry and one with its own, a point light and a
// camera. The stream tests, the fuzz seeds and the assetdump checks write it.
#include "Kits/RenderWare/RpClump.h"

// NULL when out of memory.
RpClump* CreateSampleClump();
