#pragma once
// Files written all or none. Each is written whole under a name of this process's own beside its
// place; only when every one is written are they moved into place, and a move that fails puts back
// what the moves before it replaced. A failed commit leaves the folders as they were.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class FileCommit {
public:
    void Add(const std::filesystem::path& path, std::vector<uint8_t> bytes);

    // False with "FILE: message" for the first file that cannot be written or moved into place.
    bool Write(std::string& sError);

private:
    struct PendingFile {
        std::filesystem::path path;
        std::vector<uint8_t> bytes;
    };
    std::vector<PendingFile> m_Files;
};
