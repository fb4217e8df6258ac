#include "TAV/Sound/SoundSample.h"

#include "TAV/Core/PathResolver.h"
#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Sound/SoundMgr.h"

TAV_IMPLEMENT_CLASS(TSoundSample, TInstance, FACTORY_PRIORITY_SOUND_SAMPLE, 1);

namespace {

const TEnumEntry s_aPlaybackTypeEntries[] = {
    {"SOUND_PLAYBACKMODE_NORMAL", SOUND_PLAYBACKMODE_NORMAL},
    {"SOUND_PLAYBACKMODE_STREAMED", SOUND_PLAYBACKMODE_STREAMED},
    {nullptr, 0},
};

const TEnumTable s_PlaybackTypeTable = {"ESoundPlaybackType", 2, s_aPlaybackTypeEntries};

} // namespace

TAV_PROPERTIES(TSoundSample) {
    TAV_REQUIRED_PROPERTY(STRING, "FileName", GetFileName);
    TAV_PROPERTY(BOOLEAN, "Looping", GetLooping);
    TAV_PROPERTY(BOOLEAN, "Is3D", Is3D);
    TAV_ENUM_PROPERTY("PlaybackType", s_PlaybackTypeTable, GetPlaybackType);
    TAV_PROPERTY(REAL, "MinDistance", GetMinDistance, SetMinDistance);
    TAV_PROPERTY(REAL, "MaxDistance", GetMaxDistance, SetMaxDistance);
    TAV_REQUIRED_PROPERTY(POINTER, "SoundMgr", GetSoundMgr);
}

TSoundSample::~TSoundSample()
{
    // The handles say how the sound was loaded, whatever the playback type reads now; the
    // stream's sample goes with the stream.
    if (m_pStream != nullptr)
        AudioKit::CloseStream(m_pStream);
    else if (m_pSample != nullptr)
        AudioKit::FreeSample(m_pSample);
    if (TSoundMgr* pMgr = m_pSoundMgr.GetLivePtr())
        pMgr->RemoveSample(this);
}

void TSoundSample::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // A package that left the manager unset named it at load; code that did has no other report.
    if (!bPropertiesRead)
        TAV_ASSERT(m_pSoundMgr != NULL);
    // Read back over itself (a saved sample loaded again), the sample keeps the sound it loaded,
    // at the distances read.
    if (m_pSample != nullptr) {
        SendDistances();
        return;
    }
    Load();
}

uint32_t TSoundSample::KitMode(bool bLooping, bool bIs3D)
{
    return (bLooping ? AudioKit::AUDIO_MODE_LOOP_ON : AudioKit::AUDIO_MODE_LOOP_OFF) |
           (bIs3D ? AudioKit::AUDIO_MODE_3D : AudioKit::AUDIO_MODE_2D);
}

void TSoundSample::Load()
{
    // Without its manager (named at load) the sample still plays, outside the manager's list.
    if (TSoundMgr* pMgr = m_pSoundMgr.GetLivePtr())
        pMgr->AddSample(this);
    const uint32_t nMode = KitMode(m_bLooping, m_bIs3D);
    // A sample without a file (one of another kind reads as none, named as its package loaded)
    // stays silent; a path that leaves the data drive has been reported by the resolver and
    // resolves to nothing.
    if (m_sFileName.IsEmpty())
        return;
    const char* pPath = GetDataPath(m_sFileName);
    if (*pPath == '\0')
        return;
    if (m_ePlaybackType == SOUND_PLAYBACKMODE_STREAMED) {
        m_pStream = AudioKit::OpenStream(pPath, nMode);
        if (m_pStream != nullptr)
            m_pSample = AudioKit::GetStreamSample(m_pStream);
    } else {
        m_pSample = AudioKit::LoadSample(pPath, nMode);
    }
    if (m_pSample != nullptr)
        SendDistances();
}

void TSoundSample::SendDistances() { AudioKit::SetSampleDistances(m_pSample, m_fMinDistance, m_fMaxDistance); }

void TSoundSample::SetMinDistance(float fDistance)
{
    m_fMinDistance = fDistance;
    if (m_pSample != nullptr)
        SendDistances();
}

void TSoundSample::SetMaxDistance(float fDistance)
{
    m_fMaxDistance = fDistance;
    if (m_pSample != nullptr)
        SendDistances();
}

TAV_IMPLEMENT_FIELDS(TSoundSample, TInstance);

template <class TArchive>
void TSoundSample::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "FileName", AsFilePath(m_sFileName, EDataFileKind::SOUND));
    ExchangeNamedValue(pArchive, "Looping", m_bLooping);
    ExchangeNamedValue(pArchive, "Is3D", m_bIs3D);
    ExchangeNamedValue(pArchive, "PlaybackType", AsEnum(m_ePlaybackType, s_PlaybackTypeTable));
    ExchangeNamedValue(pArchive, "MinDistance", m_fMinDistance);
    ExchangeNamedValue(pArchive, "MaxDistance", m_fMaxDistance);
    ExchangeNamedValue(pArchive, "SoundMgr", m_pSoundMgr);
}
