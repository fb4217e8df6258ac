#include "Platform/Device/FixedFunction.h"

#include "Platform/Device/GlProgram.h"
#include "Platform/Display/Gl.h"

namespace Platform {

namespace {

// Inputs by register: 0 position, 5 diffuse. An input missing from the vertex format reads
// OpenGL's current attribute value, which the device keeps at opaque white for the diffuse.
const char* const VERTEX_SOURCE = R"(#version 450 core
layout(location = 0) in vec4 a_Position;
layout(location = 5) in vec4 a_Diffuse;
uniform mat4 u_WorldViewProjection;
uniform bool u_bPretransformed;
uniform vec2 u_ScreenSize;
out vec4 v_Diffuse;
void main()
{
    if (u_bPretransformed) {
        // Screen pixels with y down and reciprocal w; w 0 stands for 1.
        float w = a_Position.w > 0.0 ? 1.0 / a_Position.w : 1.0;
        vec2 ndc = vec2(a_Position.x / u_ScreenSize.x * 2.0 - 1.0, 1.0 - a_Position.y / u_ScreenSize.y * 2.0);
        gl_Position = vec4(ndc * w, a_Position.z * w, w);
    } else {
        gl_Position = u_WorldViewProjection * vec4(a_Position.xyz, 1.0);
    }
    v_Diffuse = a_Diffuse;
}
)";

const char* const FRAGMENT_SOURCE = R"(#version 450 core
in vec4 v_Diffuse;
out vec4 o_Color;
void main()
{
    o_Color = v_Diffuse;
}
)";

} // namespace

FixedFunction::~FixedFunction()
{
    if (m_nProgram != 0)
        glDeleteProgram(m_nProgram);
}

bool FixedFunction::Build(std::string& sError)
{
    m_nProgram = BuildGlProgram(VERTEX_SOURCE, FRAGMENT_SOURCE, sError);
    if (m_nProgram == 0)
        return false;
    m_nWorldViewProjection = glGetUniformLocation(m_nProgram, "u_WorldViewProjection");
    m_nPretransformed = glGetUniformLocation(m_nProgram, "u_bPretransformed");
    m_nScreenSize = glGetUniformLocation(m_nProgram, "u_ScreenSize");
    return true;
}

void FixedFunction::Use(const float* pWorldViewProjection, bool bPretransformed, uint32_t nScreenWidth,
                        uint32_t nScreenHeight)
{
    glUseProgram(m_nProgram);
    // Row-major data for row vectors is, read column by column, the matrix for column vectors.
    glProgramUniformMatrix4fv(m_nProgram, m_nWorldViewProjection, 1, GL_FALSE, pWorldViewProjection);
    glProgramUniform1i(m_nProgram, m_nPretransformed, bPretransformed ? 1 : 0);
    glProgramUniform2f(m_nProgram, m_nScreenSize, static_cast<float>(nScreenWidth),
                       static_cast<float>(nScreenHeight));
}

} // namespace Platform
