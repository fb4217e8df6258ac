/*
 * Streams the file unconverted into a string; a failed open leaves that string empty.
 */
#include "Support/HostFile.h"

#include <fstream>
#include <sstream>

namespace TestSupport {

std::string ReadHostFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace TestSupport
