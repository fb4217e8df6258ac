#include "TAV/Sound/SoundSourceTemplate.h"

#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Sound/SoundGroup.h"
#include "TAV/Sound/SoundMgr.h"
#include "TAV/Sound/SoundSample.h"

#include <cinttypes>

TAV_IMPLEMENT_CLASS(TSoundSourceTemplate, TInstance, FACTORY_PRIORITY_SOUND_LISTENER, 1);

TAV_PROPERTIES(TSoundSourceTemplate) {
    TAV_PROPERTY(REAL, "Volume", GetVolume, SetVolume);
    TAV_PROPERTY(BOOLEAN, "ReverbEnabled", GetReverbEnabled);
    TAV_PROPERTY(INTEGER, "Priority", GetPriority);
    TAV_PROPERTY(POINTER, "SoundMgr", GetSoundMgr);
    TAV_PROPERTY(POINTER, "Sample", GetSample);
    TAV_LIST_PROPERTY(POINTER, "SoundGroupList", GetSoundGroupList);
}

TSoundSourceTemplate::~TSoundSourceTemplate()
{
    if (!TAV_ASSERT(m_pSoundMgr != NULL))
        return;
    if (TSoundMgr* pSoundMgr = m_pSoundMgr.Get())
        pSoundMgr->RemoveSourceTemplate(this);
}

void TSoundSourceTemplate::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    if (!TAV_ASSERT(m_pSoundMgr != NULL))
        return;
    if (TSoundMgr* pSoundMgr = m_pSoundMgr.Get())
        pSoundMgr->AddSourceTemplate(this);
}

float TSoundSourceTemplate::GetGroupVolume() const
{
    float fVolume = 1.0f;
    for (const TRawPtr<TSoundGroup>& pGroup : m_SoundGroupList) {
        if (const TSoundGroup* pLive = pGroup.GetLivePtr())
            fVolume *= pLive->GetVolume();
        else
            DebugPrint("WARNING: sound template $%08" PRIX32 " '%s' lists a sound group that does not exist; it is "
                       "skipped\n",
                       GetId(), PrintableName(GetName()));
    }
    return fVolume;
}

template <class TArchive>
void TSoundSourceTemplate::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Volume", m_fVolume);
    ExchangeNamedValue(pArchive, "ReverbEnabled", m_bReverbEnabled);
    ExchangeNamedValue(pArchive, "Priority", m_nPriority);
    ExchangeNamedValue(pArchive, "SoundMgr", m_pSoundMgr);
    ExchangeNamedValue(pArchive, "Sample", m_pSample);
    ExchangeNamedValue(pArchive, "SoundGroupList", "Group", m_SoundGroupList);
}

void TSoundSourceTemplate::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    ExchangeProperties(pWriter);
}

void TSoundSourceTemplate::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    ExchangeProperties(pReader);
}

void TSoundSourceTemplate::WriteSnapshot(TSnapshot* pSnapshot)
{
    TInstance::WriteSnapshot(pSnapshot);
    SnapshotWrite(pSnapshot, m_fVolume);
    SnapshotWrite(pSnapshot, m_bReverbEnabled);
    SnapshotWrite(pSnapshot, m_nPriority);
    SnapshotWrite(pSnapshot, m_pSoundMgr);
    SnapshotWrite(pSnapshot, m_pSample);
    SnapshotWriteInstances(pSnapshot, m_SoundGroupList);
}

void TSoundSourceTemplate::ReadSnapshot(TSnapshot* pSnapshot)
{
    TInstance::ReadSnapshot(pSnapshot);
    SnapshotRead(pSnapshot, m_fVolume);
    SnapshotRead(pSnapshot, m_bReverbEnabled);
    SnapshotRead(pSnapshot, m_nPriority);
    SnapshotRead(pSnapshot, m_pSoundMgr);
    SnapshotRead(pSnapshot, m_pSample);
    m_SoundGroupList.clear();
    SnapshotReadInstances<TSoundGroup>(pSnapshot, [this](TSoundGroup* pGroup) { m_SoundGroupList.emplace_back(pGroup); });
}
