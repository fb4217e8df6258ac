#pragma once
// TLevelCollisionInfo: a hit of a collision object's movement on the level's static geometry.
// The game level casts the segment from where the object was to where it is now against the
// level and, on a hit, stores the record in the object, which hands it to its observer before
// any hit on another object. A plain record of eleven 32-bit words, copied by value.
#include "Kits/Solid/SolidTypes.h"

#include <cstdint>

struct TLevelCollisionInfo {
    // The segment: the object's previous and current positions.
    DT_Point3 p3Start;
    DT_Point3 p3End;
    // p3Start + (p3End - p3Start) * fT; written only on a hit.
    DT_Point3 p3Hit;
    // The hit's fraction along the segment: 0 <= fT <= 1 on a hit.
    float fT = 0.0f;
    // Keeps the record's size; nothing writes or reads it.
    uint32_t nReserved = 0;
};
static_assert(sizeof(TLevelCollisionInfo) == 11 * 4);
