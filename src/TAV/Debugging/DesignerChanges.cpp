#include "TAV/Debugging/DesignerChanges.h"

#include "TAV/Core/Instance.h"
#include "TAV/Core/InstanceHook.h"
#include "TAV/Design/PropertyDesigner.h"

#include <cstdint>
#include <map>
#include <vector>

namespace {

struct TDesignerEdit {
    std::string sProperty;
    // Declared with the property: it lives as long as the program.
    IPropertyDesigner* pDesigner;
    std::string sBefore;
};

std::map<uint32_t, std::vector<TDesignerEdit>>& DesignerEdits()
{
    static std::map<uint32_t, std::vector<TDesignerEdit>> s_Edits;
    return s_Edits;
}

// An instance's record dies with it: one made later under its id (a level loaded again) starts
// with what its package gives it, and with no record.
class TDesignerEditsHook final : public TInstanceHook {
public:
    TDesignerEditsHook() : TInstanceHook(0) { Register(); }
    TDesignerEditsHook(const TDesignerEditsHook&) = delete;
    TDesignerEditsHook& operator=(const TDesignerEditsHook&) = delete;

    void OnInitialize(TInstance*) override {}
    void OnDestroy(TInstance* pInstance) override { DesignerEdits().erase(pInstance->GetId()); }
};

// Every component's text, as the menu shows them.
std::string ShownTextOf(TInstance* pInstance, IPropertyDesigner* pDesigner)
{
    std::string sText;
    for (int c = 0; c < pDesigner->GetComponentCount(); ++c) {
        char sComponent[256] = {};
        pDesigner->FormatComponent(pInstance, c, sComponent);
        if (c > 0)
            sText += ' ';
        sText += sComponent;
    }
    return sText;
}

} // namespace

void NoteDesignerEdit(TInstance* pInstance, const char* pProperty, IPropertyDesigner* pDesigner)
{
    if (pInstance == nullptr || pProperty == nullptr || pDesigner == nullptr)
        return;
    static TDesignerEditsHook s_Hook;
    std::vector<TDesignerEdit>& edits = DesignerEdits()[pInstance->GetId()];
    for (const TDesignerEdit& edit : edits)
        if (edit.sProperty == pProperty)
            return;
    edits.push_back({pProperty, pDesigner, ShownTextOf(pInstance, pDesigner)});
}

std::string ListDesignerChanges(TInstance* pInstance)
{
    const auto found = DesignerEdits().find(pInstance->GetId());
    if (found == DesignerEdits().end())
        return {};
    std::string sList;
    for (const TDesignerEdit& edit : found->second)
        if (ShownTextOf(pInstance, edit.pDesigner) != edit.sBefore) {
            if (!sList.empty())
                sList += ' ';
            sList += edit.sProperty;
        }
    return sList;
}
