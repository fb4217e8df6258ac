#pragma once
// Test packages that name their instances as the game's packages do: the root opens with a
// "tavIdName" element per name, which binds the name to its name id, so that "ID" attributes
// and "REF:" values may use the names.
#include "TAV/Core/Crc32.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace TestSupport {

// The package's opening: the root with the context mask, then one binding line per name.
inline std::string PackageNaming(const char* pContextMask, std::initializer_list<const char*> names)
{
    std::string sText = std::string("<tavPackage ContextMask='") + pContextMask + "'>\n";
    for (const char* pName : names) {
        char sId[16];
        std::snprintf(sId, sizeof(sId), "$%08X", static_cast<unsigned>(StaticNameId(pName)));
        sText += std::string("<tavIdName Name='") + pName + "' Value='" + sId + "'></tavIdName>\n";
    }
    return sText;
}

} // namespace TestSupport
