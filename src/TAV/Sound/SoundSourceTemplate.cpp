/*
 * Registers a kind of sound with its manager and works out the group part of a voice's volume.
 * Initialize joins the manager's templates and the destructor leaves them, both through the live
 * manager pointer. TSoundSource::SetVolume calls GetGroupVolume whenever it sends a held channel's
 * volume to the kit, so a changed group volume reaches a playing voice only when that voice's
 * volume is sent again.
 */
#include "TAV/Sound/SoundSourceTemplate.h"

#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/FieldExchange.h"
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
    TAV_REQUIRED_PROPERTY(POINTER, "SoundMgr", GetSoundMgr);
    TAV_REQUIRED_PROPERTY(POINTER, "Sample", GetSample);
    TAV_LIST_PROPERTY(POINTER, "SoundGroupList", GetSoundGroupList);
}

TSoundSourceTemplate::~TSoundSourceTemplate()
{
    if (TSoundMgr* pSoundMgr = m_pSoundMgr.GetLivePtr())
        pSoundMgr->RemoveSourceTemplate(this);
}

void TSoundSourceTemplate::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // Stored ahead of the early return below, because TSoundSource::Play asks IsReadFromPackage to
    // choose between silence and an assert.
    m_bReadFromPackage = bPropertiesRead;
    // A package's template without its manager was named at load; code that made one without has
    // no other report of it.
    if (!bPropertiesRead && !TAV_ASSERT(m_pSoundMgr != NULL))
        return;
    // A package's template without a live manager gets this far and simply joins no list.
    if (TSoundMgr* pSoundMgr = m_pSoundMgr.GetLivePtr())
        pSoundMgr->AddSourceTemplate(this);
}

float TSoundSourceTemplate::GetGroupVolume() const
{
    // Starting from 1.0 makes an empty list neutral, and a missing group leaves the product alone:
    // live groups at 0.5 and 0.8 plus one missing entry give 0.4.
    float fVolume = 1.0f;
    for (const TRawPtr<TSoundGroup>& pGroup : m_SoundGroupList) {
        if (const TSoundGroup* pLive = pGroup.GetLivePtr())
            fVolume *= pLive->GetVolume();
        else
            WarnOfMissingGroup();
    }
    return fVolume;
}

void TSoundSourceTemplate::WarnOfMissingGroup() const
{
    // Volumes are applied at every play and every volume change: one warning tells it all.
    if (m_bToldOfMissingGroup)
        return;
    m_bToldOfMissingGroup = true;
    DebugPrint("WARNING: sound template $%08" PRIX32 " '%s' lists a sound group that does not exist; it is skipped\n",
               GetId(), PrintableName(GetName()));
}

TAV_IMPLEMENT_FIELDS(TSoundSourceTemplate, TInstance);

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
