/*
 * Sends the debugger output to a uniquely named log in the host's temporary directory and reads
 * that file back on demand; the destructor closes the log before removing it.
 */
#include "Support/DebugOutputCapture.h"

#include "Platform/System/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace TestSupport {

DebugOutputCapture::DebugOutputCapture()
{
    std::string sTemplate = (std::filesystem::temp_directory_path() / "dravelin-output-XXXXXX").string();
    // mkstemp fills in the six X's in place and creates the file, so concurrent test processes get
    // separate logs. Only the name is needed.
    int nFile = mkstemp(sTemplate.data());
    if (nFile < 0)
        throw std::runtime_error("cannot create a temporary output file");
    close(nFile);
    m_sPath = sTemplate;
    if (!Platform::DebugOutputOpenLog(m_sPath.c_str()))
        throw std::runtime_error("cannot open the debugger output log");
}

DebugOutputCapture::~DebugOutputCapture()
{
    Platform::DebugOutputCloseLog();
    std::remove(m_sPath.c_str());
}

std::string DebugOutputCapture::Text() const
{
    std::ifstream file(m_sPath, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

} // namespace TestSupport
