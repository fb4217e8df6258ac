#include "Platform/Device/FixedFunction.h"

#include "Platform/Device/GlProgram.h"
#include "Platform/Display/Gl.h"

namespace Platform {

namespace {

// Inputs by register: 0 position, 5 diffuse, 7 the first texture coordinates. An input missing
// from the vertex format reads OpenGL's current attribute value, which the device keeps at opaque
// white for the diffuse.
const char* const VERTEX_SOURCE = R"(#version 450 core
layout(location = 0) in vec4 a_Position;
layout(location = 5) in vec4 a_Diffuse;
layout(location = 7) in vec2 a_TexCoord0;
uniform mat4 u_WorldViewProjection;
uniform bool u_bPretransformed;
uniform vec2 u_ScreenSize;
out vec4 v_Diffuse;
out vec2 v_TexCoord0;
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
    v_TexCoord0 = a_TexCoord0;
}
)";

// A texture on the first stage modulates the diffuse colour, alpha included.
const char* const FRAGMENT_SOURCE = R"(#version 450 core
in vec4 v_Diffuse;
in vec2 v_TexCoord0;
layout(binding = 0) uniform sampler2D u_Texture0;
uniform bool u_bTextured;
out vec4 o_Color;
void main()
{
    o_Color = u_bTextured ? texture(u_Texture0, v_TexCoord0) * v_Diffuse : v_Diffuse;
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
    m_nTextured = glGetUniformLocation(m_nProgram, "u_bTextured");
    return true;
}

void FixedFunction::Use(const float* pWorldViewProjection, bool bPretransformed, uint32_t nScreenWidth,
                        uint32_t nScreenHeight, uint32_t nGlTexture)
{
    glUseProgram(m_nProgram);
    // Row-major data for row vectors is, read column by column, the matrix for column vectors.
    glProgramUniformMatrix4fv(m_nProgram, m_nWorldViewProjection, 1, GL_FALSE, pWorldViewProjection);
    glProgramUniform1i(m_nProgram, m_nPretransformed, bPretransformed ? 1 : 0);
    glProgramUniform2f(m_nProgram, m_nScreenSize, static_cast<float>(nScreenWidth),
                       static_cast<float>(nScreenHeight));
    glProgramUniform1i(m_nProgram, m_nTextured, nGlTexture != 0 ? 1 : 0);
    if (nGlTexture != 0)
        glBindTextureUnit(0, nGlTexture);
}

} // namespace Platform
