#pragma once
// Data paths. Every data file is named by a path relative to the data drive, which the installed
// path resolver turns into the full path: "data/_packages//x.xmp" becomes "D:\data\_packages\x.xmp".
// Paths are outside input and never resolve outside the data drive: a ".." component that climbs
// above the drive, a drive other than "D:" and a result longer than 255 characters assert and
// resolve to an empty text. A ".." that stays inside the drive is resolved: "data\a\..\b" is
// "D:\data\b".
#include "TAV/Core/FixedString.h"

#include <cstddef>

constexpr size_t OUTPUT_PATH_SIZE = 256;

class TPathResolver {
public:
    virtual ~TPathResolver() = default;

    // A full path ("D:\...", any case) comes back as given. A relative path gets the prefix "D:\",
    // its '/' become '\' and doubled backslashes collapse (a run of n becomes n/2 rounded up); it
    // should not start with '.', '/' or '\'. The result is the resolver's own buffer, valid until
    // the next call; an earlier result may be passed in again.
    virtual const char* ResolvePath(const char* pPath);

protected:
    // Empties the buffer and answers it: the result of a path that cannot be resolved.
    const char* Unresolved();

    TFixedString<OUTPUT_PATH_SIZE> m_sOutputPath;
};

extern TPathResolver* g_pPathResolver; // NULL until the program entry installs one

void SetPathResolver(TPathResolver* pResolver);
TPathResolver* GetPathResolver();

// Why a data path does not resolve, "is not on the data drive D:" or "must not leave the data
// drive"; NULL for one that names a place on the drive.
const char* FindPathRefusal(const char* pPath);

// The installed resolver's full path of a data path; an empty text while none is installed.
const char* GetDataPath(const char* pPath);
