/*
 * Copies the instance's name or, when GetName answers NULL, formats its class name and its id as
 * eight hexadecimal digits.
 */
#include "TAV/Debugging/DebugInstanceLabel.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/Instance.h"

#include <cinttypes>

void FormatDebugInstanceLabel(const TInstance* pInstance, std::span<char> buffer)
{
    // An empty buffer has no room even for the terminator.
    if (buffer.empty())
        return;
    if (const char* pName = pInstance->GetName()) {
        rwstrcpy(buffer.data(), buffer.size(), pName);
        return;
    }
    rwsprintf(buffer.data(), buffer.size(), "%s $%08" PRIX32, pInstance->GetInstanceFactory()->GetName(),
              pInstance->GetId());
}
