/*
 * Reports refused data in the way of the medium being read, the first argument's type choosing the
 * overload.
 */
#include "TAV/Design/FieldExchange.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Assert.h"

#include <cstdarg>

bool RefuseReadData(IArchiveReader* pReader, const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    pReader->Error(pFormat, args);
    va_end(args);
    // Constant, so a caller can report and fail in one return statement.
    return false;
}

bool RefuseReadData(TSnapshotReading*, const char* pFormat, ...)
{
    // AssertFailed is handed finished text, so the arguments are formatted here first.
    char sMessage[256];
    va_list args;
    va_start(args, pFormat);
    rwvsprintf(sMessage, sizeof(sMessage), pFormat, args);
    va_end(args);
    return AssertFailed(__FILE__, __LINE__, "snapshot data refused", sMessage);
}
