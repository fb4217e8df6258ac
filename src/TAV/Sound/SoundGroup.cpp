#include "TAV/Sound/SoundGroup.h"

#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/FieldExchange.h"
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

TAV_IMPLEMENT_FIELDS(TSoundGroup, TInstance);

template <class TArchive>
void TSoundGroup::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Volume", m_fVolume);
    ExchangeNamedValue(pArchive, "SoundMgr", m_pSoundMgr);
}
