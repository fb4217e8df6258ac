#pragma once
// The value-type codes of declared properties, as tools and variants carry them. The numbers
// are fixed; the gaps are unassigned.
#include <cstdint>

enum EPropertyType : uint32_t {
    PROPERTY_NONE = 0, // an empty variant
    PROPERTY_INTEGER = 1,
    PROPERTY_UNSIGNED = 2,
    PROPERTY_ID = 3,
    PROPERTY_BOOLEAN = 4,
    PROPERTY_REAL = 5,
    PROPERTY_STRING = 6,
    PROPERTY_TIME = 7,     // seconds
    PROPERTY_ANGLE = 8,    // radians
    PROPERTY_LENGTH = 10,  // metres
    PROPERTY_VECTOR = 11,
    PROPERTY_POSITION = 12, // metres
    PROPERTY_POINTER = 14, // an instance of the accepted class, or NULL
    PROPERTY_MATRIX = 16,
    PROPERTY_COLOR = 17,   // r, g, b, a in 0..1
    PROPERTY_ENUM = 24,    // a value of an enumeration table
};
