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
    if (Platform::FirstReport(sWhere, pMessage != nullptr ? pMessage : ""))
        DebugPrint("%s: %s\n", sWhere, pMessage != nullptr ? pMessage : "");
    Platform::Trap(sWhere, pMessage);
    g_bInAssertion = false;
    return false;
}
