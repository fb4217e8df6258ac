#include "TAV/Core/ErrorReporter.h"

#include "TAV/Core/DescribeInstance.h"

void ReportError(IErrorReporter* pReporter, TInstance* pInstance, const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    pReporter->Error(pInstance, pFormat, args);
    va_end(args);
}

void ReportWarning(IErrorReporter* pReporter, TInstance* pInstance, const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    pReporter->Warning(pInstance, pFormat, args);
    va_end(args);
}

void ReportCheckFailed(IErrorReporter* pReporter, TInstance* pInstance, const char* pCondition)
{
    ReportError(pReporter, pInstance, "Condition '%s' failed for instance '%s'\n", pCondition,
                DescribeInstance(pInstance));
}
