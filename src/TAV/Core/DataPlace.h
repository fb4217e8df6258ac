#pragma once
// A place in a data file: the file as its messages name it, and a line. Kept by what only a later
// load can check, so that the fault is named where it is mended.
#include <cstdint>
#include <string>

struct TDataPlace {
    std::string sFile;
    uint32_t nLine = 0;
};
