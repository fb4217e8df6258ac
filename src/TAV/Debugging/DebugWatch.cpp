/*
 * Turns one watch into a line of text, reading the value anew at each call. An instance watch asks
 * its property for the text; a plain watch reads m_pValue as m_nType says, so the pointer must be
 * valid and match the type.
 */
#include "TAV/Debugging/DebugWatch.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Design/FactoryNode.h"

namespace {

// The longest value text of an instance watch, with its terminator.
constexpr size_t PROPERTY_TEXT_SIZE = 200;

} // namespace

void FormatDebugWatch(const TDebugWatch& watch, std::span<char> line)
{
    // Even an empty result needs one character for its terminator.
    if (line.empty())
        return;
    if (watch.m_bInstance) {
        // Starts empty, so the line ends after the colon if ToText writes nothing.
        char sValue[PROPERTY_TEXT_SIZE] = "";
        watch.m_pProperty->ToText(watch.m_pInstance, sValue);
        rwsprintf(line.data(), line.size(), "%s: %s", watch.m_pProperty->GetName(), sValue);
        return;
    }
    switch (watch.m_nType) {
    case PROPERTY_INTEGER:
        rwsprintf(line.data(), line.size(), "%s: %d", watch.m_pName, *static_cast<const int*>(watch.m_pValue));
        return;
    case PROPERTY_REAL:
        rwsprintf(line.data(), line.size(), "%s: %f", watch.m_pName,
                  static_cast<double>(*static_cast<const float*>(watch.m_pValue)));
        return;
    case PROPERTY_VECTOR: {
        const RwV3d& value = *static_cast<const RwV3d*>(watch.m_pValue);
        rwsprintf(line.data(), line.size(), "%s: %.3f, %.3f, %.3f", watch.m_pName, static_cast<double>(value.x),
                  static_cast<double>(value.y), static_cast<double>(value.z));
        return;
    }
    }
    // Another type gives an empty line instead of the buffer's old text.
    line[0] = 0;
}
