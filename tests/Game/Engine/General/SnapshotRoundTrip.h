#pragma once
// Snapshots of the instances of one context for the tests of the application shell: saved,
// restored in place, and the restored instances found again by name.
#include "TAV/Core/Instance.h"
#include "TAV/Core/InstanceNames.h"

#include <cstdint>
#include <vector>

namespace TestSupport {

inline constexpr uint8_t CONTEXT_SNAPSHOT = 1;

// A full snapshot of the instances in CONTEXT_SNAPSHOT, restored at once: the instances of the
// context die and come back as new ones with the same ids. Answers whether both steps worked.
bool SaveAndRestoreContext();

// The live instance of that name, as a T.
template <class T>
T* Restored(const char* pName)
{
    return static_cast<T*>(FindInstanceByName(pName));
}

// Reads a snapshot that holds only the given bytes with the instance's ReadSnapshot.
void ReadBytes(TInstance* pInstance, const std::vector<uint8_t>& aBytes);

// What an activity without children, parent or receiver writes into a snapshot.
inline const std::vector<uint8_t> ACTIVITY_SNAPSHOT = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

} // namespace TestSupport
