#pragma once
// One watch of the debug text display: a named value that the display reads at every draw, or a
// declared property of an instance. The name and the value belong to the caller and must live
// as long as the watch.
#include "Kits/RenderWare/RwVector.h"
#include "TAV/Design/PropertyType.h"

#include <cstdint>
#include <span>

class TFactoryNode;
class TInstance;

struct TDebugWatch {
    // A plain watch: its name and its value, an int, a float or three floats by the type.
    const char* m_pName = nullptr;
    const void* m_pValue = nullptr;
    uint32_t m_nType = PROPERTY_NONE; // PROPERTY_INTEGER, PROPERTY_REAL or PROPERTY_VECTOR
    // An instance watch: the instance and the property of it to show.
    TInstance* m_pInstance = nullptr;
    TFactoryNode* m_pProperty = nullptr;
    bool m_bInstance = false;
};

// The watch's line as the display shows it: "name: value", with six decimals for a float and
// three for each of a vector's components; an instance watch shows the property's value text.
// The line is cut to the buffer.
void FormatDebugWatch(const TDebugWatch& watch, std::span<char> line);
