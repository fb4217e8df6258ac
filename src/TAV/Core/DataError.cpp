#include "TAV/Core/DataError.h"

#include "Kits/RenderWare/RwString.h"
#include "Platform/System/RepeatedReports.h"
#include "Platform/System/Trap.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/DebugPrint.h"

bool DataErrorFailed(const char* pDataFile, int nLine, const char* pMessage)
{
    if (g_bInAssertion)
        return false;
    g_bInAssertion = true;
    char sWhere[512];
    rwsprintf(sWhere, sizeof(sWhere), "%s (%d)", pDataFile, nLine);
    char sReport[1536];
    rwsprintf(sReport, sizeof(sReport), "%s: %s", sWhere, pMessage != nullptr ? pMessage : "");
    // A fault that comes again is counted under its data file and line, which say where to mend it.
    if (Platform::FirstReport(sWhere, sReport))
        DebugPrint("%s\n", sReport);
    Platform::Trap(sWhere, pMessage);
    g_bInAssertion = false;
    return false;
}
