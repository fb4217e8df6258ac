#pragma once
// A clump's frame list in a stream: a struct with the frame count and one 56-byte record per
// frame (its matrix rows, its parent's index, -1 for the root, and the writer's matrix flags),
// then one extension chunk per frame in the same order. Only the first frame is a root and every
// parent comes before its children, so the list reads into one hierarchy under frame 0.
#include "Kits/RenderWare/RwFrame.h"

struct RwStream;

constexpr uint32_t rwSTREAMFRAMESIZE = 56;

struct rwFrameList {
    std::vector<RwFrame*> frames;
};

// Reads the list whose chunk the stream was found at. On failure the frames read so far are
// destroyed, the list is empty and the kit says why.
bool _rwFrameListStreamRead(RwStream* pStream, rwFrameList* pFrameList);
