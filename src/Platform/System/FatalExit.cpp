#include "Platform/System/FatalExit.h"

#include "Platform/System/DebugOutput.h"
#include "Platform/System/Trap.h"

#include <cstdlib>

namespace Platform {

void FatalExit(const char* pWhat)
{
    DebugOutput(pWhat);
    DebugOutput("\n");
    Trap(pWhat, "");
    std::exit(FATAL_EXIT_STATUS);
}

} // namespace Platform
