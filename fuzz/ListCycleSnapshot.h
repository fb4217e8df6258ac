#pragma once
// Damaged snapshots for the restore's cycle checks: a snapshot in which an activity's list of
// children names one that would make the tree run in a circle, and which ends just too early.
#include <cstddef>
#include <cstdint>
#include <vector>

class TInstance;

namespace Fuzz {

// The bytes of a snapshot, in which pParent (whose own parent is pGrandparent, or NULL) lists
// pChild as its only child, made into one in which pParent lists pInstead (itself, or one above
// it) and which lacks its last word. The instances have named ids.
// False when the snapshot does not hold such a list.
bool RelistAndCut(std::vector<uint8_t>& aBytes, const TInstance* pGrandparent, const TInstance* pParent,
                  const TInstance* pChild, const TInstance* pInstead);

} // namespace Fuzz
