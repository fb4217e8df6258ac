#pragma once
// Reading the path file that a flow element names (a spline's "SplineFilename", a camera point's
// "AnimationFilename"): a name never set ("notset", which the classes declare required and their
// package's load names) gives no path; a file, a data path, that does not read whole gives none.
// An element made in code has it asserted with its name; for one read from a package
// (bPropertiesRead) it was named already: a missing file at its package line, a damaged one by
// the curve's reader.
#include <memory>

class TBezier;

std::unique_ptr<TBezier> ReadFlowPathFile(const char* pFilename, bool bPropertiesRead);
