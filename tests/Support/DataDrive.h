#pragma once
// A temporary data drive with the standard path resolver installed, so that data paths such as
// "Data\x.xml" resolve to "D:\Data\x.xml" inside it. Both come undone when the fixture dies.
#include "Support/TempDrive.h"
#include "TAV/Core/PathResolver.h"

namespace TestSupport {

class DataDrive : public TempDrive {
public:
    DataDrive() : m_pPrevious(g_pPathResolver) { SetPathResolver(&m_Resolver); }
    ~DataDrive() { g_pPathResolver = m_pPrevious; }

private:
    TPathResolver m_Resolver;
    TPathResolver* m_pPrevious;
};

} // namespace TestSupport
