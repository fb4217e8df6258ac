/*
 * Prints the text with a line end, calls Trap, and exits with the fixed status if Trap returns;
 * null text prints as empty.
 */
#include "Platform/System/FatalExit.h"

#include "Platform/System/DebugOutput.h"
#include "Platform/System/Trap.h"

#include <cstdlib>
#include <string>

namespace Platform {

void FatalExit(const char* pWhat)
{
    std::string sLine = pWhat != nullptr ? pWhat : "";
    sLine += '\n';
    DebugOutput(sLine.c_str());
    Trap(pWhat, "");
    std::exit(FATAL_EXIT_STATUS);
}

} // namespace Platform
