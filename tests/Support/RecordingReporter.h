#pragma once
// A check report for the tests: keeps the text of every error that a Check reports, in order,
// and drops the warnings.
#include "TAV/Core/ErrorReporter.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace TestSupport {

class RecordingReporter final : public IErrorReporter {
public:
    void Error(TInstance*, const char* pFormat, va_list args) override
    {
        char sText[512];
        std::vsnprintf(sText, sizeof(sText), pFormat, args);
        m_aErrors.push_back(sText);
    }
    void Warning(TInstance*, const char*, va_list) override {}

    // Whether an error names the condition.
    bool Reported(const char* pCondition) const
    {
        for (const std::string& sError : m_aErrors)
            if (sError.find(pCondition) != std::string::npos)
                return true;
        return false;
    }

    // Every error on a line of its own, for readable failures.
    std::string Joined() const
    {
        std::string sAll;
        for (const std::string& sError : m_aErrors)
            sAll += sError + "\n";
        return sAll;
    }

    std::vector<std::string> m_aErrors;
};

} // namespace TestSupport
