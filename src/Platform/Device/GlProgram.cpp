/*
 * Compiles GLSL text into shader objects and links two of them into a program, answering 0 with
 * the log in sError on failure. BuildGlProgram chains the other two functions and owns the shaders
 * in between; a caller that wants to link one shader object into several programs uses those
 * functions directly. A current OpenGL context is needed throughout.
 */
#include "Platform/Device/GlProgram.h"

#include "Platform/Display/Gl.h"

#include <vector>

namespace Platform {

namespace {

std::string ShaderLog(GLuint nShader)
{
    GLint nLength = 0;
    glGetShaderiv(nShader, GL_INFO_LOG_LENGTH, &nLength);
    // The extra byte keeps the buffer non-empty and the text terminated when the reported log
    // length is 0.
    std::vector<char> log(static_cast<size_t>(nLength) + 1, 0);
    glGetShaderInfoLog(nShader, nLength, nullptr, log.data());
    return log.data();
}

} // namespace

uint32_t CompileGlShader(uint32_t eKind, const char* pSource, std::string& sError)
{
    GLuint nShader = glCreateShader(eKind);
    glShaderSource(nShader, 1, &pSource, nullptr);
    glCompileShader(nShader);
    GLint nCompiled = GL_FALSE;
    glGetShaderiv(nShader, GL_COMPILE_STATUS, &nCompiled);
    if (nCompiled != GL_TRUE) {
        sError = ShaderLog(nShader);
        glDeleteShader(nShader);
        return 0;
    }
    return nShader;
}

uint32_t BuildGlProgram(const char* pVertexSource, const char* pFragmentSource, std::string& sError)
{
    GLuint nVertex = CompileGlShader(GL_VERTEX_SHADER, pVertexSource, sError);
    if (nVertex == 0)
        return 0;
    GLuint nFragment = CompileGlShader(GL_FRAGMENT_SHADER, pFragmentSource, sError);
    if (nFragment == 0) {
        glDeleteShader(nVertex);
        return 0;
    }
    GLuint nProgram = LinkGlProgram(nVertex, nFragment, sError);
    // A linked program keeps its own executable, so both shaders can go whether or not linking
    // succeeded.
    glDeleteShader(nVertex);
    glDeleteShader(nFragment);
    return nProgram;
}

uint32_t LinkGlProgram(uint32_t nVertexShader, uint32_t nFragmentShader, std::string& sError)
{
    GLuint nProgram = glCreateProgram();
    glAttachShader(nProgram, nVertexShader);
    glAttachShader(nProgram, nFragmentShader);
    glLinkProgram(nProgram);
    // Detached even after a failed link, so that a later glDeleteShader by the owner frees the
    // shader at once.
    glDetachShader(nProgram, nVertexShader);
    glDetachShader(nProgram, nFragmentShader);
    GLint nLinked = GL_FALSE;
    glGetProgramiv(nProgram, GL_LINK_STATUS, &nLinked);
    if (nLinked != GL_TRUE) {
        GLint nLength = 0;
        glGetProgramiv(nProgram, GL_INFO_LOG_LENGTH, &nLength);
        std::vector<char> log(static_cast<size_t>(nLength) + 1, 0);
        glGetProgramInfoLog(nProgram, nLength, nullptr, log.data());
        sError = log.data();
        glDeleteProgram(nProgram);
        return 0;
    }
    return nProgram;
}

} // namespace Platform
