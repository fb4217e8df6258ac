#include "ListCycleSnapshot.h"

#include "TAV/Core/Instance.h"

#include <cstring>
#include <optional>

namespace {

uint32_t WordAt(const std::vector<uint8_t>& aBytes, size_t nOffset)
{
    uint32_t nWord = 0;
    std::memcpy(&nWord, aBytes.data() + nOffset, sizeof(nWord));
    return nWord;
}

// The cookie of an instance: its factory-table record holds the cookie, then the id. The id must
// be a named one: small unnamed ids are found among other words.
std::optional<uint32_t> FindCookie(const std::vector<uint8_t>& aBytes, const TInstance* pInstance)
{
    for (size_t i = 4; i + 4 <= aBytes.size(); ++i)
        if (WordAt(aBytes, i) == pInstance->GetId())
            return WordAt(aBytes, i - 4);
    return std::nullopt;
}

} // namespace

namespace Fuzz {

bool RelistAndCut(std::vector<uint8_t>& aBytes, const TInstance* pGrandparent, const TInstance* pParent,
                  const TInstance* pChild, const TInstance* pInstead)
{
    const std::optional<uint32_t> nGrandparent = pGrandparent != nullptr ? FindCookie(aBytes, pGrandparent) : 0u;
    const std::optional<uint32_t> nChild = FindCookie(aBytes, pChild);
    const std::optional<uint32_t> nInstead = FindCookie(aBytes, pInstead);
    if (!nGrandparent || !FindCookie(aBytes, pParent) || !nChild || !nInstead)
        return false;
    // An activity's state: finished and active flags, the count of children and their cookies,
    // then its own parent's cookie (0 for none). Matching all three words keeps other records
    // that happen to hold a 1 and the child's cookie out of it.
    for (size_t i = 0; i + 12 <= aBytes.size(); ++i) {
        if (WordAt(aBytes, i) != 1 || WordAt(aBytes, i + 4) != *nChild || WordAt(aBytes, i + 8) != *nGrandparent)
            continue;
        std::memcpy(aBytes.data() + i + 4, &*nInstead, sizeof(uint32_t));
        // Every list is read before the restore meets the end.
        aBytes.resize(aBytes.size() - 4);
        return true;
    }
    return false;
}

} // namespace Fuzz
