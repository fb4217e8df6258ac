/*
 * Makes an atomic into a particle tank by hanging an RpPTankData on it and putting the tank's
 * render callback in place. The caller sets the active count, texture, size, rotation and
 * blending, and writes per-particle values through a lock on the tank's records. Setters and
 * getters first go through TankOf, which reports an atomic that is no tank, and most setters then
 * change the data through ChangeTank. Particle storage is sized once, at creation, for the maximum
 * count.
 */
#include "Kits/RenderWare/RpPTank.h"

#include "Kits/RenderWare/RpPTankData.h"
#include "Kits/RenderWare/RwDebug.h"
#include "Kits/RenderWare/RwTexture.h"

#include <algorithm>

namespace {

constexpr uint32_t VERTICES_PER_PARTICLE = 6;
// A pool's size comes from data: a count beyond this is refused, not allocated (some tens of MB).
constexpr int32_t MAX_PARTICLES = 1 << 18;

// The tank's data, or NULL with the kit's reason for an atomic that is no tank.
RpPTankData* TankOf(const RpAtomic* pAtomic, const char* pFunction)
{
    // The atomic is tested first, so NULL is reported like any atomic without a tank.
    if (pAtomic == nullptr || pAtomic->ptank == nullptr) {
        RwDebugSendMessage(rwDEBUGERROR, pFunction, "the atomic is no particle tank");
        return nullptr;
    }
    return pAtomic->ptank;
}

// Changes the tank's data and answers the atomic; NULL for an atomic that is no tank.
template <class FChange>
RpAtomic* ChangeTank(RpAtomic* pAtomic, const char* pFunction, FChange&& fnChange)
{
    RpPTankData* pTank = TankOf(pAtomic, pFunction);
    if (pTank == nullptr)
        return nullptr;
    // Runs only with a tank in hand, so the callers' lambdas need no check of their own.
    fnChange(*pTank);
    return pAtomic;
}

} // namespace

RpAtomic* RpPTankAtomicCreate(int32_t nMaxParticles, uint32_t nDataFlags, uint32_t /*nPlatformFlags*/)
{
    // Checked before anything is allocated; the largest count let through is 262144.
    if (nMaxParticles < 1 || nMaxParticles > MAX_PARTICLES) {
        RwDebugSendMessage(rwDEBUGERROR, "RpPTankAtomicCreate", "a tank for %d particles (1 to %d)", nMaxParticles,
                           MAX_PARTICLES);
        return nullptr;
    }
    RpAtomic* pAtomic = RpAtomicCreate();
    if (pAtomic == nullptr)
        return nullptr;
    auto* pTank = new RpPTankData;
    pTank->nMaxParticles = nMaxParticles;
    pTank->nDataFlags = nDataFlags;
    // Records are interleaved: each kind of data asked for starts where the stride stands and then
    // widens it. Counted from a stride of 0, position and colour together put the position at byte
    // 0, the colour at byte 12 and make a record of 16 bytes; colour alone sits at byte 0. Other
    // flags are kept in nDataFlags but get no room here.
    if (nDataFlags & rpPTANKDFLAGPOSITION) {
        pTank->nPositionOffset = pTank->nStride;
        pTank->nStride += sizeof(RwV3d);
    }
    if (nDataFlags & rpPTANKDFLAGCOLOR) {
        pTank->nColorOffset = pTank->nStride;
        pTank->nStride += sizeof(RwRGBA);
    }
    // Both factors are widened to size_t before use. With 100 particles of 16 bytes this is 1600
    // zeroed bytes, and the line below makes 600 vertices.
    pTank->records.assign(static_cast<size_t>(nMaxParticles) * pTank->nStride, 0);
    pTank->vertices.resize(static_cast<size_t>(nMaxParticles) * VERTICES_PER_PARTICLE);
    // From here on the atomic counts as a tank: TankOf and RpAtomicIsPTank look at nothing but
    // this pointer.
    pAtomic->ptank = pTank;
    pAtomic->renderCallBack = _rpPTankAtomicRender;
    return pAtomic;
}

void RpPTankAtomicDestroy(RpAtomic* pAtomic)
{
    // An ordinary atomic is reported and left alone, not destroyed.
    if (TankOf(pAtomic, "RpPTankAtomicDestroy") != nullptr)
        RpAtomicDestroy(pAtomic);
}

void _rpPTankDataDestroy(RpPTankData* pTank)
{
    if (pTank == nullptr)
        return;
    // Gives back the reference that RpPTankAtomicSetTexture took; the records and vertices go with
    // the delete.
    if (pTank->pTexture != nullptr)
        RwTextureDestroy(pTank->pTexture);
    delete pTank;
}

// Asks without TankOf, so that a plain atomic, a normal answer here, sends no error message.
bool RpAtomicIsPTank(const RpAtomic* pAtomic) { return pAtomic != nullptr && pAtomic->ptank != nullptr; }

int32_t RpPTankAtomicGetMaximumParticlesCount(const RpAtomic* pAtomic)
{
    const RpPTankData* pTank = TankOf(pAtomic, "RpPTankAtomicGetMaximumParticlesCount");
    // A tank has room for at least one particle, so 0 can only mean that the atomic is no tank.
    return pTank != nullptr ? pTank->nMaxParticles : 0;
}

RpAtomic* RpPTankAtomicSetActiveParticlesCount(RpAtomic* pAtomic, int32_t nCount)
{
    return ChangeTank(pAtomic, "RpPTankAtomicSetActiveParticlesCount", [nCount](RpPTankData& tank) {
        // Out-of-range counts are bent, not refused: in a tank for 100 particles, 250 becomes 100
        // and -5 becomes 0. The active count thus stays within the records and vertices allocated.
        tank.nActiveParticles = std::clamp(nCount, 0, tank.nMaxParticles);
    });
}

int32_t RpPTankAtomicGetActiveParticlesCount(const RpAtomic* pAtomic)
{
    const RpPTankData* pTank = TankOf(pAtomic, "RpPTankAtomicGetActiveParticlesCount");
    // Here 0 may be an idle tank as well as an atomic that is no tank.
    return pTank != nullptr ? pTank->nActiveParticles : 0;
}

RpAtomic* RpPTankAtomicSetTexture(RpAtomic* pAtomic, RwTexture* pTexture)
{
    return ChangeTank(pAtomic, "RpPTankAtomicSetTexture", [pTexture](RpPTankData& tank) {
        // The new texture gains its reference before the old one loses its own, so setting the
        // same texture again cannot destroy it. NULL just drops the old one.
        if (pTexture != nullptr)
            RwTextureAddRef(pTexture);
        if (tank.pTexture != nullptr)
            RwTextureDestroy(tank.pTexture);
        tank.pTexture = pTexture;
    });
}

RwTexture* RpPTankAtomicGetTexture(const RpAtomic* pAtomic)
{
    const RpPTankData* pTank = TankOf(pAtomic, "RpPTankAtomicGetTexture");
    // No reference is added for the caller, who must take one to keep the texture beyond the
    // tank's hold on it.
    return pTank != nullptr ? pTank->pTexture : nullptr;
}

RpAtomic* RpPTankAtomicSetVertexAlpha(RpAtomic* pAtomic, bool bVertexAlpha)
{
    return ChangeTank(pAtomic, "RpPTankAtomicSetVertexAlpha",
                      [bVertexAlpha](RpPTankData& tank) { tank.bVertexAlpha = bVertexAlpha; });
}

bool RpPTankAtomicGetVertexAlpha(const RpAtomic* pAtomic)
{
    const RpPTankData* pTank = TankOf(pAtomic, "RpPTankAtomicGetVertexAlpha");
    return pTank != nullptr && pTank->bVertexAlpha;
}

RpAtomic* RpPTankAtomicSetConstantSize(RpAtomic* pAtomic, const RwV2d* pSize)
{
    // A NULL size is turned away without a message and leaves the tank's size as it was.
    if (pSize == nullptr)
        return nullptr;
    return ChangeTank(pAtomic, "RpPTankAtomicSetConstantSize", [pSize](RpPTankData& tank) { tank.size = *pSize; });
}

const RwV2d* RpPTankAtomicGetConstantSize(const RpAtomic* pAtomic)
{
    const RpPTankData* pTank = TankOf(pAtomic, "RpPTankAtomicGetConstantSize");
    // Points into the tank, so it follows later size changes and must not be used after the tank
    // is destroyed.
    return pTank != nullptr ? &pTank->size : nullptr;
}

RpAtomic* RpPTankAtomicSetConstantRotate(RpAtomic* pAtomic, float fRotate)
{
    return ChangeTank(pAtomic, "RpPTankAtomicSetConstantRotate",
                      [fRotate](RpPTankData& tank) { tank.fRotate = fRotate; });
}

float RpPTankAtomicGetConstantRotate(const RpAtomic* pAtomic)
{
    const RpPTankData* pTank = TankOf(pAtomic, "RpPTankAtomicGetConstantRotate");
    return pTank != nullptr ? pTank->fRotate : 0.0f;
}

RpAtomic* RpPTankAtomicSetConstantVtx4TexCoords(RpAtomic* pAtomic, const RpPTankCornerTexCoords* pCoords)
{
    if (pCoords == nullptr)
        return nullptr;
    return ChangeTank(pAtomic, "RpPTankAtomicSetConstantVtx4TexCoords",
                      [pCoords](RpPTankData& tank) { tank.cornerTexCoords = *pCoords; });
}

RpAtomic* RpPTankAtomicSetBlendModes(RpAtomic* pAtomic, RwBlendFunction eSource, RwBlendFunction eDestination)
{
    // Does not use ChangeTank because the change can still be refused once the tank is found.
    RpPTankData* pTank = TankOf(pAtomic, "RpPTankAtomicSetBlendModes");
    if (pTank == nullptr)
        return nullptr;
    // Both functions are checked before either is stored, so a bad destination does not leave the
    // tank with a new source and an old destination.
    for (RwBlendFunction eFunction : {eSource, eDestination})
        if (eFunction < rwBLENDZERO || eFunction > rwBLENDSRCALPHASAT) {
            RwDebugSendMessage(rwDEBUGERROR, "RpPTankAtomicSetBlendModes", "unknown blend function %d",
                               static_cast<int>(eFunction));
            return nullptr;
        }
    pTank->eSourceBlend = eSource;
    pTank->eDestinationBlend = eDestination;
    return pAtomic;
}

void RpPTankAtomicGetBlendModes(const RpAtomic* pAtomic, RwBlendFunction* pSource, RwBlendFunction* pDestination)
{
    const RpPTankData* pTank = TankOf(pAtomic, "RpPTankAtomicGetBlendModes");
    if (pTank == nullptr)
        return;
    // Either pointer may be NULL when the caller wants only the other value. For an atomic that is
    // no tank both targets stay unwritten.
    if (pSource != nullptr)
        *pSource = pTank->eSourceBlend;
    if (pDestination != nullptr)
        *pDestination = pTank->eDestinationBlend;
}

bool RpPTankAtomicLock(RpAtomic* pAtomic, RpPTankLockStruct* pLock, uint32_t nDataFlag, uint32_t /*nLockFlags*/)
{
    RpPTankData* pTank = TankOf(pAtomic, "RpPTankAtomicLock");
    if (pTank == nullptr || pLock == nullptr)
        return false;
    // A negative offset stands for data the tank does not hold. The flag must name exactly one
    // kind: position and colour combined match neither branch and are refused, so each needs a
    // call of its own.
    int32_t nOffset = -1;
    if (nDataFlag == rpPTANKDFLAGPOSITION)
        nOffset = pTank->nPositionOffset;
    else if (nDataFlag == rpPTANKDFLAGCOLOR)
        nOffset = pTank->nColorOffset;
    if (nOffset < 0) {
        RwDebugSendMessage(rwDEBUGERROR, "RpPTankAtomicLock", "the tank holds no data 0x%x", nDataFlag);
        return false;
    }
    // Each kind is locked separately: colour can be locked while position is, but the same kind
    // not twice before an unlock.
    if (pTank->nLockedFlags & nDataFlag) {
        RwDebugSendMessage(rwDEBUGERROR, "RpPTankAtomicLock", "data 0x%x is locked already", nDataFlag);
        return false;
    }
    pTank->nLockedFlags |= nDataFlag;
    // The pointer is that of particle 0's value; particle i's lies i strides further. With a
    // stride of 16 and colour at 12, the colour of particle 2 is at byte 12 + 2 * 16 = 44 of the
    // records.
    pLock->data = pTank->records.data() + nOffset;
    pLock->stride = pTank->nStride;
    return true;
}

RpAtomic* RpPTankAtomicUnlock(RpAtomic* pAtomic)
{
    // Releases all kinds at once, so after locking position and colour a single call ends both.
    // The values were written in place and nothing is copied back.
    return ChangeTank(pAtomic, "RpPTankAtomicUnlock", [](RpPTankData& tank) { tank.nLockedFlags = 0; });
}
