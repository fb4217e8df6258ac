#pragma once
// The shader plug-in loads its effects and the normalisation cube map from the data drive
// whenever the graphics layer opens. Game tests start on the demo drive that the build writes;
// a test that opens the graphics layer on a drive of its own gets a copy of the shader data.
#include <string>

namespace TestSupport {

// Copies the demo drive's "Data/shaders" and "Data/normalize.dds" into the drive folder, unless
// it has its own. Copies, so that a test may write its own files of those names.
void CopyShaderData(const std::string& sDriveFolder);

} // namespace TestSupport
