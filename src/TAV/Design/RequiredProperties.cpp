#include "TAV/Design/RequiredProperties.h"

#include "TAV/Core/Factory.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/Text.h"
#include "TAV/Design/FactoryNode.h"

#include <algorithm>
#include <string_view>

namespace {

bool HoldsNoValue(const TFactoryNode* pNode, TInstance* pInstance)
{
    TVariant value;
    pNode->Get(pInstance, value);
    if (pNode->GetType() == PROPERTY_POINTER)
        return value.Payload<TInstance*>() == nullptr;
    const char* pText = value.Payload<const char*>();
    // "notset" is what a file name holds until something sets it.
    return pText == nullptr || TrimBlanks(pText).empty() || std::string_view(pText) == "notset";
}

} // namespace

std::vector<const TFactoryNode*> FindUnsetRequired(TInstance* pInstance)
{
    std::vector<const TFactoryNode*> unset;
    const TMemberList* pMembers = &pInstance->GetInstanceFactory()->GetMemberList();
    TMemberWalker walker(pMembers);
    while (const TFactoryNode* pNode = walker.Next()) {
        // The first declaration of a name is the one that stands for it.
        if (pNode->IsRequired() && FindMember(pMembers, pNode->GetName()) == pNode && HoldsNoValue(pNode, pInstance))
            unset.push_back(pNode);
    }
    // The walk meets a class's declarations last first, and a class before its bases.
    std::reverse(unset.begin(), unset.end());
    return unset;
}
