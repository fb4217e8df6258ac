#include "Game/Graphics/ClumpAsset.h"

#include "Game/Engine/Scene/BoundingSphere.h"
#include "Game/Shader/Xbox/ShaderXboxSkin.h"
#include "Kits/RenderWare/RpClumpStream.h"
#include "Kits/RenderWare/RwStream.h"
#include "TAV/Core/ArchiveReader.h"
#include "TAV/Core/AssetPath.h"
#include "TAV/Core/PathResolver.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <type_traits>

TAV_IMPLEMENT_CLASS(TClumpAsset, TInstance, FACTORY_PRIORITY_LEVEL, 1);
TAV_IMPLEMENT_FIELDS(TClumpAsset, TInstance);

TAV_PROPERTIES(TClumpAsset) {
    TAV_PROPERTY(BOOLEAN, "UseShaderPlugin", GetUseShaderPlugin, SetUseShaderPlugin);
    TAV_PROPERTY(BOOLEAN, "UseShaders", GetUseShaders, SetUseShaders);
    TAV_REQUIRED_PROPERTY(STRING, "Path", GetPath, SetPath);
    TAV_PROPERTY(BOOLEAN, "UseConnectivityData", GetUseConnectivityData, SetUseConnectivityData);
}

template <class TArchive>
void TClumpAsset::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "UseShaderPlugin", m_bUseShaderPlugin);
    ExchangeNamedValue(pArchive, "UseShaders", m_bUseShaders);
    ExchangeNamedValue(pArchive, "Path", AsFilePath(m_sPath, EDataFileKind::MODEL));
    // Loaded while the path's line is the reader's: a model file that is not there, or is no
    // model, is named there. The reader named a path that names no file, and the package line
    // of a path left empty; the asset then stays empty.
    if constexpr (std::is_same_v<TArchive, IArchiveReader>) {
        // Read back over itself (a saved asset loaded again), the asset keeps the clump it holds,
        // which the bodies' clones were made from.
        if (!m_sPath.IsEmpty() &&
            ResolveAssetPath(pArchive, m_sPath.GetString(), decltype(m_sPath)::MAX_LENGTH, ".dff", "", "", false) &&
            m_pRpClump == nullptr)
            Load(pArchive);
    }
    ExchangeNamedValue(pArchive, "UseConnectivityData", m_bUseConnectivityData);
    if constexpr (std::is_same_v<TArchive, TSnapshotReading>) {
        // An asset that holds its clump keeps it; one read from a stream has no file to load.
        if (m_pRpClump == nullptr && !m_sPath.IsEmpty())
            Load();
    }
}

TClumpAsset::~TClumpAsset()
{
    if (m_pRpClump == nullptr)
        return;
    TAV_ASSERT_MSG(RpClumpGetWorld(m_pRpClump) == NULL, "Clump asset is still added to world on destruction");
    if (RwFrame* pFrame = RpClumpGetFrame(m_pRpClump); pFrame != nullptr && RwFrameGetParent(pFrame) != nullptr)
        RwFrameRemoveChild(pFrame);
    RpClumpDestroy(m_pRpClump);
    m_pRpClump = nullptr;
}

void TClumpAsset::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    if (!bPropertiesRead && !m_sPath.IsEmpty() && m_pRpClump == nullptr)
        Load();
}

void TClumpAsset::Load(IArchiveReader* pReader)
{
    const bool bEmpty = TAV_ASSERT(m_pRpClump == NULL);
    if (!TAV_ASSERT(!m_sPath.IsEmpty()) || !bEmpty)
        return;
    RwStream* pStream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, GetDataPath(m_sPath));
    if (!TAV_ASSERT(pStream != NULL))
        return;
    // The kit tells what is wrong and where in the stream; these name the file as the package does.
    if (!RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr))
        TellLoadFailure(pReader, "holds no model");
    else if (m_pRpClump = RpClumpStreamRead(pStream); m_pRpClump == nullptr)
        TellLoadFailure(pReader, "could not be read");
    RwStreamClose(pStream, nullptr);
    if (m_pRpClump != nullptr)
        PrepareAtomics();
}

void TClumpAsset::TellLoadFailure(IArchiveReader* pReader, const char* pWhy) const
{
    if (pReader != nullptr)
        ArchiveError(pReader, "The model file \"%s\" %s", m_sPath.GetString(), pWhy);
    else
        TAV_ASSERT_MSG(false, FormatAssertMessage("The model file \"%s\" %s", m_sPath.GetString(), pWhy));
}

void TClumpAsset::ReadFromStream(RwStream* pStream)
{
    const bool bEmpty = TAV_ASSERT(m_pRpClump == NULL);
    if (!TAV_ASSERT(m_sPath.IsEmpty()) || !bEmpty)
        return;
    m_pRpClump = RpClumpStreamRead(pStream);
    if (TAV_ASSERT(m_pRpClump != NULL))
        PrepareAtomics();
}

RpClump* TClumpAsset::CloneClump() const
{
    if (!TAV_ASSERT(m_pRpClump != NULL))
        return nullptr;
    return RpClumpClone(m_pRpClump);
}

void TClumpAsset::PrepareAtomics()
{
    if (!m_bUseShaderPlugin)
        return;
    for (RpAtomic* pAtomic : m_pRpClump->atomics)
        RpNormMapAtomicInitialize(pAtomic, eShaderAtomicPipeline_Static);
}

void RenderClump(RpClump* pClump, const TBoundingSphere* pLightSphere)
{
    for (RpAtomic* pAtomic : pClump->atomics) {
        if (pLightSphere == nullptr || AtomicMeetsSphere(pAtomic, *pLightSphere))
            RpAtomicRender(pAtomic);
    }
}

bool AtomicMeetsSphere(RpAtomic* pAtomic, const TBoundingSphere& sphere)
{
    // The kit answers the sphere placed by the atomic's frame.
    const RwSphere* pSphere = RpAtomicGetBoundingSphere(pAtomic);
    return pSphere != nullptr && TBoundingSphere(pSphere->center, pSphere->radius).Intersects(sphere);
}
