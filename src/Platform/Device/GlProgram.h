#pragma once
// Builds an OpenGL program from GLSL vertex and fragment sources.
#include <cstdint>
#include <string>

namespace Platform {

// The program's name, or 0 with the compiler's or linker's log in sError.
uint32_t BuildGlProgram(const char* pVertexSource, const char* pFragmentSource, std::string& sError);

// The shader object's name (eKind GL_VERTEX_SHADER or GL_FRAGMENT_SHADER), or 0 with the log.
uint32_t CompileGlShader(uint32_t eKind, const char* pSource, std::string& sError);
// A program of the two shader objects, which stay the caller's; 0 with the linker's log.
uint32_t LinkGlProgram(uint32_t nVertexShader, uint32_t nFragmentShader, std::string& sError);

} // namespace Platform
