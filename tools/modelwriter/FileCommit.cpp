#include "FileCommit.h"

#include <cstdio>
#include <system_error>

#include <unistd.h>

namespace {

std::filesystem::path BesideWithSuffix(const std::filesystem::path& path, const char* pSuffix)
{
    return path.string() + "." + std::to_string(getpid()) + pSuffix;
}

bool WriteWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* pFile = std::fopen(path.c_str(), "wb");
    if (pFile == nullptr)
        return false;
    const bool bWritten = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    return std::fclose(pFile) == 0 && bWritten;
}

// A file moved into place, and the copy of the file it replaced (empty when there was none).
struct PlacedFile {
    std::filesystem::path path;
    std::filesystem::path kept;
};

void PutBack(const std::vector<PlacedFile>& placed)
{
    std::error_code error;
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        if (it->kept.empty())
            std::filesystem::remove(it->path, error);
        else
            std::filesystem::rename(it->kept, it->path, error);
    }
}

} // namespace

void FileCommit::Add(const std::filesystem::path& path, std::vector<uint8_t> bytes)
{
    m_Files.push_back({path, std::move(bytes)});
}

bool FileCommit::Write(std::string& sError)
{
    std::error_code error;
    std::vector<std::filesystem::path> parts;
    const auto RemoveParts = [&parts, &error] {
        for (const std::filesystem::path& part : parts)
            std::filesystem::remove(part, error);
    };
    for (const PendingFile& file : m_Files) {
        parts.push_back(BesideWithSuffix(file.path, ".part"));
        if (!WriteWholeFile(parts.back(), file.bytes)) {
            RemoveParts();
            sError = file.path.string() + ": cannot write the file";
            return false;
        }
    }
    std::vector<PlacedFile> placed;
    const auto Fail = [&](const std::filesystem::path& path) {
        PutBack(placed);
        RemoveParts();
        sError = path.string() + ": cannot write the file";
        return false;
    };
    for (size_t i = 0; i < m_Files.size(); ++i) {
        PlacedFile place{m_Files[i].path, {}};
        // The file it replaces is kept under a second name until every file is in place.
        if (std::filesystem::is_regular_file(place.path, error)) {
            place.kept = BesideWithSuffix(place.path, ".old");
            std::filesystem::remove(place.kept, error);
            std::filesystem::create_hard_link(place.path, place.kept, error);
            if (error)
                std::filesystem::copy_file(place.path, place.kept, error);
            if (error)
                return Fail(place.path);
        }
        std::filesystem::rename(parts[i], place.path, error);
        if (error) {
            if (!place.kept.empty())
                std::filesystem::remove(place.kept, error);
            return Fail(place.path);
        }
        placed.push_back(place);
    }
    for (const PlacedFile& place : placed)
        if (!place.kept.empty())
            std::filesystem::remove(place.kept, error);
    return true;
}
