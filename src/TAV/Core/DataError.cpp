#include "TAV/Core/DataError.h"

#include "Kits/RenderWare/RwString.h"
#include "Platform/System/RepeatedReports.h"
#include "Platform/System/Trap.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/DebugPrint.h"

namespace {

// Stops at the trap with "<file> (<line>)" standing for the expression, after printing the report
// when it is to be printed. A report raised while one runs is dropped, as the assertion handler
// drops it.
void TellDataError(const char* pDataFile, int nLine, const char* pMessage, bool bPrinted)
{
    if (g_bInAssertion)
        return;
    g_bInAssertion = true;
    char sWhere[512];
    rwsprintf(sWhere, sizeof(sWhere), "%s (%d)", pDataFile, nLine);
    if (bPrinted) {
        char sReport[1536];
        rwsprintf(sReport, sizeof(sReport), "%s: %s", sWhere, pMessage != nullptr ? pMessage : "");
        // A fault that comes again is counted under its data file and line, which say where to mend it.
        if (Platform::FirstReport(sWhere, sReport))
            DebugPrint("%s\n", sReport);
    }
    Platform::Trap(sWhere, pMessage);
    g_bInAssertion = false;
}

} // namespace

bool DataErrorFailed(const char* pDataFile, int nLine, const char* pMessage)
{
    TellDataError(pDataFile, nLine, pMessage, true);
    return false;
}

void DataErrorTold(const char* pDataFile, int nLine, const char* pMessage)
{
    TellDataError(pDataFile, nLine, pMessage, false);
}
