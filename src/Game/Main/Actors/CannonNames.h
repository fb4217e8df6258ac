#pragma once
// TCannonNames: the names that each kind of cannon registers in the id map for its data: five
// states and four animations ("STATE_WorldCannon_Starting", "STATE_WorldCannon_Ending",
// "STATE_WorldCannon_IdleSequence", "STATE_WorldCannon_AimSequence",
// "STATE_WorldCannon_FireSequence", "WorldCannon_BasePosture.animdesc",
// "WorldCannon_RotateX.animdesc", "WorldCannon_RotateZ.animdesc", "WorldCannon_Firing.animdesc",
// and the same with "MidbossCannon"), and the three joint assets that its turn animation finds
// ("WorldCannon_HELP_Rotation.JointAsset", "WorldCannon_HELPATT_BulletSpawner.JointAsset",
// "WorldCannon_HELP_Root.JointAsset"). A cannon has no state machine and plays no animation but
// its base posture, so nothing looks the states and animations up: they only name the data's
// instances.
#include "TAV/Core/StaticId.h"

#include <array>
#include <string_view>

class TCannonNames {
public:
    // Registers the kind's twelve names; one static object per kind, which keeps them.
    explicit TCannonNames(std::string_view sKind);

private:
    // The id map reads the names until the program's very end, after static objects have died:
    // they live in the object's own storage, which stays, not on the heap.
    std::array<std::array<char, 64>, 12> m_aNames{};
    std::array<TStaticIdNode, 12> m_aNodes{};
};
