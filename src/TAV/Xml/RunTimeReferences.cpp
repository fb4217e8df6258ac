/*
 * Recognises references to ids given at run time and collects them from an element tree, depth
 * first, so that they come in the file's order.
 */
#include "TAV/Xml/RunTimeReferences.h"

#include "TAV/Core/Instance.h"
#include "TAV/Core/Text.h"
#include "TAV/Design/IdProperty.h"
#include "TAV/Xml/XmlElement.h"
#include "TAV/Xml/XmlText.h"

bool NamesRunTimeInstance(const char* pText, uint32_t& rId)
{
    const char* pStart = SkipBlanks(pText);
    const char* pEnd = nullptr;
    uint32_t nId = 0;
    // The prefix is only tested here: ParseId starts at pStart again, with "REF:" still in front.
    // rId is written only on success.
    if (!MatchPrefix(pStart, "REF:", &pEnd) || !ParseId(pStart, nId, &pEnd) || !TInstance::IsUnnamedId(nId))
        return false;
    rId = nId;
    return true;
}

void FindRunTimeReferences(const TXmlElement* pElement, std::vector<TRunTimeReference>& rFound)
{
    for (int iChild = 0; iChild < pElement->GetChildCount(); ++iChild) {
        const TXmlNode* pNode = pElement->GetChild(iChild);
        if (pNode->GetNodeType() == EXmlNodeType::XML_NODE_ELEMENT) {
            FindRunTimeReferences(static_cast<const TXmlElement*>(pNode), rFound);
            continue;
        }
        const char* pText = static_cast<const TXmlText*>(pNode)->GetString();
        // The entry keeps pointers into the tree, so the document must outlive the list.
        if (uint32_t nId = 0; NamesRunTimeInstance(pText, nId))
            rFound.push_back({pElement, pText, nId});
    }
}
