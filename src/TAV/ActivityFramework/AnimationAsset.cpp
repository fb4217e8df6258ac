/*
 * Keeps one keyframe animation in memory and converts the times that game code gives into its
 * seconds. Reading the properties from an archive ends with loading the file, and a direct load
 * goes through the same ReadFile, which drops the old animation, takes the duration from the file
 * and makes a delta animation relative. MapTime scales and clamps by that duration.
 */
#include "TAV/ActivityFramework/AnimationAsset.h"

#include "TAV/ActivityFramework/AnimationUtilities.h"
#include "TAV/Core/AssetPath.h"
#include "TAV/Core/PathResolver.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <type_traits>

TAV_IMPLEMENT_CLASS(TAnimationAsset, TInstance, FACTORY_PRIORITY_ACTIVITY, 1);
TAV_IMPLEMENT_FIELDS(TAnimationAsset, TInstance);

TAV_PROPERTIES(TAnimationAsset) {
    TAV_PROPERTY(BOOLEAN, "IsDelta", GetIsDelta, SetIsDelta);
    TAV_REQUIRED_PROPERTY(STRING, "Filename", GetFilename, SetFilename);
    TAV_PROPERTY(INTEGER, "Timing", GetTiming, SetTiming);
    TAV_PROPERTY(REAL, "AnimDuration", GetAnimDuration, SetAnimDuration);
}

template <class TArchive>
void TAnimationAsset::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "IsDelta", m_bIsDelta);
    ExchangeNamedValue(pArchive, "Filename", AsFilePath(m_sFilename, EDataFileKind::ANIMATION));
    ExchangeNamedValue(pArchive, "Timing", m_nTiming);
    ExchangeNamedValue(pArchive, "AnimDuration", m_fAnimDuration);
    // Comes last because loading needs the file name, delta flag and timing read above; a
    // successful load then replaces the AnimDuration just read with the file's own.
    if constexpr (std::is_same_v<TArchive, IArchiveReader>)
        LoadFromFilename(pArchive);
}

TAnimationAsset::~TAnimationAsset() { Unload(); }

float TAnimationAsset::MapTime(float fTime, bool bClamp) const
{
    float fResult = fTime;
    // With a duration of 4, a time of -0.5 becomes 0.25 * 4 = 1 second here; in the branch below
    // 0.25 gives the same.
    if (m_nTiming == ETiming_MinusOneToOne)
        fResult = (fTime * 0.5f + 0.5f) * m_fAnimDuration;
    else if (m_nTiming == ETiming_ZeroToOne)
        fResult = fTime * m_fAnimDuration;
    if (bClamp) {
        if (fResult < 0.0f)
            fResult = 0.0f;
        if (fResult > m_fAnimDuration)
            fResult = m_fAnimDuration;
    }
    return fResult;
}

void TAnimationAsset::LoadFromFilename(IArchiveReader* pReader)
{
    m_bReadFromPackage = true;
    // The reader has named a file that is not there; the asset then stays without animation.
    if (ResolveAssetPath(pReader, m_sFilename.GetString(), decltype(m_sFilename)::MAX_LENGTH, ".anm", nullptr, nullptr,
                         false))
        ReadFile();
}

void TAnimationAsset::Load()
{
    if (!ReadFile())
        TAV_ASSERT(m_Anim != NULL);
}

bool TAnimationAsset::ReadFile()
{
    Unload();
    m_Anim = ReadAnimationFile(GetDataPath(m_sFilename.GetString()));
    if (m_Anim == nullptr)
        return false;
    m_fAnimDuration = m_Anim->duration;
    if (!m_bIsDelta)
        return true;
    // The animation begins with one keyframe per node at time 0.
    const int32_t nNodes = RtAnimAnimationGetNumNodes(m_Anim);
    // Needs the duration set above: 4 seconds with timing 1 put the reference at 2 seconds.
    const float fReference = m_nTiming == ETiming_MinusOneToOne ? m_fAnimDuration / 2.0f : 0.0f;
    RtAnimAnimationMakeDelta(m_Anim, nNodes, fReference);
    return true;
}

void TAnimationAsset::Unload()
{
    if (m_Anim == nullptr)
        return;
    RtAnimAnimationDestroy(m_Anim);
    // Makes a second Unload, such as the destructor's, do nothing instead of destroying the
    // animation twice.
    m_Anim = nullptr;
}
