/*
 * Steers a flow marker through three events that the script both owns and listens to. Initialize
 * registers the script with its manager and subscribes each handler to its event; from then on,
 * firing an event with a marker moves that marker. The end handler fires the begin event, so a
 * finished run loops back to the start section, while the next handler follows the active
 * section's start spline. Both moves set the active section first and then restart the marker.
 */
#include "Game/Main/Actors/SectionScript.h"

#include "Game/Main/Actors/SectionManager.h"
#include "Game/Main/SceneElements/FlowMarker.h"
#include "Game/Main/SceneElements/FlowSection.h"
#include "Game/Main/SceneElements/FlowSpline.h"
#include "TAV/Core/CookieList.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Core/FastCast.h"
#include "TAV/Design/EventHandlerValue.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>

namespace {

// The constructor picks its handlers' methods from this table by index 0, 1 and 2, so a reordered
// row would bind a handler to the wrong method.
const TMethodEntry s_aSectionScriptMethods[] = {
    MethodEntry("OnBeginOfSectionScript", "MBeginOfSectionScriptHandler", &TSectionScript::OnBeginOfSectionScript),
    MethodEntry("OnEndOfSectionScript", "MEndOfSectionScriptHandler", &TSectionScript::OnEndOfSectionScript),
    MethodEntry("OnNextSectionScript", "MNextSectionScriptHandler", &TSectionScript::OnNextSectionScript),
    {nullptr, nullptr, nullptr, nullptr},
};

const TFieldEntry s_aSectionScriptFields[] = {
    EventFieldEntry("BeginOfSectionScriptEvent", &TSectionScript::m_BeginOfSectionScriptEvent),
    EventFieldEntry("EndOfSectionScriptEvent", &TSectionScript::m_EndOfSectionScriptEvent),
    EventFieldEntry("NextSectionScriptEvent", &TSectionScript::m_NextSectionScriptEvent),
    {nullptr, nullptr, 0},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TSectionScript, TInstance, FACTORY_PRIORITY_SECTION_SCRIPT, 1, s_aSectionScriptMethods,
                                s_aSectionScriptFields);
TAV_IMPLEMENT_FIELDS(TSectionScript, TInstance);

TAV_PROPERTIES(TSectionScript) {
    TAV_LIST_PROPERTY(POINTER, "SectionList", GetSectionList);
    TAV_REQUIRED_PROPERTY(POINTER, "SectionManager", GetSectionManager);
    TAV_REQUIRED_PROPERTY(POINTER, "StartSection", GetStartSection);
}

// The handlers' subscriptions are exchanged too, but Initialize replaces whatever was read.
template <class TArchive>
void TSectionScript::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "SectionList", "Item", m_SectionList);
    ExchangeNamedValue(pArchive, "SectionManager", m_pSectionManager);
    ExchangeNamedValue(pArchive, "StartSection", m_pStartSection);
    ExchangeNamedValue(pArchive, "OnBeginOfSectionScript", m_OnBeginOfSectionScript);
    ExchangeNamedValue(pArchive, "OnEndOfSectionScript", m_OnEndOfSectionScript);
    ExchangeNamedValue(pArchive, "OnNextSectionScript", m_OnNextSectionScript);
}

TSectionScript::TSectionScript()
    : m_OnBeginOfSectionScript(this, s_aSectionScriptMethods[0].m_pMethod),
      m_OnEndOfSectionScript(this, s_aSectionScriptMethods[1].m_pMethod),
      m_OnNextSectionScript(this, s_aSectionScriptMethods[2].m_pMethod)
{
}

// The handlers call into this object, so they leave their events before it goes.
TSectionScript::~TSectionScript()
{
    m_OnBeginOfSectionScript.UnsubscribeAll();
    m_OnEndOfSectionScript.UnsubscribeAll();
    m_OnNextSectionScript.UnsubscribeAll();
    m_SectionList.clear();
}

void TSectionScript::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // The manager copies the start section during this call, so that section must be set by now. A
    // script without a manager skips the registration but still binds its handlers.
    if (TSectionManager* pManager = GetSectionManager())
        pManager->SetSectionScript(this);

    // Dropping all subscriptions first keeps a second initialisation, or a package that already
    // bound a handler, from making one Fire run the same handler twice.
    m_OnBeginOfSectionScript.UnsubscribeAll();
    m_OnEndOfSectionScript.UnsubscribeAll();
    m_OnNextSectionScript.UnsubscribeAll();
    m_OnBeginOfSectionScript.Subscribe(&m_BeginOfSectionScriptEvent);
    m_OnEndOfSectionScript.Subscribe(&m_EndOfSectionScriptEvent);
    m_OnNextSectionScript.Subscribe(&m_NextSectionScriptEvent);
}

void TSectionScript::CollectCookies(TCookieList* pCookies)
{
    TInstance::CollectCookies(pCookies);
    pCookies->Add(&m_BeginOfSectionScriptEvent);
    pCookies->Add(&m_EndOfSectionScriptEvent);
    pCookies->Add(&m_NextSectionScriptEvent);
}

void TSectionScript::SetStartSection(TFlowSection* pStartSection) { m_pStartSection.Assign(pStartSection); }

void TSectionScript::SetSectionManager(TSectionManager* pSectionManager) { m_pSectionManager.Assign(pSectionManager); }

// Duplicates are not checked for: a section added twice is listed twice, and one RemoveSection
// takes out both entries.
void TSectionScript::AddSection(TFlowSection* pSection)
{
    if (TAV_ASSERT(pSection != NULL))
        m_SectionList.push_back(pSection);
}

void TSectionScript::RemoveSection(TFlowSection* pSection)
{
    if (TAV_ASSERT(pSection != NULL))
        m_SectionList.Remove(pSection);
}

// With no live start section the marker is left untouched, neither moved nor restarted.
void TSectionScript::OnBeginOfSectionScript(TFlowMarker* pFlowMarker)
{
    if (!TAV_ASSERT(pFlowMarker != NULL))
        return;
    // Without its start section (the package's load named it) the script has nowhere to begin.
    TFlowSection* pStart = GetStartSection();
    if (pStart == nullptr)
        return;
    // The section is set before the restart so that the marker restarts in it and not in the one
    // it was in.
    pFlowMarker->SetActiveSection(pStart);
    pFlowMarker->Restart();
}

// Firing the event instead of calling the begin handler lets other listeners hear the new run too.
// A null marker is passed on and caught by the assertion in OnBeginOfSectionScript.
void TSectionScript::OnEndOfSectionScript(TFlowMarker* pFlowMarker) { m_BeginOfSectionScriptEvent.Fire(pFlowMarker); }

// A marker that is not directed is ignored without an assertion, as it is an ordinary case here.
void TSectionScript::OnNextSectionScript(TFlowMarker* pFlowMarker)
{
    if (!TAV_ASSERT(pFlowMarker != NULL) || !pFlowMarker->IsDirected())
        return;
    // The pointer may be null at this point; it is followed only after the assertions below have
    // checked the section and its start spline.
    TFlowSection* pSection = pFlowMarker->GetActiveSection();
    if (!TAV_ASSERT(pFlowMarker -> GetActiveSection ( )) ||
        !TAV_ASSERT(pFlowMarker -> GetActiveSection ( ) -> GetStartSpline ( )))
        return;
    // A jump, not a hand-over: the marker restarts in the next section without a blend.
    if (TFlowSection* pNext = pSection->GetStartSpline()->GetEndOfSplineSection()) {
        // Reached only when the spline names a following section; at the end of the chain the
        // marker simply carries on where it is, and no end event is fired from here.
        pFlowMarker->SetActiveSection(pNext);
        pFlowMarker->Restart();
    }
}
