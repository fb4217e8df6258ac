#include "FileCommit.h"

#include "Platform/Files/WholeFileWriter.h"

#include <memory>
#include <system_error>

#include <unistd.h>

namespace {

// A file put in place, and the second name of the file it replaced (empty when there was none).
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

// Keeps the file at the target under a second name of this process's own until every file is in
// place; an empty name when none is there.
bool KeepReplaced(const std::filesystem::path& target, std::filesystem::path& kept, std::string& sCause)
{
    std::error_code error;
    kept.clear();
    if (!std::filesystem::exists(std::filesystem::symlink_status(target, error)))
        return true;
    kept = target.string() + "." + std::to_string(getpid()) + ".old";
    std::filesystem::remove(kept, error);
    std::filesystem::create_hard_link(target, kept, error);
    if (error)
        std::filesystem::copy_file(target, kept, error);
    if (error) {
        std::filesystem::remove(kept, error);
        sCause = error.message();
        return false;
    }
    return true;
}

std::string CannotWrite(const std::filesystem::path& path, const std::string& sCause)
{
    return path.string() + ": cannot be written (" + sCause + ")";
}

} // namespace

void FileCommit::Add(const std::filesystem::path& path, std::vector<uint8_t> bytes)
{
    m_Files.push_back({path, std::move(bytes)});
}

bool FileCommit::Write(std::string& sError)
{
    // Every file is written whole beside its place first; a writer that dies uncommitted takes its
    // own file with it.
    std::vector<std::unique_ptr<Platform::WholeFileWriter>> writers;
    for (const PendingFile& file : m_Files) {
        writers.push_back(std::make_unique<Platform::WholeFileWriter>(file.path.string()));
        Platform::WholeFileWriter& writer = *writers.back();
        if (!writer.Write(file.bytes.data(), file.bytes.size()) || !writer.Finish()) {
            sError = CannotWrite(file.path, writer.GetFailure());
            return false;
        }
    }
    std::vector<PlacedFile> placed;
    for (size_t i = 0; i < m_Files.size(); ++i) {
        Platform::WholeFileWriter& writer = *writers[i];
        PlacedFile place{writer.GetTarget(), {}};
        std::string sCause;
        if (!KeepReplaced(place.path, place.kept, sCause) || !writer.Place()) {
            if (sCause.empty())
                sCause = writer.GetFailure();
            std::error_code error;
            if (!place.kept.empty())
                std::filesystem::remove(place.kept, error);
            PutBack(placed);
            sError = CannotWrite(m_Files[i].path, sCause);
            return false;
        }
        placed.push_back(place);
    }
    std::error_code error;
    for (const PlacedFile& place : placed)
        if (!place.kept.empty())
            std::filesystem::remove(place.kept, error);
    return true;
}
