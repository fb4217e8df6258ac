// curvewrite: writes a curve file or a spline file from its text form (see CurveText.h).
//
//     curvewrite IN OUT
//
// Exit status 1 with "IN: line N: message" on stderr when the text is wrong, 2 for a wrong
// command line.
#include "CurveText.h"

#include "Platform/Files/WholeFileWriter.h"
#include "Platform/System/SizeLimitSignal.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    Platform::KeepSizeLimitFromKilling();
    if (argc != 3) {
        std::fputs("usage: curvewrite IN OUT\n", stderr);
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << input.rdbuf();
    std::string sBytes;
    std::string sError;
    if (!CurveTextToBytes(text.str(), sBytes, sError)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], sError.c_str());
        return 1;
    }
    if (!Platform::WriteWholeFile(argv[2], sBytes, sError)) {
        std::fprintf(stderr, "%s\n", sError.c_str());
        return 1;
    }
    return 0;
}
