#pragma once
// TSectionManager: the activity through which the level reaches its section script. The game
// level owns it, the game plane asks it for the script to start the run, and the script
// registers itself here when it initialises; StartSection then follows the script's. It does no
// work of its own per frame.
#include "TAV/ActivityFramework/Activity.h"
#include "TAV/Core/RawPtr.h"

class TFlowSection;
class TSectionScript;

class TSectionManager : public TActivity {
    TAV_DECLARE_CLASS(TSectionManager);
    // The activity's part, then "StartSection" and "SectionScript".
    TAV_DECLARE_FIELDS();

public:
    // The level's current script; NULL when none is set (or it died).
    TSectionScript* GetSectionScript() const { return m_pSectionScript.GetLivePtr(); }
    // Asserts that a script is given; takes its start section too.
    void SetSectionScript(TSectionScript* pSectionScript);
    // A copy of the current script's start section.
    TFlowSection* GetStartSection() const { return m_pStartSection.GetLivePtr(); }
    void SetStartSection(TFlowSection* pStartSection);

    // Forward to the current script, asserted to be set.
    void AddSection(TFlowSection* pSection);
    void RemoveSection(TFlowSection* pSection);

private:
    TRawPtr<TFlowSection> m_pStartSection;
    TRawPtr<TSectionScript> m_pSectionScript;
};
