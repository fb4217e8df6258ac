/*
 * Turns drive-style paths into host paths under one folder, and opens, tests and reads files
 * through them. MapDrivePath refuses or translates a path, and the file functions touch the file
 * system only with the host path it gives. The whole-file read goes through the same opening
 * function as other callers, so it keeps the same refusals. The drive folder is shared state
 * without a lock, read at each mapping: a change affects later mappings only and must not run
 * beside one.
 */
#include "Platform/Files/Drive.h"

#include "Platform/Files/FileType.h"
#include "Platform/System/DebugOutput.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace Platform {

namespace {

// Holds no trailing slash unless it is the root itself, as the mapping puts '/' before each
// component.
std::string g_sDriveFolder = ".";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The entry of the host folder whose name matches ignoring case; the exact name wins.
bool FindEntry(const std::string& sFolder, const std::string& sName, std::string& sFound)
{
    // Trying the exact name first spares the folder scan and settles the choice between entries
    // that differ only in case. Failing that, the first match readdir gives is taken, in no set
    // order.
    struct stat info{};
    if (stat((sFolder + '/' + sName).c_str(), &info) == 0) {
        sFound = sName;
        return true;
    }
    DIR* pDir = opendir(sFolder.c_str());
    if (pDir == nullptr)
        return false;
    bool bFound = false;
    while (dirent* pEntry = readdir(pDir)) {
        if (strcasecmp(pEntry->d_name, sName.c_str()) == 0) {
            sFound = pEntry->d_name;
            bFound = true;
            break;
        }
    }
    closedir(pDir);
    return bFound;
}

void ReportRefusal(const char* pPath, const std::string& sError)
{
    std::string sLine = "Refused data path '";
    sLine += pPath;
    sLine += "': " + sError + "\n";
    DebugOutput(sLine.c_str());
}

} // namespace

void SetDriveFolder(std::string_view sHostFolder)
{
    g_sDriveFolder.assign(sHostFolder);
    // "/data//" becomes "/data"; the size test keeps "/" from being emptied.
    while (g_sDriveFolder.size() > 1 && g_sDriveFolder.back() == '/')
        g_sDriveFolder.pop_back();
}

const std::string& GetDriveFolder() { return g_sDriveFolder; }

bool MapDrivePath(std::string_view sPath, std::string& sHostPath, std::string& sError)
{
    // Only the letter and colon are taken off, so "D:x" and "D:\x" map alike: the separator left
    // in front yields an empty component, which is dropped below.
    if (sPath.size() >= 2 && sPath[1] == ':') {
        if (sPath[0] != 'D' && sPath[0] != 'd') {
            sError = "only the data drive D: is mapped";
            return false;
        }
        sPath.remove_prefix(2);
    } else if (!sPath.empty() && IsSeparator(sPath[0])) {
        sError = "absolute host paths are not data paths";
        return false;
    }
    // The drive prefix is already off, so this catches a later colon, as in "Data\D:\x", and a
    // longer prefix such as "DD:x".
    if (sPath.find(':') != std::string_view::npos) {
        sError = "a drive letter may only begin the path";
        return false;
    }

    std::vector<std::string> components;
    size_t nStart = 0;
    // For "Data\x", 6 characters long, the components span 0 to 4 and 5 to 6; nStart is then 7 and
    // the loop ends.
    while (nStart <= sPath.size()) {
        size_t nEnd = nStart;
        while (nEnd < sPath.size() && !IsSeparator(sPath[nEnd]))
            ++nEnd;
        std::string_view sComponent = sPath.substr(nStart, nEnd - nStart);
        if (sComponent == "..") {
            sError = "'..' would leave the data drive";
            return false;
        }
        if (!sComponent.empty() && sComponent != ".")
            components.emplace_back(sComponent);
        nStart = nEnd + 1;
    }

    // Where the drive folder "." holds an empty folder "Data", "d:/DATA/New/x.txt" becomes
    // "./Data/New/x.txt". An empty path gives the drive folder itself. Nothing is written to
    // sHostPath before this point, so a refusal leaves it unchanged.
    sHostPath = g_sDriveFolder;
    bool bExisting = true;
    for (const std::string& sComponent : components) {
        std::string sFound;
        if (bExisting && FindEntry(sHostPath, sComponent, sFound)) {
            sHostPath += '/' + sFound;
        } else {
            // Below a missing component nothing exists yet: keep the names as given.
            bExisting = false;
            sHostPath += '/' + sComponent;
        }
    }
    return true;
}

// The caller owns the stream and must close it. A refused path is reported; a folder or a failed
// open answers null silently.
FILE* OpenDriveFile(const char* pPath, const char* pMode)
{
    std::string sHostPath;
    std::string sError;
    if (pPath == nullptr || !MapDrivePath(pPath, sHostPath, sError)) {
        ReportRefusal(pPath != nullptr ? pPath : "(null)", sError);
        return nullptr;
    }
    // A folder opens "successfully" for reading on Linux and then reads nothing: refuse it. A FIFO
    // would be waited on for ever for its writer and a device read without end: nothing but a
    // regular file is read.
    struct stat info{};
    if (stat(sHostPath.c_str(), &info) == 0 &&
        (S_ISDIR(info.st_mode) || (pMode[0] == 'r' && !NotARegularFile(info.st_mode).empty())))
        return nullptr;
    // A path that stat could not find comes here too, so a writing mode can still create the file.
    return std::fopen(sHostPath.c_str(), pMode);
}

bool DriveFileExists(const char* pPath)
{
    std::string sHostPath;
    std::string sError;
    if (pPath == nullptr || !MapDrivePath(pPath, sHostPath, sError)) {
        ReportRefusal(pPath != nullptr ? pPath : "(null)", sError);
        return false;
    }
    struct stat info{};
    return stat(sHostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DriveFileExistsWithAnyExtension(const char* pPath)
{
    // This call has already reported a refused path, so the mapping below fails without a second
    // report.
    if (DriveFileExists(pPath))
        return true;
    std::string sHostPath;
    std::string sError;
    if (pPath == nullptr || !MapDrivePath(pPath, sHostPath, sError))
        return false;
    const size_t nSplit = sHostPath.rfind('/');
    const std::string sFolder = sHostPath.substr(0, nSplit);
    const std::string sName = sHostPath.substr(nSplit + 1);
    DIR* pDir = sName.empty() ? nullptr : opendir(sFolder.c_str());
    if (pDir == nullptr)
        return false;
    bool bFound = false;
    while (dirent* pEntry = readdir(pDir)) {
        struct stat info{};
        // A match over the whole name means the entry is at least that long, so the index reads
        // its terminator at the furthest. The dot required there keeps "x" from matching "xy.dds".
        if (strncasecmp(pEntry->d_name, sName.c_str(), sName.size()) == 0 && pEntry->d_name[sName.size()] == '.' &&
            stat((sFolder + '/' + pEntry->d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            bFound = true;
            break;
        }
    }
    closedir(pDir);
    return bFound;
}

bool DriveFileWritable(const char* pPath)
{
    std::string sHostPath;
    std::string sError;
    if (pPath == nullptr || !MapDrivePath(pPath, sHostPath, sError)) {
        ReportRefusal(pPath != nullptr ? pPath : "(null)", sError);
        return false;
    }
    // A file whose mode gives no one the right to write is read-only whoever runs the game: as
    // root, access() alone would call it writable.
    struct stat info{};
    return stat(sHostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           access(sHostPath.c_str(), W_OK) == 0;
}

bool ReadDriveFile(const char* pPath, std::vector<uint8_t>& contents, size_t nMaxSize, uint64_t* pFileSize)
{
    contents.clear();
    if (pFileSize != nullptr)
        *pFileSize = 0;
    FILE* pFile = OpenDriveFile(pPath, "rb");
    if (pFile == nullptr)
        return false;
    bool bRead = std::fseek(pFile, 0, SEEK_END) == 0;
    const long nSize = bRead ? std::ftell(pFile) : -1;
    // Set before the limit is tested, so that a caller can tell a file too large from one that did
    // not open.
    if (pFileSize != nullptr && nSize > 0)
        *pFileSize = static_cast<uint64_t>(nSize);
    bRead = nSize >= 0 && static_cast<unsigned long>(nSize) <= nMaxSize && std::fseek(pFile, 0, SEEK_SET) == 0;
    if (bRead) {
        // An empty file succeeds with no bytes. A short read answers false with contents already
        // resized, so they count only when the answer is true.
        contents.resize(static_cast<size_t>(nSize));
        bRead = std::fread(contents.data(), 1, contents.size(), pFile) == contents.size();
    }
    std::fclose(pFile);
    return bRead;
}

} // namespace Platform
