#include "TAV/Core/EventKind.h"

#include <utility>
#include <vector>

namespace {

// Filled while the method tables are made, before main; read while packages load.
std::vector<std::pair<TMethod, const TEventKind*>>& MethodKinds()
{
    static std::vector<std::pair<TMethod, const TEventKind*>> s_Kinds;
    return s_Kinds;
}

} // namespace

std::string_view DescribeEventKind(const TEventKind* pKind)
{
    if (pKind == nullptr)
        return "unknown";
    // The origin ends in "[with TArgs = {...}]" (GCC) or "[TArgs = <...>]" (Clang).
    const std::string_view sOrigin(pKind->m_pOrigin);
    const size_t nEquals = sOrigin.rfind("TArgs = ");
    if (nEquals == std::string_view::npos || sOrigin.size() < nEquals + 10)
        return sOrigin;
    const size_t nBegin = nEquals + 9;
    return sOrigin.substr(nBegin, sOrigin.size() - 2 - nBegin);
}

const TEventKind* FindMethodKind(TMethod pMethod)
{
    for (const auto& [pKnown, pKind] : MethodKinds())
        if (pKnown == pMethod)
            return pKind;
    return nullptr;
}

void RecordMethodKind(TMethod pMethod, const TEventKind* pKind)
{
    if (FindMethodKind(pMethod) == nullptr)
        MethodKinds().emplace_back(pMethod, pKind);
}
