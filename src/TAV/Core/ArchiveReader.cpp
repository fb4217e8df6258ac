/*
 * Variadic front ends that pack their arguments into a va_list, the form the reader's virtual
 * Error and Warning take.
 */
#include "TAV/Core/ArchiveReader.h"

bool ArchiveError(IArchiveReader* pReader, const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    pReader->Error(pFormat, args);
    va_end(args);
    return false;
}

void ArchiveWarning(IArchiveReader* pReader, const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    pReader->Warning(pFormat, args);
    va_end(args);
}
