#pragma once
// A file of the host's file system read whole, outside the game's drive: what a tool wrote, or
// the demo data that a test copies onto its own drive.
#include <filesystem>
#include <string>

namespace TestSupport {

// The file's bytes; empty when it cannot be read.
std::string ReadHostFile(const std::filesystem::path& path);

} // namespace TestSupport
