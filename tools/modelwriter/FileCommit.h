#pragma once
// Files written all or none. Each is written whole beside its place by a whole-file writer (with
// its rules: a link is followed, a FIFO, a device or a read-only file refused, the mode kept);
// only when every one is written are they put in place, and a placing that fails puts back what
// the ones before it replaced. A failed commit leaves the folders as they were.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class FileCommit {
public:
    void Add(const std::filesystem::path& path, std::vector<uint8_t> bytes);

    // False with "FILE: cannot be written (CAUSE)" for the first file that cannot be written or
    // put in place.
    bool Write(std::string& sError);

private:
    struct PendingFile {
        std::filesystem::path path;
        std::vector<uint8_t> bytes;
    };
    std::vector<PendingFile> m_Files;
};
