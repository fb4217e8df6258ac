#pragma once
// TSectionScript: the top of the flow's order. It names the section in which the flow marker
// starts a run, puts the marker back there when the run ends, and can move the marker on to the
// next section at once. Its three events are the level's flow commands, each carrying the
// marker: BeginOfSectionScriptEvent (the game plane fires it at level start), EndOfSectionScriptEvent
// (a directed section whose spline ends without a successor, or the developer controls) and
// NextSectionScriptEvent (the developer controls). The script answers them with its own three
// handlers, which Initialize binds to its own events only; other instances may listen as well.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Event.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/ReferenceList.h"

class TFlowMarker;
class TFlowSection;
class TSectionManager;

class TSectionScript : public TInstance {
    TAV_DECLARE_CLASS(TSectionScript);
    // "SectionList", "SectionManager", "StartSection", then the three handlers.
    TAV_DECLARE_FIELDS();

public:
    TSectionScript();
    ~TSectionScript() override;

    // Checks the manager and the start section, registers with the manager and binds the three
    // handlers to the script's own events, dropping the subscriptions a package gave them.
    void Initialize(bool bPropertiesRead) override;
    void CollectCookies(TCookieList* pCookies) override;

    // NULL when unset or dead.
    TFlowSection* GetStartSection() const { return m_pStartSection.GetLivePtr(); }
    void SetStartSection(TFlowSection* pStartSection);
    TSectionManager* GetSectionManager() const { return m_pSectionManager.GetLivePtr(); }
    void SetSectionManager(TSectionManager* pSectionManager);
    // The sections that belong to the script; the flow itself never reads it.
    const TReferenceList<TFlowSection>& GetSectionList() const { return m_SectionList; }
    void AddSection(TFlowSection* pSection);
    // Removes every entry of the section.
    void RemoveSection(TFlowSection* pSection);

    // Handlers (signatures "MBeginOfSectionScriptHandler", "MEndOfSectionScriptHandler",
    // "MNextSectionScriptHandler"). Begin restarts the marker in the start section; end begins
    // the script again; next moves a marker in a directed section on to its spline's following
    // section, without a blend.
    void OnBeginOfSectionScript(TFlowMarker* pFlowMarker);
    void OnEndOfSectionScript(TFlowMarker* pFlowMarker);
    void OnNextSectionScript(TFlowMarker* pFlowMarker);

    TEvent<TFlowMarker*> m_BeginOfSectionScriptEvent;
    TEvent<TFlowMarker*> m_EndOfSectionScriptEvent;
    TEvent<TFlowMarker*> m_NextSectionScriptEvent;

    TEventHandler m_OnBeginOfSectionScript;
    TEventHandler m_OnEndOfSectionScript;
    TEventHandler m_OnNextSectionScript;

private:
    TReferenceList<TFlowSection> m_SectionList;
    TRawPtr<TSectionManager> m_pSectionManager;
    TRawPtr<TFlowSection> m_pStartSection;
};
