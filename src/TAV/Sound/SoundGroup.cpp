#include "TAV/Sound/SoundGroup.h"

#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"
#include "TAV/Sound/SoundMgr.h"

TAV_IMPLEMENT_CLASS(TSoundGroup, TInstance, FACTORY_PRIORITY_SOUND_SAMPLE, 1);

TAV_PROPERTIES(TSoundGroup) {
    TAV_PROPERTY(REAL, "Volume", GetVolume, SetVolume);
    TAV_REQUIRED_PROPERTY(POINTER, "SoundMgr", GetSoundMgr);
}

TSoundGroup::~TSoundGroup()
{
    if (TSoundMgr* pMgr = m_pSoundMgr.GetLivePtr())
        pMgr->RemoveGroup(this);
}

void TSoundGroup::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // A package that left the manager unset named it at load; code that did has no other report.
    if (!bPropertiesRead)
        TAV_ASSERT(m_pSoundMgr != NULL);
    // Without its manager (named at load) the group still scales its templates' volumes.
    if (TSoundMgr* pMgr = m_pSoundMgr.GetLivePtr())
        pMgr->AddGroup(this);
}

TAV_IMPLEMENT_FIELDS(TSoundGroup, TInstance);

template <class TArchive>
void TSoundGroup::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Volume", m_fVolume);
    ExchangeNamedValue(pArchive, "SoundMgr", m_pSoundMgr);
}
