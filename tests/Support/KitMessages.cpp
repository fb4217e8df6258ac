/*
 * Collects messages in one global list, as the kit's handler is a plain function without a scope
 * to write to. Starting a scope clears the list, even for an enclosing scope.
 */
#include "Support/KitMessages.h"

#include <vector>

namespace TestSupport {

namespace {

struct Message {
    RwDebugType eType;
    std::string sText;
};

std::vector<Message> g_Messages;

void Record(RwDebugType eType, const char* pText) { g_Messages.push_back({eType, pText}); }

} // namespace

KitMessages::KitMessages() : m_pPrevious(RwDebugSetHandler(&Record)) { g_Messages.clear(); }

KitMessages::~KitMessages() { RwDebugSetHandler(m_pPrevious); }

size_t KitMessages::Count() const { return g_Messages.size(); }

// An index past the end gives a zero type here and an empty string from Text.
RwDebugType KitMessages::Type(size_t i) const { return i < g_Messages.size() ? g_Messages[i].eType : RwDebugType{}; }

std::string KitMessages::Text(size_t i) const { return i < g_Messages.size() ? g_Messages[i].sText : ""; }

} // namespace TestSupport
