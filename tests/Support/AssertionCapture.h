#pragma once
// Every test runs with a trap hook installed. A trap inside an ExpectAssertions scope is recorded
// for the test to check; any other trap fails the running test.
#include <string>
#include <vector>

namespace TestSupport {

struct CapturedAssertion {
    std::string sExpression;
    std::string sMessage;
};

class ExpectAssertions {
public:
    ExpectAssertions();
    ~ExpectAssertions();
    ExpectAssertions(const ExpectAssertions&) = delete;
    ExpectAssertions& operator=(const ExpectAssertions&) = delete;

    const std::vector<CapturedAssertion>& Captured() const { return m_Captured; }
    size_t Count() const { return m_Captured.size(); }
    // True when an assertion with this expression text was captured.
    bool Saw(const std::string& sExpression) const;
    // The expressions captured, joined by "; ", for readable failures.
    std::string Expressions() const;

private:
    friend void RecordTrap(const char* pExpression, const char* pMessage);
    std::vector<CapturedAssertion> m_Captured;
    ExpectAssertions* m_pOuter;
};

// The hook that the test main installs.
void RecordTrap(const char* pExpression, const char* pMessage);

} // namespace TestSupport
