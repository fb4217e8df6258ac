#pragma once
// What assetdump prints of a curve file (".curve" in the demo data) and of a spline file (".hsv3",
// ".tcbf"): the kind, the knot count, the knot times and, for a spline curve, its length. The file
// is read by the game's own reader. A file the reader refuses prints nothing; the answer is then
// false with the reader's reason in sError.
#include <cstdio>
#include <string>

// pPath is a host path.
bool DumpCurveFile(const char* pPath, std::FILE* pOut, std::string& sError);
bool DumpSplineFile(const char* pPath, std::FILE* pOut, std::string& sError);
