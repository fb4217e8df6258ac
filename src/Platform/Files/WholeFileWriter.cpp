#include "Platform/Files/WholeFileWriter.h"

#include "Platform/Files/FileType.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Platform {

namespace {

// As many links as the system itself follows before it calls it a loop.
constexpr int MAX_LINKS = 40;
// The longest name a folder entry may have.
constexpr size_t MAX_ENTRY_NAME = 255;
// Tries at a name of the writer's own when a file left by an earlier process holds one.
constexpr int PART_NAME_TRIES = 8;

std::string SystemCause(int nError) { return std::strerror(nError != 0 ? nError : EIO); }

// The file that a path names once its symbolic links are followed.
bool FollowLinks(const std::string& sPath, std::string& sTarget, std::string& sCause)
{
    sTarget = sPath;
    for (int i = 0; i < MAX_LINKS; ++i) {
        struct stat info{};
        if (lstat(sTarget.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::error_code error;
        const std::filesystem::path link = std::filesystem::read_symlink(sTarget, error);
        if (error) {
            sCause = error.message();
            return false;
        }
        sTarget = link.is_absolute() ? link.string() : (std::filesystem::path(sTarget).parent_path() / link).string();
    }
    sCause = SystemCause(ELOOP);
    return false;
}

// Whether the file at the target may be replaced: none is there, or a regular file that may be
// written. pMode receives the mode of the file there, which the new one keeps.
bool MayReplace(const std::string& sTarget, mode_t* pMode, std::string& sCause)
{
    struct stat info{};
    if (lstat(sTarget.c_str(), &info) != 0)
        return true; // a missing file, or a folder on the way that the new file's creation names
    sCause = NotARegularFile(info.st_mode);
    if (!sCause.empty())
        return false;
    // As root, access() alone would call a file without a write bit writable.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        sCause = SystemCause(EACCES);
        return false;
    }
    if (access(sTarget.c_str(), W_OK) != 0) {
        sCause = SystemCause(errno);
        return false;
    }
    *pMode = info.st_mode & 07777;
    return true;
}

// A name beside the target that no other writer uses: the target's name, this process and a
// count, cut to what a folder entry holds.
std::string PartName(const std::string& sTarget)
{
    static std::atomic<unsigned> s_nParts{0};
    const std::filesystem::path target(sTarget);
    // Appended piece by piece: GCC 12 warns of an overlapping copy (-Wrestrict) in a "+" whose
    // left side is a literal and whose right side a string about to die.
    std::string sSuffix(1, '.');
    sSuffix += std::to_string(getpid());
    sSuffix += '-';
    sSuffix += std::to_string(s_nParts++);
    sSuffix += ".part";
    std::string sName = target.filename().string();
    sName.resize(std::min(sName.size(), MAX_ENTRY_NAME - sSuffix.size()));
    sName += sSuffix;
    return (target.parent_path() / sName).string();
}

// Why no file of the writer's own can be made beside the target. A folder that is there but takes
// no new file is named, as the target itself may well be writable.
std::string PartCause(const std::string& sTarget, int nError)
{
    std::filesystem::path folder = std::filesystem::path(sTarget).parent_path();
    if (folder.empty())
        folder = ".";
    struct stat info{};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return SystemCause(nError);
    std::string sCause = "the folder ";
    sCause += folder.string() + " cannot be written: " + SystemCause(nError);
    return sCause;
}

} // namespace

WholeFileWriter::WholeFileWriter(const std::string& sHostPath)
{
    std::string sCause;
    mode_t nMode = 0;
    if (!FollowLinks(sHostPath, m_sTarget, sCause) || !MayReplace(m_sTarget, &nMode, sCause)) {
        Fail(sCause);
        return;
    }
    int nFile = -1;
    for (int i = 0; i < PART_NAME_TRIES && nFile < 0; ++i) {
        m_sPart = PartName(m_sTarget);
        nFile = open(m_sPart.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (nFile < 0 && errno != EEXIST)
            break;
    }
    if (nFile < 0) {
        const int nError = errno;
        m_sPart.clear();
        Fail(PartCause(m_sTarget, nError));
        return;
    }
    if (nMode != 0)
        static_cast<void>(fchmod(nFile, nMode)); // else it has the mode a new file gets
    m_pFile = fdopen(nFile, "wb");
    if (m_pFile == nullptr) {
        const int nError = errno;
        close(nFile);
        Fail(SystemCause(nError));
    }
}

WholeFileWriter::~WholeFileWriter() { Discard(); }

bool WholeFileWriter::Write(const void* pBytes, size_t nSize)
{
    if (m_pFile == nullptr)
        return false;
    errno = 0;
    if (nSize != 0 && std::fwrite(pBytes, 1, nSize, m_pFile) != nSize) {
        Fail(SystemCause(errno));
        return false;
    }
    return true;
}

bool WholeFileWriter::Commit() { return Finish() && Place(); }

bool WholeFileWriter::Finish()
{
    if (m_bFinished)
        return true;
    if (m_pFile == nullptr) {
        Discard();
        return false;
    }
    errno = 0;
    if (std::fflush(m_pFile) != 0 || fsync(fileno(m_pFile)) != 0) {
        Fail(SystemCause(errno));
        return false;
    }
    std::FILE* pFile = m_pFile;
    m_pFile = nullptr;
    if (std::fclose(pFile) != 0) {
        Fail(SystemCause(errno));
        return false;
    }
    m_bFinished = true;
    return true;
}

bool WholeFileWriter::Place()
{
    if (!m_bFinished || m_sPart.empty())
        return false;
    if (rename(m_sPart.c_str(), m_sTarget.c_str()) != 0) {
        Fail(SystemCause(errno));
        return false;
    }
    m_sPart.clear();
    return true;
}

void WholeFileWriter::Fail(const std::string& sCause)
{
    if (m_sFailure.empty())
        m_sFailure = sCause;
    Discard();
}

void WholeFileWriter::Discard()
{
    m_bFinished = false;
    if (m_pFile != nullptr) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    if (!m_sPart.empty()) {
        unlink(m_sPart.c_str());
        m_sPart.clear();
    }
}

bool CanWriteWholeFile(const std::string& sHostPath, std::string& sCause)
{
    const WholeFileWriter writer(sHostPath);
    sCause = writer.GetFailure();
    return sCause.empty();
}

bool WriteWholeFile(const std::string& sHostPath, std::span<const uint8_t> bytes, std::string& sError)
{
    WholeFileWriter writer(sHostPath);
    if (writer.Write(bytes.data(), bytes.size()) && writer.Commit())
        return true;
    sError = sHostPath + ": cannot be written (" + writer.GetFailure() + ")";
    return false;
}

bool WriteWholeFile(const std::string& sHostPath, std::string_view sBytes, std::string& sError)
{
    return WriteWholeFile(sHostPath, {reinterpret_cast<const uint8_t*>(sBytes.data()), sBytes.size()}, sError);
}

} // namespace Platform
