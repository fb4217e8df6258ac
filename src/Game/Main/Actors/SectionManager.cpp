/*
 * Keeps weak links to the current section script and to a start section copied from it. A script
 * hands itself in through SetSectionScript, and section changes are passed on to whichever script
 * is then alive.
 */
#include "Game/Main/Actors/SectionManager.h"

#include "Game/Main/Actors/SectionScript.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TSectionManager, TActivity, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_FIELDS(TSectionManager, TActivity);

TAV_PROPERTIES(TSectionManager) {
    TAV_PROPERTY(POINTER, "StartSection", GetStartSection, SetStartSection);
    TAV_PROPERTY(POINTER, "SectionScript", GetSectionScript, SetSectionScript);
}

template <class TArchive>
void TSectionManager::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "StartSection", m_pStartSection);
    ExchangeNamedValue(pArchive, "SectionScript", m_pSectionScript);
}

// A null script is refused before anything changes, so the previous one stays. The start section
// is copied now; a later change in the script does not reach this copy.
void TSectionManager::SetSectionScript(TSectionScript* pSectionScript)
{
    if (!TAV_ASSERT(pSectionScript != NULL))
        return;
    m_pSectionScript.Assign(pSectionScript);
    if (TAV_ASSERT(m_pSectionScript != NULL))
        m_pStartSection.Assign(pSectionScript->GetStartSection());
}

void TSectionManager::SetStartSection(TFlowSection* pStartSection) { m_pStartSection.Assign(pStartSection); }

void TSectionManager::AddSection(TFlowSection* pSection)
{
    // Without a live script the section is dropped silently.
    if (TSectionScript* pScript = GetSectionScript())
        pScript->AddSection(pSection);
}

void TSectionManager::RemoveSection(TFlowSection* pSection)
{
    if (TSectionScript* pScript = GetSectionScript())
        pScript->RemoveSection(pSection);
}
