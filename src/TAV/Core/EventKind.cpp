#include "TAV/Core/EventKind.h"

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
