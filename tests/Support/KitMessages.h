#pragma once
// Records the graphics kit's debug messages while it lives, in place of the installed handler.
#include "Kits/RenderWare/RwDebug.h"

#include <string>

namespace TestSupport {

class KitMessages {
public:
    KitMessages();
    ~KitMessages();
    KitMessages(const KitMessages&) = delete;
    KitMessages& operator=(const KitMessages&) = delete;

    size_t Count() const;
    RwDebugType Type(size_t i) const;
    std::string Text(size_t i) const;

private:
    RwDebugHandler m_pPrevious;
};

} // namespace TestSupport
