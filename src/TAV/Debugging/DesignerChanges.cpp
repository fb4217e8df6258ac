#include "TAV/Debugging/DesignerChanges.h"

#include "TAV/Core/Instance.h"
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

// By instance id: an instance loaded again under its id is compared with the text its first
// instance had, which the package gave both.
std::map<uint32_t, std::vector<TDesignerEdit>>& DesignerEdits()
{
    static std::map<uint32_t, std::vector<TDesignerEdit>> s_Edits;
    return s_Edits;
}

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
