/*
 * Saves a variable's state before changing it, so that the destructor can restore it.
 */
#include "Support/ScopedEnv.h"

#include <cstdlib>

namespace TestSupport {

ScopedEnv::ScopedEnv(const char* pName, const char* pValue) : m_sName(pName)
{
    // Copied, since the change below may invalidate getenv's pointer; an empty optional records an
    // unset variable.
    if (const char* pPrevious = std::getenv(pName))
        m_sPrevious = pPrevious;
    if (pValue != nullptr)
        setenv(pName, pValue, 1);
    else
        unsetenv(pName);
}

ScopedEnv::~ScopedEnv()
{
    if (m_sPrevious)
        setenv(m_sName.c_str(), m_sPrevious->c_str(), 1);
    else
        unsetenv(m_sName.c_str());
}

} // namespace TestSupport
