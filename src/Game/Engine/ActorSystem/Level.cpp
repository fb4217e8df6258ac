#include "Game/Engine/ActorSystem/Level.h"

#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Engine/Scene/SceneLight.h"
#include "Game/Graphics/Graphics.h"
#include "Game/Shader/ShaderLightScissor.h"
#include "Game/Shader/Xbox/ShaderXboxFog.h"
#include "Game/Shader/Xbox/ShaderXboxFogPass.h"
#include "Kits/RenderWare/RpLight.h"
#include "Kits/RenderWare/RpSkin.h"
#include "Kits/RenderWare/RpWorld.h"
#include "Kits/RenderWare/RwFrame.h"
#include "Kits/RenderWare/RwStream.h"
#include "Kits/RenderWare/RwTexDictionaryStream.h"
#include "Kits/RenderWare/RwXboxTextureState.h"
#include "TAV/Core/Assert.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <bit>
#include <type_traits>
#include <cmath>

TAV_IMPLEMENT_CLASS(TLevel, TActivityContainer, FACTORY_PRIORITY_LEVEL, 1);
TAV_IMPLEMENT_FIELDS(TLevel, TActivityContainer);

TAV_PROPERTIES(TLevel) {
    TAV_PROPERTY(POINTER, "LevelClock", GetLevelClock);
    TAV_PROPERTY(BOOLEAN, "FogEnabled", GetFogEnabled, SetFogEnabled);
    TAV_PROPERTY(REAL, "FogStart", GetFogStart, SetFogStart);
    TAV_PROPERTY(REAL, "FogEnd", GetFogEnd, SetFogEnd);
    TAV_PROPERTY(REAL, "FogDensity", GetFogDensity, SetFogDensity);
    TAV_PROPERTY(COLOR, "FogNearColor", GetFogNearColor, SetFogNearColor);
    TAV_PROPERTY(COLOR, "FogFarColor", GetFogFarColor, SetFogFarColor);
    TAV_PROPERTY(COLOR, "FadeColor", GetFadeColor, SetFadeColor);
    TAV_RANGED_PROPERTY(REAL, "FadeFactor", FromTo(0, 1), GetFadeFactor, SetFadeFactor);
    TAV_PROPERTY(REAL, "MipMapLodBias", GetMipMapLodBias, SetMipMapLodBias);
    TAV_REQUIRED_PROPERTY(POINTER, "SceneCamera", GetSceneCamera, SetSceneCamera);
    TAV_REQUIRED_PROPERTY(POINTER, "SceneRoot", GetSceneRoot);
}

template <class TArchive>
void TLevel::ExchangeProperties(TArchive* pArchive)
{
    ExchangeOwnedPointer(pArchive, "LevelClock", m_pLevelClock);
    ExchangeNamedValue(pArchive, "FogEnabled", m_bFogEnabled);
    ExchangeNamedValue(pArchive, "FogStart", m_fFogStart);
    ExchangeNamedValue(pArchive, "FogEnd", m_fFogEnd);
    ExchangeNamedValue(pArchive, "FogDensity", m_fFogDensity);
    ExchangeNamedValue(pArchive, "FogNearColor", m_FogNearColor);
    ExchangeNamedValue(pArchive, "FogFarColor", m_FogFarColor);
    ExchangeNamedValue(pArchive, "FadeColor", m_FadeColor);
    ExchangeNamedValue(pArchive, "FadeFactor", m_fFadeFactor);
    ExchangeNamedValue(pArchive, "MipMapLodBias", m_fMipMapLodBias);
    ExchangeNamedValue(pArchive, "SceneCamera", m_pSceneCamera);
    ExchangeNamedValue(pArchive, "SceneRoot", m_pSceneRoot);
}

namespace {

constexpr uint32_t RS_CULLMODE = 147;
constexpr uint32_t CULL_CW = 0x900;
constexpr uint32_t TSS_MIPMAPLODBIAS = 6;
constexpr uint32_t MIPMAP_BIAS_STAGES = 4;
// A fraction no hit can have: above 1, so that a miss is told from a hit at the segment's end.
constexpr float NO_HIT = 1.0001f;
constexpr float PARALLEL_EPSILON = 1.1920929e-7f;
// The smallest part record: two counts, one inner node, a clump chunk's header.
constexpr uint32_t MIN_PART_SIZE = 2 * sizeof(uint32_t) + 6 * sizeof(float) + 9 * sizeof(uint32_t) + 1 + 12;

RwV3d Sub(const RwV3d& a, const RwV3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
RwV3d Cross(const RwV3d& a, const RwV3d& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const RwV3d& a, const RwV3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
RwV3d ToRw(const DT_Point3& p) { return {p.x, p.y, p.z}; }

bool IsOutside(const RwCamera* pCamera, const TBoundingSphere& sphere)
{
    RwSphere rwSphere;
    sphere.GetRwSphere(&rwSphere);
    return RwCameraFrustumTestSphere(pCamera, &rwSphere) == rwSPHEREOUTSIDE;
}

// The share of a level of the fog texture's 8-bit alpha below which the fog pass shows the fog's
// colour alone: a quarter, inside the half where the alpha rounds to 0.
constexpr float FOG_HIDDEN_ALPHA = 0.25f / 255.0f;

// The depth along the camera's view beyond which the depth effect's exponential-squared fog lets
// nothing of a model through: there the fog pass paints the far fog colour over whatever was
// drawn, as over a pixel where nothing was. No depth when the fog does not hide.
float FogHiddenDepth(bool bFogEnabled, float fDensity)
{
    if (!bFogEnabled || !(fDensity > 0.0f))
        return INFINITY;
    return std::sqrt(-std::log(FOG_HIDDEN_ALPHA)) / fDensity;
}

// Whether the sphere lies wholly beyond the depth along the camera's view.
bool IsBeyondDepth(const RwCamera* pCamera, const RwSphere& sphere, float fDepth)
{
    RwFrame* pFrame = fDepth < INFINITY ? RwCameraGetFrame(pCamera) : nullptr;
    if (pFrame == nullptr)
        return false;
    const RwMatrix* pView = RwFrameGetLTM(pFrame);
    return Dot(Sub(sphere.center, pView->pos), pView->at) - sphere.radius > fDepth;
}

// A skinned atomic's vertices follow its bones beyond its geometry's sphere: it is always drawn.
// Others are drawn when their sphere meets the view, up to the depth given.
bool IsInView(const RwCamera* pCamera, RpAtomic* pAtomic, float fDepth = INFINITY)
{
    RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    if (pGeometry != nullptr && RpSkinGeometryGetSkin(pGeometry) != nullptr)
        return true;
    const RwSphere* pSphere = RpAtomicGetBoundingSphere(pAtomic);
    return pSphere == nullptr ||
           (RwCameraFrustumTestSphere(pCamera, pSphere) != rwSPHEREOUTSIDE && !IsBeyondDepth(pCamera, *pSphere, fDepth));
}

// Whether the atomic is drawn in the pass: shaded ones in the shader passes, the others in the
// plain pass; in a light's pass only those the light's sphere meets, and of a part only when it
// meets the part's sphere too.
bool TakesPart(const TVisibleAtomic& visible, RpShaderRenderingMode ePass, const TBoundingSphere* pLightSphere)
{
    if (visible.bShaded != (ePass != eShaderRenderingMode_Disabled))
        return false;
    if (pLightSphere == nullptr)
        return true;
    if (visible.pPartSphere != nullptr && !visible.pPartSphere->Intersects(*pLightSphere))
        return false;
    return AtomicMeetsSphere(visible.pAtomic, *pLightSphere);
}

// Moves the stream past the rest of the chunk that ends at nEnd, whatever its reader left.
void SkipTo(RwStream* pStream, size_t nEnd)
{
    const size_t nPosition = _rwStreamTell(pStream);
    if (nPosition < nEnd)
        RwStreamSkip(pStream, static_cast<uint32_t>(nEnd - nPosition));
}

} // namespace

TLevel::~TLevel()
{
    RemovePartsFromWorld();
}

void TLevel::Initialize(bool bPropertiesRead)
{
    TActivityContainer::Initialize(bPropertiesRead);
    ApplySettings();
}

void TLevel::ApplySettings()
{
    if (m_pLevelClock.GetPtr() == nullptr) {
        auto* pClock = static_cast<TClock*>(TClock::GetFactory()->CreateInstance(0));
        m_pLevelClock.Assign(pClock);
        if (pClock != nullptr)
            pClock->Initialize(false);
    }
    SetFogStart(m_fFogStart);
    SetFogEnd(m_fFogEnd);
    SetFogDensity(m_fFogDensity);
    SetFogNearColor(m_FogNearColor.AsRwRGBAReal());
    SetFogFarColor(m_FogFarColor.AsRwRGBAReal());
    SetMipMapLodBias(m_fMipMapLodBias);
}

void TLevel::SetFogStart(float fStart)
{
    m_fFogStart = fStart;
    ShaderSetFogStart(fStart);
}

void TLevel::SetFogEnd(float fEnd)
{
    m_fFogEnd = fEnd;
    ShaderSetFogEnd(fEnd);
}

void TLevel::SetFogDensity(float fDensity)
{
    m_fFogDensity = fDensity;
    ShaderSetFogDensity(fDensity);
}

void TLevel::SetFogNearColor(const RwRGBAReal& color)
{
    m_FogNearColor.AsRwRGBAReal() = color;
    ShaderSetFogNearColor(color.red, color.green, color.blue, color.alpha);
}

void TLevel::SetFogFarColor(const RwRGBAReal& color)
{
    m_FogFarColor.AsRwRGBAReal() = color;
    ShaderSetFogFarColor(color.red, color.green, color.blue, color.alpha);
}

void TLevel::SetMipMapLodBias(float fBias)
{
    m_fMipMapLodBias = fBias;
    // Without an open device (tools, tests of the data) there are no texture stages to set.
    if (GraphicsGetDevice() == nullptr)
        return;
    for (uint32_t nStage = 0; nStage < MIPMAP_BIAS_STAGES; ++nStage)
        RwXboxSetCachedTextureStageState(nStage, TSS_MIPMAPLODBIAS, std::bit_cast<uint32_t>(fBias));
}

void TLevel::Update(float fFrameTime)
{
    if (TClock* pClock = m_pLevelClock.Get()) {
        pClock->Update();
        pClock->FireDueTimers();
    }
    TActivityContainer::Update(fFrameTime);
}

void TLevel::Start() {}

void TLevel::ResetLevelClock()
{
    if (TClock* pClock = m_pLevelClock.Get())
        pClock->Reset();
}

bool TLevel::Load(const char* pPath)
{
    // Without its scene root (the package's load named it) the level has no world to load into.
    TSceneRoot* pRoot = GetSceneRoot();
    if (pRoot == nullptr)
        return false;
    if (!TAV_ASSERT(pRoot->GetWorld() != NULL) || !TAV_ASSERT(m_Parts.empty()))
        return false;
    RwStream* pStm = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, pPath);
    if (!TAV_ASSERT(pStm != NULL))
        return false;

    uint32_t chunkLen = 0;
    uint32_t chunkVer = 0;
    if (RwStreamFindChunk(pStm, rwID_TEXDICTIONARY, &chunkLen, &chunkVer)) {
        const size_t nEnd = _rwStreamTell(pStm) + chunkLen;
        RwTexDictionary* pDict = RwTexDictionaryStreamRead(pStm);
        // A damaged dictionary fails the load (the kit has said why) and leaves the root's as it was.
        if (pDict == nullptr) {
            RwStreamClose(pStm, nullptr);
            return false;
        }
        pRoot->SetTexDictionary(pDict);
        RwTexDictionarySetCurrent(pDict);
        SkipTo(pStm, nEnd);
    }
    bool bRet = RwStreamFindChunk(pStm, LEVEL_CHUNK_ID, &chunkLen, &chunkVer);
    if (!bRet) {
        // Without a dictionary before the level chunk the searches ran past it: look again from the start.
        RwStreamClose(pStm, nullptr);
        pStm = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, pPath);
        bRet = pStm != nullptr && RwStreamFindChunk(pStm, LEVEL_CHUNK_ID, &chunkLen, &chunkVer);
    }
    const bool bRead = TAV_ASSERT_MSG(bRet, FormatAssertMessage("The level file \"%s\" holds no level", pPath)) &&
                       ReadParts(pStm, pRoot);
    const bool bClosed = pStm == nullptr || RwStreamClose(pStm, nullptr);
    return bRead && bClosed;
}

bool TLevel::ReadParts(RwStream* pStream, TSceneRoot* pRoot)
{
    // Reads stay inside the level chunk.
    RwStreamChunkScope chunk(pStream);
    uint32_t ulNumParts = 0;
    if (RwStreamReadInt32(pStream, reinterpret_cast<int32_t*>(&ulNumParts), sizeof(ulNumParts)) == nullptr) {
        _rwStreamReportBadData(pStream, "TLevel::Load", "level chunk without its part count");
        return false;
    }
    if (!_rwStreamCountFits(pStream, ulNumParts, MIN_PART_SIZE, "level part count"))
        return false;
    m_Parts = std::vector<TOctreePart>(ulNumParts);
    for (TOctreePart& part : m_Parts) {
        if (!part.Read(pStream)) {
            RemovePartsFromWorld();
            m_Parts.clear();
            return false;
        }
        RpWorldAddClump(pRoot->GetWorld(), part.GetClumpAsset()->GetRpClump());
    }
    return true;
}

void TLevel::RemovePartsFromWorld()
{
    for (const TOctreePart& part : m_Parts) {
        TClumpAsset* pAsset = part.GetClumpAsset();
        RpClump* pClump = pAsset != nullptr ? pAsset->GetRpClump() : nullptr;
        if (pClump != nullptr && RpClumpGetWorld(pClump) != nullptr)
            RpWorldRemoveClump(RpClumpGetWorld(pClump), pClump);
    }
}

void TLevel::RenderAll()
{
    Render();
    RenderDebug();
}

void TLevel::Render()
{
    // Without a camera that can draw (the package's check named what it lacks) the level stands
    // idle on the screen.
    TSceneCamera* pCamera = m_pSceneCamera.GetLivePtr();
    if (pCamera == nullptr || !pCamera->BeginUpdate())
        return;
    const RwRGBAReal& fade = m_FadeColor.AsRwRGBAReal();
    ShaderSetFadeColor(fade.red, fade.green, fade.blue, fade.alpha);
    ShaderSetFadeFactor(m_fFadeFactor);
    // Every frame, fog on or off: the depth pass writes into the fog texture either way.
    ShaderPrepareFogPass();
    RenderWorld();
    if (m_bFogEnabled)
        ShaderRenderFogPass();
    TActivityContainer::Render();
    pCamera->EndUpdate();
}

void TLevel::RenderWorld()
{
    TSceneRoot* pRoot = GetSceneRoot();
    if (pRoot == nullptr)
        return;
    if (!TAV_ASSERT_MSG(pRoot->GetWorld() != NULL, "m_pSceneRoot -> GetWorld ( ) != NULL"))
        return;
    // The scene camera, between its begin and end update; without one nothing can be culled or drawn.
    const RwCamera* pCamera = RwCameraGetCurrentCamera();
    if (pCamera == nullptr)
        return;
    m_VisibleAtomics.clear();
    CollectVisibleAtomics(pCamera, m_VisibleAtomics);
    GraphicsSetRenderState(RS_CULLMODE, CULL_CW);

    // The depth pass draws nothing but depth: the fog texture stays its render target throughout.
    ShaderHoldFogTexture();
    RenderPass(eShaderRenderingMode_Depth, m_VisibleAtomics, nullptr);
    ShaderReleaseFogTexture();
    for (TSceneLight* pLight : pRoot->GetWorldLights()) {
        RpLight* pRpLight = pLight->GetRpLight();
        if (pRpLight == nullptr || RpLightGetType(pRpLight) != rpLIGHTPOINT)
            continue;
        const float fRadius = RpLightGetRadius(pRpLight);
        const TBoundingSphere lightSphere(RwFrameGetLTM(RpLightGetFrame(pRpLight))->pos, fRadius);
        if (IsOutside(pCamera, lightSphere))
            continue;
        const RwV3d& vCentre = lightSphere.GetCenter();
        const float aPosition[4] = {vCentre.x, vCentre.y, vCentre.z, 1.0f / fRadius};
        RpShaderSetRS(eShaderRS_LightPosition, aPosition);
        RpShaderSetRS(eShaderRS_LightColor, &RpLightGetColor(pRpLight)->red);
        RpShaderSetRS(eShaderRS_LightSpecColor, &pLight->GetLightSpecColor().red);
        // Only the pixels the light can reach are drawn, when it reaches any.
        m_LightScissor.Begin(vCentre, aPosition[3]);
        for (const TVisibleAtomic& visible : m_VisibleAtomics)
            if (TakesPart(visible, eShaderRenderingMode_PointLight, &lightSphere))
                m_LightScissor.AddAtomic(visible.pAtomic);
        Platform::DeviceRect rect;
        if (!m_LightScissor.GetRect(rect))
            continue;
        GraphicsSetScissor(&rect);
        RenderPass(eShaderRenderingMode_PointLight, m_VisibleAtomics, &lightSphere);
        GraphicsSetScissor(nullptr);
    }
    RenderPass(eShaderRenderingMode_Base, m_VisibleAtomics, nullptr);
    RenderPass(eShaderRenderingMode_Disabled, m_VisibleAtomics, nullptr);
}

void TLevel::CollectVisibleAtomics(const RwCamera* pCamera, std::vector<TVisibleAtomic>& atomics) const
{
    const auto addClump = [&](RpClump* pClump, bool bShaded, const TBoundingSphere* pPartSphere) {
        for (RpAtomic* pAtomic : pClump->atomics)
            if (IsInView(pCamera, pAtomic))
                atomics.push_back({pAtomic, bShaded, pPartSphere});
    };
    // The level's parts that the fog hides whole are not drawn: the fog pass paints the same colour
    // where they would be. What moves in the level is drawn wherever it is, as it may be drawn
    // after the fog pass.
    const float fHiddenDepth = FogHiddenDepth(m_bFogEnabled, m_fFogDensity);
    for (const TOctreePart& part : m_Parts) {
        if (IsOutside(pCamera, part.GetBoundingSphere()))
            continue;
        TClumpAsset* pClump = part.GetClumpAsset();
        if (!TAV_ASSERT(pClump != NULL))
            continue;
        for (RpAtomic* pAtomic : pClump->GetRpClump()->atomics)
            if (IsInView(pCamera, pAtomic, fHiddenDepth))
                atomics.push_back({pAtomic, pClump->GetUseShaders(), &part.GetBoundingSphere()});
    }
    TSceneRoot* pRoot = m_pSceneRoot.GetLivePtr();
    if (pRoot == nullptr)
        return;
    std::vector<TSceneElement*> bodies;
    pRoot->CollectElements(bodies, ESceneElementType_Body);
    for (TSceneElement* pElement : bodies) {
        auto* pBody = static_cast<TSceneBody*>(pElement);
        if (!TAV_ASSERT(pBody != NULL) || !pBody->GetVisible())
            continue;
        // A body without an asset has no pass to take part in; one whose model was refused has no
        // clone and is not drawn (its initialisation reported it).
        const TClumpAsset* pAsset = pBody->GetClumpAsset();
        RpClump* pClump = pBody->GetRpClump();
        if (pAsset != nullptr && pClump != nullptr)
            addClump(pClump, pAsset->GetUseShaders(), nullptr);
    }
}

void TLevel::RenderPass(RpShaderRenderingMode ePass, const std::vector<TVisibleAtomic>& atomics,
                        const TBoundingSphere* pLightSphere)
{
    if (!RpShaderSetRenderingMode(ePass))
        return;
    for (const TVisibleAtomic& visible : atomics)
        if (TakesPart(visible, ePass, pLightSphere))
            RpAtomicRender(visible.pAtomic);
}

bool TLevel::IntersectSegment(const std::vector<TOctreePart>& parts, TLevelCollisionInfo& info)
{
    const RwV3d vBegin = ToRw(info.p3Start);
    const RwV3d vEnd = ToRw(info.p3End);
    float fraction = NO_HIT;
    info.fT = fraction;
    TAABB aabb;
    aabb.Extend(vBegin);
    aabb.Extend(vEnd);
    // A coordinate that is not a number leaves the box empty.
    if (!TAV_ASSERT(aabb.IsOK()))
        return false;
    // Cleared for each part; kept to spare an allocation per cast (casts run on the main thread).
    static TPolygonList s_Polygons;
    for (const TOctreePart& part : parts) {
        s_Polygons.clear();
        part.CollectPolygons(aabb, s_Polygons, 0);
        for (const TPolygon* pPolygon : s_Polygons) {
            const RwV3d* pCorners = pPolygon->GetVertices();
            for (int32_t i = 1; i + 1 < pPolygon->GetNumVertices(); ++i) {
                const float t = IntersectSegmentTriangle(pCorners[0], pCorners[i], pCorners[i + 1], vBegin, vEnd);
                if (t > 0.0f && t < fraction)
                    fraction = t;
            }
        }
    }
    info.fT = fraction;
    if (!(fraction >= 0.0f && fraction <= 1.0f))
        return false;
    const RwV3d vDelta = Sub(vEnd, vBegin);
    info.p3Hit = {vBegin.x + vDelta.x * fraction, vBegin.y + vDelta.y * fraction, vBegin.z + vDelta.z * fraction};
    return true;
}

float IntersectSegmentTriangle(const RwV3d& p0, const RwV3d& p1, const RwV3d& p2, const RwV3d& a, const RwV3d& b)
{
    const RwV3d D = Sub(a, b);
    const RwV3d E1 = Sub(p1, p0);
    const RwV3d E2 = Sub(p2, p0);
    const RwV3d T = Sub(a, p0);
    const RwV3d vNormal = Cross(E1, E2);
    const float det = Dot(D, vNormal);
    if (std::fabs(det) < PARALLEL_EPSILON)
        return -1.0f;
    const float inv = 1.0f / det;
    const float t = Dot(T, vNormal) * inv;
    if (t < 0.0f || t > 1.0f)
        return t;
    const float u = Dot(D, Cross(T, E2)) * inv;
    const float v = Dot(D, Cross(E1, T)) * inv;
    if (u + v > 1.0f || u < 0.0f || v < 0.0f)
        return -1.0f;
    return t;
}
