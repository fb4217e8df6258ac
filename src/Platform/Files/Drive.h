#pragma once
// The data drive. "D:\" maps to one host folder, the drive folder. Paths separate components
// with "\" or "/", match each component case-insensitively (the console's file system did), and
// never leave the drive folder: "..", other drive letters and host-absolute paths are refused.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

void SetDriveFolder(std::string_view sHostFolder);
const std::string& GetDriveFolder();

// Maps a drive path ("D:\Data\x.xmp", "d:/data/x.xmp" or "Data\x.xmp") to a host path. On a
// refusal answers false and says why in sError.
bool MapDrivePath(std::string_view sPath, std::string& sHostPath, std::string& sError);

// Open and test files by drive path; a refused path prints its reason on the debugger output.
// Only a regular file opens for reading (FileType.h), and no folder opens.
FILE* OpenDriveFile(const char* pPath, const char* pMode);
bool DriveFileExists(const char* pPath);
// As DriveFileExists, or a file of the folder named as the path's last component followed by an
// extension, in any case ("Data\x" finds "Data\X.dds"): a name that its reader completes.
bool DriveFileExistsWithAnyExtension(const char* pPath);
// True when the file exists, its mode is not read-only (some write bit set) and the running user
// may write it.
bool DriveFileWritable(const char* pPath);
// The whole file, when it opens, reads and holds no more than nMaxSize bytes. pFileSize, when
// given, receives the size of a file that opens (0 otherwise), read or not.
bool ReadDriveFile(const char* pPath, std::vector<uint8_t>& contents, size_t nMaxSize, uint64_t* pFileSize = nullptr);

} // namespace Platform
