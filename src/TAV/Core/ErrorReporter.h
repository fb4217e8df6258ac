#pragma once
// How instances report the failures of their checks: through the reporter that runs the checks
// (the package reader, which adds the package's file and line).
#include <cstdarg>

class TInstance;

class IErrorReporter {
public:
    virtual ~IErrorReporter() = default;
    virtual void Error(TInstance* pInstance, const char* pFormat, va_list args) = 0;
    virtual void Warning(TInstance* pInstance, const char* pFormat, va_list args) = 0;
};

void ReportError(IErrorReporter* pReporter, TInstance* pInstance, const char* pFormat, ...)
    __attribute__((format(printf, 3, 4)));
void ReportWarning(IErrorReporter* pReporter, TInstance* pInstance, const char* pFormat, ...)
    __attribute__((format(printf, 3, 4)));

// Reports "Condition '<condition>' failed for instance '<description>'" as an error.
void ReportCheckFailed(IErrorReporter* pReporter, TInstance* pInstance, const char* pCondition);
