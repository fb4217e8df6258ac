#pragma once
// Where a statement stands in a model's Wavefront sources, for the messages that name it.
#include <string>

struct SourceLine {
    std::string sFile;
    int nLine = 0;

    std::string Where() const { return nLine > 0 ? sFile + ":" + std::to_string(nLine) : sFile; }
};
