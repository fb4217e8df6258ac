#pragma once
// The kit's particle tanks: an atomic that draws up to a fixed number of particles as quads
// facing the camera, all in one draw call. Each particle has its own position and colour in the
// tank's interleaved records; size, 2-D rotation and the texture coordinates of the four corners
// are the same for all. The caller locks the records to write them and sets how many of them are
// active; RpAtomicRender draws the active ones with the tank's texture and blend functions, under
// the device's current render states (its depth test among them) and the current camera.
#include "Kits/RenderWare/RpAtomic.h"
#include "Kits/RenderWare/RwColor.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "Kits/RenderWare/RwVector.h"

#include <cstdint>

struct RwTexture;

// Data flags of RpPTankAtomicCreate and RpPTankAtomicLock.
enum RpPTankDataFlags : uint32_t {
    rpPTANKDFLAGPOSITION = 0x00000001,          // a position per particle (RwV3d)
    rpPTANKDFLAGCOLOR = 0x00000002,             // a colour per particle (RwRGBA)
    rpPTANKDFLAGCNS2DROTATE = 0x00020000,       // one 2-D rotation for all
    rpPTANKDFLAGCNSVTX4TEXCOORDS = 0x00100000,  // one set of four corner coordinates for all
    rpPTANKDFLAGARRAY = 0x20000000,             // the per-particle data interleaved in one record
};

// Flags of RpPTankAtomicLock.
enum RpPTankLockFlags : uint32_t {
    rpPTANKLOCKWRITE = 0x40000000,
    rpPTANKLOCKREAD = 0x80000000,
};

// Where one kind of per-particle data lies: the first particle's, then every stride bytes.
struct RpPTankLockStruct {
    uint8_t* data;
    int32_t stride;
};

// The tank's texture coordinates of its corners: top left, top right, bottom right, bottom left
// as the camera sees them.
struct RpPTankCornerTexCoords {
    RwTexCoords corners[4];
};

// A tank of room for nMaxParticles (at least 1) with the data of the flags: positions and colours
// per particle are what this kit stores. NULL, with the kit's reason, for a tank of no room.
// nPlatformFlags is unused.
RpAtomic* RpPTankAtomicCreate(int32_t nMaxParticles, uint32_t nDataFlags, uint32_t nPlatformFlags);
// Drops the tank's texture and destroys the atomic.
void RpPTankAtomicDestroy(RpAtomic* pAtomic);
// False for an atomic that is no tank.
bool RpAtomicIsPTank(const RpAtomic* pAtomic);

int32_t RpPTankAtomicGetMaximumParticlesCount(const RpAtomic* pAtomic);
// How many records, from the first, are drawn; cut to the room of the tank.
RpAtomic* RpPTankAtomicSetActiveParticlesCount(RpAtomic* pAtomic, int32_t nCount);
int32_t RpPTankAtomicGetActiveParticlesCount(const RpAtomic* pAtomic);

// The tank holds a reference to the texture (NULL: untextured) and drops the one it had.
RpAtomic* RpPTankAtomicSetTexture(RpAtomic* pAtomic, RwTexture* pTexture);
RwTexture* RpPTankAtomicGetTexture(const RpAtomic* pAtomic);
// With vertex alpha the particles' alpha blends them with the frame.
RpAtomic* RpPTankAtomicSetVertexAlpha(RpAtomic* pAtomic, bool bVertexAlpha);
bool RpPTankAtomicGetVertexAlpha(const RpAtomic* pAtomic);
// Width and height of every particle in world units.
RpAtomic* RpPTankAtomicSetConstantSize(RpAtomic* pAtomic, const RwV2d* pSize);
const RwV2d* RpPTankAtomicGetConstantSize(const RpAtomic* pAtomic);
// Radians, counter-clockwise on the screen.
RpAtomic* RpPTankAtomicSetConstantRotate(RpAtomic* pAtomic, float fRotate);
float RpPTankAtomicGetConstantRotate(const RpAtomic* pAtomic);
RpAtomic* RpPTankAtomicSetConstantVtx4TexCoords(RpAtomic* pAtomic, const RpPTankCornerTexCoords* pCoords);
// Source and destination blend functions; a tank starts with source alpha, inverse source alpha.
RpAtomic* RpPTankAtomicSetBlendModes(RpAtomic* pAtomic, RwBlendFunction eSource, RwBlendFunction eDestination);
void RpPTankAtomicGetBlendModes(const RpAtomic* pAtomic, RwBlendFunction* pSource, RwBlendFunction* pDestination);

// Gives where the per-particle data of one data flag (position or colour) lies. False, with the
// kit's reason, for data the tank does not hold or a tank already locked for it.
bool RpPTankAtomicLock(RpAtomic* pAtomic, RpPTankLockStruct* pLock, uint32_t nDataFlag, uint32_t nLockFlags);
// Ends every lock of the tank.
RpAtomic* RpPTankAtomicUnlock(RpAtomic* pAtomic);

// The atomic's part: a tank's data dies with its atomic, however that is destroyed.
struct RpPTankData;
void _rpPTankDataDestroy(RpPTankData* pTank);
