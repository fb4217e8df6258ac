#pragma once
// The properties that an instance's class declares it cannot work without and that the
// instance leaves unset, as the package reader names them at load: their names, joined by "; ".
#include "TAV/Design/FactoryNode.h"
#include "TAV/Design/RequiredProperties.h"

#include <string>

namespace TestSupport {

inline std::string UnsetRequired(TInstance* pInstance)
{
    std::string sNames;
    for (const TFactoryNode* pProperty : FindUnsetRequired(pInstance))
        sNames += (sNames.empty() ? "" : "; ") + std::string(pProperty->GetName());
    return sNames;
}

} // namespace TestSupport
