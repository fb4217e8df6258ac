#include "TAV/Sound/SoundGroup.h"

#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Sound/SoundMgr.h"

TAV_IMPLEMENT_CLASS(TSoundGroup, TInstance, FACTORY_PRIORITY_SOUND_SAMPLE, 1);

TAV_PROPERTIES(TSoundGroup) {
    TAV_PROPERTY(REAL, "Volume", GetVolume, SetVolume);
    TAV_PROPERTY(POINTER, "SoundMgr", GetSoundMgr);
}

TSoundGroup::~TSoundGroup()
{
    if (TSoundMgr* pMgr = m_pSoundMgr.Get())
        pMgr->RemoveGroup(this);
}

void TSoundGroup::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    if (TSoundMgr* pMgr = m_pSoundMgr.Get())
        pMgr->AddGroup(this);
}

template <class TArchive>
void TSoundGroup::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Volume", m_fVolume);
    ExchangeNamedValue(pArchive, "SoundMgr", m_pSoundMgr);
}

void TSoundGroup::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    ExchangeProperties(pWriter);
}

void TSoundGroup::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    ExchangeProperties(pReader);
}

void TSoundGroup::WriteSnapshot(TSnapshot* pSnapshot)
{
    TInstance::WriteSnapshot(pSnapshot);
    SnapshotWrite(pSnapshot, m_fVolume);
    SnapshotWrite(pSnapshot, m_pSoundMgr);
}

void TSoundGroup::ReadSnapshot(TSnapshot* pSnapshot)
{
    TInstance::ReadSnapshot(pSnapshot);
    SnapshotRead(pSnapshot, m_fVolume);
    SnapshotRead(pSnapshot, m_pSoundMgr);
}
