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
    // An error about one of the instance's properties: a reporter that knows where the value
    // stands names that place, else the instance's.
    virtual void PropertyError(TInstance* pInstance, const char* /*pProperty*/, const char* pFormat, va_list args)
        __attribute__((format(printf, 4, 0)))
    {
        Error(pInstance, pFormat, args);
    }
};

void ReportError(IErrorReporter* pReporter, TInstance* pInstance, const char* pFormat, ...)
    __attribute__((format(printf, 3, 4)));
void ReportWarning(IErrorReporter* pReporter, TInstance* pInstance, const char* pFormat, ...)
    __attribute__((format(printf, 3, 4)));
void ReportPropertyError(IErrorReporter* pReporter, TInstance* pInstance, const char* pProperty, const char* pFormat, ...)
    __attribute__((format(printf, 4, 5)));

// The checks of one instance, each failure an error in the words of the instance's package,
// "<instance>: <property> <what is wrong>", the instance by its name (else its class and id), at
// the property's place:
//
//     TPropertyCheck check(pReporter, this);
//     check.IsSet("ClumpAsset", GetClumpAsset());          // "CAT_Wave1: ClumpAsset is not set"
//     check.That("LifeTime", m_fLifeTime > 0.0f, "must be longer than 0");
class TPropertyCheck {
public:
    TPropertyCheck(IErrorReporter* pReporter, TInstance* pInstance) : m_pReporter(pReporter), m_pInstance(pInstance) {}

    // Reports "<property> is not set" when the value is NULL.
    void IsSet(const char* pProperty, const void* pValue);
    // Reports "<property> <wrong>" unless the condition holds.
    void That(const char* pProperty, bool bHolds, const char* pWrong);

private:
    IErrorReporter* m_pReporter;
    TInstance* m_pInstance;
};
