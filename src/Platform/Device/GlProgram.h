#pragma once
// Builds an OpenGL program from GLSL vertex and fragment sources.
#include <cstdint>
#include <string>

namespace Platform {

// The program's name, or 0 with the compiler's or linker's log in sError.
uint32_t BuildGlProgram(const char* pVertexSource, const char* pFragmentSource, std::string& sError);

} // namespace Platform
