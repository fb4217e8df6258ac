#pragma once
// Asset files named by a package are looked for along the package's search paths. The caller's
// buffer receives the full path of the file found; its size is given, and a path that does not
// fit it counts as not found.
#include <cstddef>

class IArchiveReader;

// Tries, for each search path in order, the search path plus the subfolder plus the asset path
// (or, when that is empty, the file name), then the same with the extension appended. A NULL file
// or subfolder stands for the reader's default; a full path ("D:\...") skips the search paths.
// Without a match the asset path itself is tried on the data drive. When nothing exists, the
// asset path is kept and, if the file must exist, the failure asserts. Answers whether a file
// was found.
bool ResolveAssetPath(IArchiveReader* pReader, char* pAssetPath, size_t nAssetPathSize, const char* pExtension,
                      const char* pFile, const char* pSubfolder, bool bAssertFileExists);

// The full path of the first search path followed by the name that exists; without one the
// buffer is emptied and false answered. A NULL name answers false and leaves the buffer as it is.
bool FindInSearchPaths(IArchiveReader* pReader, char* pBuffer, size_t nBufferSize, const char* pName);
// As FindInSearchPaths with the name given in two parts.
bool FindInSearchPathsJoined(IArchiveReader* pReader, char* pBuffer, size_t nBufferSize, const char* pFirst,
                             const char* pSecond);
