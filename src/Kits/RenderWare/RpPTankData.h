#pragma once
// What a particle tank holds beside its atomic: the particles' interleaved records, the values
// all particles share, and the vertices its draw reuses from frame to frame.
#include "Kits/RenderWare/RpPTank.h"

#include <cstdint>
#include <vector>

// One corner of a drawn particle, as the device's fixed-function path takes it.
struct RpPTankVertex {
    float x, y, z;
    uint32_t color; // 0xAARRGGBB
    float u, v;
};

struct RpPTankData {
    int32_t nMaxParticles = 0;
    int32_t nActiveParticles = 0;
    uint32_t nDataFlags = 0;
    // Record layout: the position (when held) then the colour (when held).
    int32_t nStride = 0;
    int32_t nPositionOffset = -1;
    int32_t nColorOffset = -1;
    std::vector<uint8_t> records;
    uint32_t nLockedFlags = 0;

    RwTexture* pTexture = nullptr; // one reference held
    bool bVertexAlpha = false;
    RwV2d size{1.0f, 1.0f};
    float fRotate = 0.0f;
    RpPTankCornerTexCoords cornerTexCoords{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    RwBlendFunction eSourceBlend = rwBLENDSRCALPHA;
    RwBlendFunction eDestinationBlend = rwBLENDINVSRCALPHA;

    std::vector<RpPTankVertex> vertices; // six per particle, sized at creation
};

// The atomic's draw callback of tanks (RpPTankRender.cpp).
RpAtomic* _rpPTankAtomicRender(RpAtomic* pAtomic);
