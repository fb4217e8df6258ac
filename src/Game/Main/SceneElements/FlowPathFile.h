#pragma once
// Reading the path file that a flow element names (a spline's "SplineFilename", a camera point's
// "AnimationFilename"): a name never set ("notset", which the classes declare required and their
// package's load names) gives no path; a file, a data path, that does not read whole is asserted
// with its name and gives none.
#include <memory>

class TBezier;

std::unique_ptr<TBezier> ReadFlowPathFile(const char* pFilename);
