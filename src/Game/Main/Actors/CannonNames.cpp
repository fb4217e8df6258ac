/*
 * Builds each name from a prefix, the kind and a suffix inside the object itself, then registers
 * it under the id made from the finished text.
 */
#include "Game/Main/Actors/CannonNames.h"

#include "TAV/Core/Assert.h"

#include <cstdio>
#include <utility>

TCannonNames::TCannonNames(std::string_view sKind)
{
    static constexpr std::array<std::pair<const char*, const char*>, 12> s_aForms{{
        {"STATE_", "_Starting"},
        {"STATE_", "_Ending"},
        {"STATE_", "_IdleSequence"},
        {"STATE_", "_AimSequence"},
        {"STATE_", "_FireSequence"},
        {"", "_BasePosture.animdesc"},
        {"", "_RotateX.animdesc"},
        {"", "_RotateZ.animdesc"},
        {"", "_Firing.animdesc"},
        {"", "_HELP_Rotation.JointAsset"},
        {"", "_HELPATT_BulletSpawner.JointAsset"},
        {"", "_HELP_Root.JointAsset"},
    }};
    for (size_t i = 0; i < s_aForms.size(); ++i) {
        std::array<char, 64>& rName = m_aNames[i];
        const int nLength = std::snprintf(rName.data(), rName.size(), "%s%.*s%s", s_aForms[i].first,
                                          static_cast<int>(sKind.size()), sKind.data(), s_aForms[i].second);
        // snprintf answers the uncut length, so 64 or more means a cut name. The longest suffix
        // has 33 characters, which with the closing zero leaves 30 for the kind.
        TAV_ASSERT(nLength > 0 && static_cast<size_t>(nLength) < rName.size());
        RegisterStaticId(&m_aNodes[i], rName.data(), StaticNameId(rName.data()));
    }
}
