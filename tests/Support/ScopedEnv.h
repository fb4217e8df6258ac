#pragma once
// Sets an environment variable (nullptr unsets it) for the life of the object and puts back
// what was there before.
#include <optional>
#include <string>

namespace TestSupport {

class ScopedEnv {
public:
    ScopedEnv(const char* pName, const char* pValue);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_sName;
    std::optional<std::string> m_sPrevious;
};

} // namespace TestSupport
