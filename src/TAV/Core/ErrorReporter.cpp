/*
 * Turns variadic report calls into the reporter's va_list methods. Property checks sit on top: a
 * failed one passes from That through ReportPropertyError to the reporter's PropertyError.
 */
#include "TAV/Core/ErrorReporter.h"

#include "TAV/Core/DescribeInstance.h"

void ReportError(IErrorReporter* pReporter, TInstance* pInstance, const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    pReporter->Error(pInstance, pFormat, args);
    // The reporter may have used args up, so nothing but va_end may follow the call.
    va_end(args);
}

void ReportWarning(IErrorReporter* pReporter, TInstance* pInstance, const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    pReporter->Warning(pInstance, pFormat, args);
    va_end(args);
}

void ReportPropertyError(IErrorReporter* pReporter, TInstance* pInstance, const char* pProperty, const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    pReporter->PropertyError(pInstance, pProperty, pFormat, args);
    va_end(args);
}

void TPropertyCheck::IsSet(const char* pProperty, const void* pValue) { That(pProperty, pValue != nullptr, "is not set"); }

void TPropertyCheck::That(const char* pProperty, bool bHolds, const char* pWrong)
{
    // pWrong is passed as an argument, not as the format, so a percent sign in it prints as it
    // stands.
    if (!bHolds)
        ReportPropertyError(m_pReporter, m_pInstance, pProperty, "%s: %s %s", LabelInstance(m_pInstance), pProperty,
                            pWrong);
}
