/*
 * Keeps the live scopes as a stack threaded through one global pointer: each scope remembers the
 * scope that was active before it and puts it back when destroyed, so scopes must end in the
 * reverse order of their creation. A trap goes to the innermost scope alone; outer ones do not see
 * it.
 */
#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

namespace TestSupport {

namespace {
ExpectAssertions* g_pActiveScope = nullptr;
}

ExpectAssertions::ExpectAssertions() : m_pOuter(g_pActiveScope) { g_pActiveScope = this; }

ExpectAssertions::~ExpectAssertions() { g_pActiveScope = m_pOuter; }

bool ExpectAssertions::Saw(const std::string& sExpression) const
{
    for (const CapturedAssertion& captured : m_Captured)
        if (captured.sExpression == sExpression)
            return true;
    return false;
}

std::string ExpectAssertions::Expressions() const
{
    std::string sJoined;
    for (const CapturedAssertion& captured : m_Captured) {
        if (!sJoined.empty())
            sJoined += "; ";
        sJoined += captured.sExpression;
    }
    return sJoined;
}

void RecordTrap(const char* pExpression, const char* pMessage)
{
    if (g_pActiveScope != nullptr) {
        g_pActiveScope->m_Captured.push_back({pExpression, pMessage});
        return;
    }
    ADD_FAILURE() << "Unexpected assertion (" << pExpression << ") " << pMessage;
}

} // namespace TestSupport
