/*
 * Copies an item's label and measures it; a null label is stored as empty text.
 */
#include "TAV/Debugging/DebugMenuItem.h"

#include "Kits/RenderWare/RwString.h"

void TDebugMenuItem::SetLabel(const char* pLabel) { rwstrcpy(m_sLabel, sizeof(m_sLabel), pLabel != nullptr ? pLabel : ""); }

uint32_t TDebugMenuItem::GetLabelLength() const { return static_cast<uint32_t>(rwstrlen(m_sLabel)); }
