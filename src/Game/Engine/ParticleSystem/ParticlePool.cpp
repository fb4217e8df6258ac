/*
 * Keeps a bounded set of heap-allocated particles and copies it into one RenderWare particle tank
 * for drawing. Initialize makes the tank from the settings, AllocateParticle and ReleaseParticle
 * change the set and the tank's active count together, and Render rewrites the tank from the set
 * before it draws. A null m_pAtomic means there is no tank: allocation and drawing test it, and
 * release reaches the tank only with a particle that an existing tank allowed.
 */
#include "Game/Engine/ParticleSystem/ParticlePool.h"

#include "Game/Engine/ParticleSystem/ParticleTextureCache.h"
#include "Game/Graphics/Graphics.h"
#include "Kits/RenderWare/RpPTank.h"
#include "Kits/RenderWare/RwFrame.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/PathResolver.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>
#include <cmath>

TAV_IMPLEMENT_CLASS(TParticlePool, TActivityContainer, FACTORY_PRIORITY_ACTIVITY, 1);
TAV_IMPLEMENT_FIELDS(TParticlePool, TActivityContainer);

namespace {

const TEnumEntry s_aBlendModeEntries[] = {
    {"Multiply", EBlendMode_Multiply},
    {"Add", EBlendMode_Add},
    {nullptr, 0},
};
// The 2 matches the named rows above, without the closing null row, so a new mode needs a row and
// a higher count.
const TEnumTable s_BlendModeTable = {"EBlendMode", 2, s_aBlendModeEntries};

// Position and colour are held per particle, and those are the two arrays WriteTank locks;
// rotation is one constant for the whole tank.
constexpr uint32_t TANK_DATA_FLAGS = rpPTANKDFLAGPOSITION | rpPTANKDFLAGCOLOR | rpPTANKDFLAGCNS2DROTATE |
                                     rpPTANKDFLAGCNSVTX4TEXCOORDS | rpPTANKDFLAGARRAY;
constexpr uint32_t RS_ALPHA_BLEND_ENABLE = 59;
constexpr uint32_t RS_Z_ENABLE = 143;

// A colour channel as a byte: channels beyond 0..1 saturate instead of wrapping round.
uint8_t ChannelByte(float fValue)
{
    // The fraction is cut off, not rounded: 0.5 gives 127.5 and so 127.
    const float fScaled = std::trunc(255.0f * fValue);
    // Written as a negated comparison so that a value that is not a number also ends as 0.
    if (!(fScaled > 0.0f))
        return 0;
    // The limit is tested before the cast because converting a float beyond the byte's range is
    // undefined.
    return fScaled >= 255.0f ? 255 : static_cast<uint8_t>(fScaled);
}

} // namespace

// Only the two multipliers have a setter here; Render picks up a new value of either at its next
// call.
TAV_PROPERTIES(TParticlePool) {
    // The particle tank holds 1 to 262144 particles.
    TAV_RANGED_PROPERTY(INTEGER, "MaxPoolSize", FromTo(1, 262144), GetMaxPoolSize);
    TAV_PROPERTY(REAL, "Size", GetSize);
    TAV_PROPERTY(ANGLE, "Angle", GetAngle);
    TAV_ENUM_PROPERTY("BlendMode", s_BlendModeTable, GetBlendMode);
    TAV_PROPERTY(STRING, "TexturePath", GetTexturePath);
    TAV_PROPERTY(REAL, "SizeMultiplier", GetSizeMultiplier, SetSizeMultiplier);
    TAV_PROPERTY(REAL, "OpacityMultiplier", GetOpacityMultiplier, SetOpacityMultiplier);
}

// One body serves each archive type it is instantiated with, so names and order cannot drift apart
// between them.
template <class TArchive>
void TParticlePool::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "MaxPoolSize", m_nMaxPoolSize);
    ExchangeNamedValue(pArchive, "Size", m_fSize);
    ExchangeNamedValue(pArchive, "Angle", AsAngle(m_fAngle));
    ExchangeNamedValue(pArchive, "BlendMode", AsEnum(m_eBlendMode, s_BlendModeTable));
    ExchangeNamedValue(pArchive, "TexturePath", AsFilePath(m_sTexturePath, EDataFileKind::TEXTURE));
    ExchangeNamedValue(pArchive, "SizeMultiplier", m_fSizeMultiplier);
    ExchangeNamedValue(pArchive, "OpacityMultiplier", m_fOpacityMultiplier);
}

TParticlePool::~TParticlePool()
{
    for (TBasicParticle* pParticle : m_lParticles)
        if (TAV_ASSERT(pParticle != NULL))
            delete pParticle;
    m_lParticles.clear();
    // The atomic lets go of the frame before the frame is destroyed, so it never refers to a freed
    // one.
    if (m_pFrame != nullptr) {
        if (m_pAtomic != nullptr)
            RpAtomicSetFrame(m_pAtomic, nullptr);
        RwFrameDestroy(m_pFrame);
    }
    if (m_pAtomic != nullptr) {
        // The texture is detached first because it belongs to the cache and other pools may be
        // drawing with it.
        RpPTankAtomicSetTexture(m_pAtomic, nullptr);
        RpPTankAtomicDestroy(m_pAtomic);
    }
}

void TParticlePool::Initialize(bool bPropertiesRead)
{
    TActivityContainer::Initialize(bPropertiesRead);
    // Initialised again, the pool keeps its tank and its particles.
    if (m_pAtomic != nullptr)
        return;
    // Without a texture name (a file of another kind reads as none, named at its package's line)
    // the particles are drawn untextured.
    bool bFirstMiss = false;
    // The default path "notset" is not empty, so a pool whose path was never set looks it up like
    // any other.
    if (!m_sTexturePath.IsEmpty())
        m_pTexture = TParticleTextureCache::GetInstance().Lookup(GetDataPath(m_sTexturePath), bFirstMiss);
    // A file that a package named and that does not load was named at its package line.
    if (bFirstMiss && !bPropertiesRead)
        TAV_ASSERT_MSG(m_pTexture != NULL, FormatAssertMessage("Particle texture \"%s\" does not load",
                                                                m_sTexturePath.GetString()));
    // The tank's capacity is fixed here, which is why AllocateParticle must hold the count to the
    // same number.
    m_pAtomic = RpPTankAtomicCreate(m_nMaxPoolSize, TANK_DATA_FLAGS, 0);
    if (m_pAtomic == nullptr) {
        // Said once here; the pool then stands idle, handing out no particles and drawing none.
        DebugPrint("Particle pool %s has no particle tank for MaxPoolSize %d: it stands idle\n",
                   PrintableName(GetName()), m_nMaxPoolSize);
        return;
    }
    m_pFrame = RwFrameCreate();
    RpAtomicSetFrame(m_pAtomic, m_pFrame);
    // No slot has been written yet, so none may be drawn.
    RpPTankAtomicSetActiveParticlesCount(m_pAtomic, 0);
    RpPTankAtomicSetTexture(m_pAtomic, m_pTexture);
    RpPTankAtomicSetVertexAlpha(m_pAtomic, true);
    ApplySize();
    RpPTankAtomicSetConstantRotate(m_pAtomic, m_fAngle);
    // With alpha 0.25, a channel of 200 over a frame value of 100 gives 50 + 75 = 125 for Multiply
    // and 50 + 100 = 150 for Add.
    if (m_eBlendMode == EBlendMode_Multiply)
        RpPTankAtomicSetBlendModes(m_pAtomic, rwBLENDSRCALPHA, rwBLENDINVSRCALPHA);
    else if (m_eBlendMode == EBlendMode_Add)
        RpPTankAtomicSetBlendModes(m_pAtomic, rwBLENDSRCALPHA, rwBLENDONE);
}

// Needs a tank. Both axes get the same product, so size 2 with multiplier 1.5 makes particles 3 by
// 3.
void TParticlePool::ApplySize()
{
    const RwV2d size{m_fSize * m_fSizeMultiplier, m_fSize * m_fSizeMultiplier};
    RpPTankAtomicSetConstantSize(m_pAtomic, &size);
}

TBasicParticle* TParticlePool::AllocateParticle()
{
    if (m_pAtomic == nullptr)
        return nullptr;
    // With a limit of 100, the 100th particle is still granted and the 101st refused.
    if (GetParticleCount() + 1 > m_nMaxPoolSize) {
        if (!m_bFullReported)
            DebugPrint("Particle pool %s is full: %d particles live\n", PrintableName(GetName()), m_nMaxPoolSize);
        m_bFullReported = true;
        return nullptr;
    }
    // The colour and alpha fields start with no defined value, so the holder must write them all
    // before the next Render.
    auto* pParticle = new TBasicParticle;
    m_lParticles.insert(pParticle);
    UpdateActiveCount();
    return pParticle;
}

void TParticlePool::ReleaseParticle(TBasicParticle* pParticle)
{
    if (!TAV_ASSERT(pParticle != NULL))
        return;
    // The search compares addresses only, so a pointer from another pool is refused without being
    // read.
    const auto it = m_lParticles.find(pParticle);
    if (!TAV_ASSERT(it != m_lParticles.end()))
        return;
    delete pParticle;
    m_lParticles.erase(it);
    UpdateActiveCount();
}

void TParticlePool::UpdateActiveCount()
{
    const int32_t nNumber = GetParticleCount();
    TAV_ASSERT(nNumber >= 0);
    RpPTankAtomicSetActiveParticlesCount(m_pAtomic, nNumber);
}

// Writes the live particles into consecutive slots from the first, in the set's address order. A
// release therefore needs no gap closed in the tank, but a particle's slot can change from one
// Render to the next.
void TParticlePool::WriteTank()
{
    RpPTankLockStruct posLock{};
    RpPTankLockStruct colLock{};
    const bool bPositions = RpPTankAtomicLock(m_pAtomic, &posLock, rpPTANKDFLAGPOSITION, rpPTANKLOCKWRITE);
    const bool bColors = RpPTankAtomicLock(m_pAtomic, &colLock, rpPTANKDFLAGCOLOR, rpPTANKLOCKWRITE);
    // Nothing is written unless both arrays are locked, so positions and colours are replaced
    // together or not at all.
    if (bPositions && bColors) {
        for (const TBasicParticle* pParticle : m_lParticles) {
            if (!TAV_ASSERT(pParticle != NULL))
                continue;
            *reinterpret_cast<RwV3d*>(posLock.data) = pParticle->m_Position;
            *reinterpret_cast<RwRGBA*>(colLock.data) = {
                ChannelByte(pParticle->m_fRed), ChannelByte(pParticle->m_fGreen), ChannelByte(pParticle->m_fBlue),
                ChannelByte(pParticle->m_fAlpha * m_fOpacityMultiplier)};
            // The tank reports the distance in bytes between neighbouring entries; each array
            // advances by its own stride.
            posLock.data += posLock.stride;
            colLock.data += colLock.stride;
        }
    }
    RpPTankAtomicUnlock(m_pAtomic);
}

void TParticlePool::Render()
{
    if (m_pAtomic != nullptr) {
        ApplySize();
        WriteTank();
        // Both states are read before they are changed, so the sub-activities and later drawing
        // get back whatever was set, not an assumed default.
        const uint32_t nAlphaBlend = GraphicsGetRenderState(RS_ALPHA_BLEND_ENABLE);
        const uint32_t nZEnable = GraphicsGetRenderState(RS_Z_ENABLE);
        GraphicsSetRenderState(RS_ALPHA_BLEND_ENABLE, 1);
        GraphicsSetRenderState(RS_Z_ENABLE, 0);
        RpAtomicRender(m_pAtomic);
        GraphicsSetRenderState(RS_ALPHA_BLEND_ENABLE, nAlphaBlend);
        GraphicsSetRenderState(RS_Z_ENABLE, nZEnable);
    }
    // Runs without a tank too, so an idle pool still renders its sub-activities.
    TActivityContainer::Render();
}
