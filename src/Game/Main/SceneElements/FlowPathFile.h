#pragma once
// Reading the path file that a flow element names (a spline's "SplineFilename", a camera point's
// "AnimationFilename"): the name must be set (not "notset") and the file, a data path, must read
// whole. Otherwise the failure is asserted with the file's name and there is no path.
#include <memory>

class TBezier;

std::unique_ptr<TBezier> ReadFlowPathFile(const char* pFilename);
