/*
 * Draws vertices that have a format word instead of a shader, through one GLSL program whose
 * uniforms switch between pretransformed and ordinary, lit and unlit, textured and plain. Build
 * comes first: it links the program, finds the uniform locations and resets the lights. The light
 * setters only change stored values, which reach the program at the next Use with lighting on. Use
 * uploads one draw's inputs and leaves the program bound; the draw itself is the caller's. The
 * vertex stage passes on colour, texture coordinates and eye-space z, from which the fragment
 * stage reckons fog.
 */
#include "Platform/Device/FixedFunction.h"

#include "Platform/Device/DeviceTypes.h"
#include "Platform/Device/GlProgram.h"
#include "Platform/Display/Gl.h"
#include "Platform/ShaderAssembler/ShaderGlsl.h"

#include <string>

namespace Platform {

namespace {

// Inputs by register: 0 position, 3 normal, 5 diffuse, 7 the first texture coordinates. An input
// missing from the vertex format reads OpenGL's current attribute value, which the device keeps
// at opaque white for the diffuse; a missing normal reads zero and is lit by the ambient alone.
const char* const VERTEX_SOURCE = R"(#version 450 core
layout(location = 0) in vec4 a_Position;
layout(location = 3) in vec3 a_Normal;
layout(location = 5) in vec4 a_Diffuse;
layout(location = 7) in vec2 a_TexCoord0;
const int MAX_LIGHTS = 8;
const int LIGHT_POINT = 1;
uniform mat4 u_WorldViewProjection;
uniform mat4 u_World;
uniform mat4 u_WorldView;
uniform vec4 u_TexCoordTransform;
uniform bool u_bPretransformed;
uniform vec4 u_Viewport;
uniform bool u_bLighting;
uniform vec3 u_Ambient;
uniform bool u_bVertexColor;
uniform bool u_bEmissiveFromVertex;
uniform bool u_bAmbientFromVertex;
uniform vec4 u_MaterialDiffuse;
uniform vec4 u_MaterialAmbient;
uniform int u_LightCount;
uniform int u_LightType[MAX_LIGHTS];
uniform vec3 u_LightColor[MAX_LIGHTS];
uniform vec3 u_LightPosition[MAX_LIGHTS];
uniform vec3 u_LightDirection[MAX_LIGHTS];
uniform float u_LightRange[MAX_LIGHTS];
out vec4 v_Diffuse;
out vec2 v_TexCoord0;
out float v_FogDistance;

vec4 Lit()
{
    vec3 position = (u_World * vec4(a_Position.xyz, 1.0)).xyz;
    vec3 normal = transpose(inverse(mat3(u_World))) * a_Normal;
    float fLength = length(normal);
    normal = fLength > 0.0 ? normal / fLength : vec3(0.0);
    vec3 emissive = u_bVertexColor && u_bEmissiveFromVertex ? a_Diffuse.rgb : vec3(0.0);
    vec3 ambient = u_bVertexColor && u_bAmbientFromVertex ? a_Diffuse.rgb : u_MaterialAmbient.rgb;
    vec3 diffuse = vec3(0.0);
    for (int i = 0; i < u_LightCount; ++i) {
        vec3 toLight = -u_LightDirection[i];
        float fAttenuation = 1.0;
        if (u_LightType[i] == LIGHT_POINT) {
            toLight = u_LightPosition[i] - position;
            float fDistance = length(toLight);
            toLight = fDistance > 0.0 ? toLight / fDistance : vec3(0.0);
            fAttenuation = u_LightRange[i] > 0.0 ? max(0.0, 1.0 - fDistance / u_LightRange[i]) : 0.0;
        }
        diffuse += u_LightColor[i] * max(0.0, dot(normal, toLight)) * fAttenuation;
    }
    vec3 color = emissive + u_Ambient * ambient + diffuse * u_MaterialDiffuse.rgb;
    return vec4(clamp(color, 0.0, 1.0), u_MaterialDiffuse.a);
}

void main()
{
    if (u_bPretransformed) {
        // Target pixels with y down and reciprocal w; w 0 stands for 1.
        float w = a_Position.w > 0.0 ? 1.0 / a_Position.w : 1.0;
        vec2 inViewport = (a_Position.xy - u_Viewport.xy) / u_Viewport.zw;
        vec2 ndc = vec2(inViewport.x * 2.0 - 1.0, 1.0 - inViewport.y * 2.0);
        gl_Position = vec4(ndc * w, a_Position.z * w, w);
        v_FogDistance = 0.0;
    } else {
        gl_Position = u_WorldViewProjection * vec4(a_Position.xyz, 1.0);
        v_FogDistance = (u_WorldView * vec4(a_Position.xyz, 1.0)).z;
    }
    v_Diffuse = u_bLighting && !u_bPretransformed ? Lit() : a_Diffuse;
    v_TexCoord0 = a_TexCoord0 * u_TexCoordTransform.xy + u_TexCoordTransform.zw;
}
)";

// A texture on the first stage modulates the colour, alpha included; fog then draws the colour
// towards the fog colour, leaving alpha.
const char* const FRAGMENT_HEAD = R"(#version 450 core
in vec4 v_Diffuse;
in vec2 v_TexCoord0;
in float v_FogDistance;
layout(binding = 0) uniform sampler2D u_Texture0;
uniform bool u_bTextured;
uniform vec3 u_FogColor;
out vec4 o_Color;
)";
// A fog factor of 1 keeps the drawn colour and 0 gives pure fog colour; 0.25 mixes in three
// quarters of fog.
const char* const FRAGMENT_MAIN = R"(void main()
{
    o_Color = u_bTextured ? texture(u_Texture0, v_TexCoord0) * v_Diffuse : v_Diffuse;
    o_Color.rgb = mix(u_FogColor, o_Color.rgb, FogFactor(v_FogDistance));
}
)";

} // namespace

// Deleting the program needs the OpenGL context still current.
FixedFunction::~FixedFunction()
{
    if (m_nProgram != 0)
        glDeleteProgram(m_nProgram);
}

// On failure it returns before any location or light is set. Success overwrites the stored lights,
// so a SetLight made earlier would be lost.
bool FixedFunction::Build(std::string& sError)
{
    // The order matters: #version must open the source, and FogFactor must be declared before main
    // calls it.
    const std::string sFragment = FRAGMENT_HEAD + FogFactorGlslForAnyMode() + FRAGMENT_MAIN;
    m_nProgram = BuildGlProgram(VERTEX_SOURCE, sFragment.c_str(), sError);
    if (m_nProgram == 0)
        return false;
    const struct {
        int* pLocation;
        const char* pName;
    } uniforms[] = {
        {&m_nWorldViewProjection, "u_WorldViewProjection"},
        {&m_nWorld, "u_World"},
        {&m_nWorldView, "u_WorldView"},
        {&m_nTexCoordTransform, "u_TexCoordTransform"},
        {&m_nFog, "u_Fog"},
        {&m_nFogColor, "u_FogColor"},
        {&m_nPretransformed, "u_bPretransformed"},
        {&m_nViewport, "u_Viewport"},
        {&m_nTextured, "u_bTextured"},
        {&m_nLighting, "u_bLighting"},
        {&m_nAmbient, "u_Ambient"},
        {&m_nVertexColor, "u_bVertexColor"},
        {&m_nEmissiveFromVertex, "u_bEmissiveFromVertex"},
        {&m_nAmbientFromVertex, "u_bAmbientFromVertex"},
        {&m_nMaterialDiffuse, "u_MaterialDiffuse"},
        {&m_nMaterialAmbient, "u_MaterialAmbient"},
        {&m_nLightCount, "u_LightCount"},
        {&m_nLightType, "u_LightType"},
        {&m_nLightColor, "u_LightColor"},
        {&m_nLightPosition, "u_LightPosition"},
        {&m_nLightDirection, "u_LightDirection"},
        {&m_nLightRange, "u_LightRange"},
    };
    // A name the linked program doesn't use gives -1, which the glProgramUniform calls silently
    // ignore. An array's plain name gives the location of its first element.
    for (const auto& uniform : uniforms)
        *uniform.pLocation = glGetUniformLocation(m_nProgram, uniform.pName);
    // Lights that were never set shine white along +z, as the console's device has them.
    m_Lights.fill(DeviceLight{LIGHT_DIRECTIONAL, {1, 1, 1, 1}, {0, 0, 0}, {0, 0, 1}, 0});
    return true;
}

// A refused light leaves the stored one as it was. Setting a light doesn't switch it on;
// LightEnable does that separately.
bool FixedFunction::SetLight(uint32_t nIndex, const DeviceLight& light)
{
    if (nIndex >= MAX_LIGHTS || (light.eType != LIGHT_POINT && light.eType != LIGHT_DIRECTIONAL))
        return false;
    m_Lights[nIndex] = light;
    return true;
}

bool FixedFunction::GetLight(uint32_t nIndex, DeviceLight& light) const
{
    if (nIndex >= MAX_LIGHTS)
        return false;
    light = m_Lights[nIndex];
    return true;
}

// A light enabled but never set uses Build's default: its direction (0, 0, 1) is negated in the
// shader, so it lights surfaces whose normals face -z.
bool FixedFunction::LightEnable(uint32_t nIndex, bool bEnable)
{
    if (nIndex >= MAX_LIGHTS)
        return false;
    m_abEnabled[nIndex] = bEnable;
    return true;
}

void FixedFunction::Use(const DrawInputs& inputs)
{
    // The uniform calls below name the program themselves; this binding is for the draw that
    // follows.
    glUseProgram(m_nProgram);
    // Row-major data for row vectors is, read column by column, the matrix for column vectors.
    glProgramUniformMatrix4fv(m_nProgram, m_nWorldViewProjection, 1, GL_FALSE, inputs.pWorldViewProjection);
    glProgramUniformMatrix4fv(m_nProgram, m_nWorld, 1, GL_FALSE, inputs.pWorld);
    glProgramUniform1i(m_nProgram, m_nPretransformed, inputs.bPretransformed ? 1 : 0);
    // Read only for pretransformed vertices, as x, y, width and height; the shader divides by the
    // last two. In a viewport of 0, 0, 640, 480, pixel (320, 120) lands at (0, 0.5).
    glProgramUniform4fv(m_nProgram, m_nViewport, 1, inputs.afViewport);
    // With no texture the shader skips its result, so one left on unit 0 by an earlier draw
    // doesn't show.
    glProgramUniform1i(m_nProgram, m_nTextured, inputs.nGlTexture != 0 ? 1 : 0);
    glProgramUniformMatrix4fv(m_nProgram, m_nWorldView, 1, GL_FALSE, inputs.pWorldView);
    // Scale in the first two numbers, offset in the last two: scale 2 and offset 0.25 take 0.5 to
    // 1.25.
    glProgramUniform4fv(m_nProgram, m_nTexCoordTransform, 1, inputs.afTexCoordTransform);
    glProgramUniform4fv(m_nProgram, m_nFog, 1, inputs.afFog);
    // 0xAARRGGBB with the alpha dropped: 0x00FF8000 becomes 1.0, 0.502, 0.0.
    glProgramUniform3f(m_nProgram, m_nFogColor, static_cast<float>((inputs.nFogColor >> 16) & 0xFF) / 255.0f,
                       static_cast<float>((inputs.nFogColor >> 8) & 0xFF) / 255.0f,
                       static_cast<float>(inputs.nFogColor & 0xFF) / 255.0f);
    UseLighting(inputs);
    // Unit 0 matches the sampler's binding in the fragment source.
    if (inputs.nGlTexture != 0)
        glBindTextureUnit(0, inputs.nGlTexture);
}

// Sends the flag first and the rest only when lighting is on. The shader leaves pretransformed
// vertices unlit whatever the flag says.
void FixedFunction::UseLighting(const DrawInputs& inputs)
{
    glProgramUniform1i(m_nProgram, m_nLighting, inputs.bLighting ? 1 : 0);
    // Values from an earlier lit draw may stay in the program; the shader doesn't read them while
    // the flag is off.
    if (!inputs.bLighting)
        return;
    const uint32_t nAmbient = inputs.nAmbient;
    glProgramUniform3f(m_nProgram, m_nAmbient, static_cast<float>((nAmbient >> 16) & 0xFF) / 255.0f,
                       static_cast<float>((nAmbient >> 8) & 0xFF) / 255.0f,
                       static_cast<float>(nAmbient & 0xFF) / 255.0f);
    // Gates the two flags below: without it the emitted colour is black and the ambient colour is
    // the material's.
    glProgramUniform1i(m_nProgram, m_nVertexColor, inputs.bVertexColor ? 1 : 0);
    glProgramUniform1i(m_nProgram, m_nEmissiveFromVertex, inputs.bEmissiveFromVertex ? 1 : 0);
    glProgramUniform1i(m_nProgram, m_nAmbientFromVertex, inputs.bAmbientFromVertex ? 1 : 0);
    // Four floats are read from the address of r, so r, g, b and a must lie together in that
    // order. A lit vertex takes its alpha from here, not from its own colour.
    glProgramUniform4fv(m_nProgram, m_nMaterialDiffuse, 1, &m_Material.diffuse.r);
    glProgramUniform4fv(m_nProgram, m_nMaterialAmbient, 1, &m_Material.ambient.r);
    // The enabled lights, packed to the front.
    GLint aTypes[MAX_LIGHTS] = {};
    // One array per light property, as the shader declares them; the same index means the same
    // light in each.
    GLfloat aColors[MAX_LIGHTS][3] = {};
    GLfloat aPositions[MAX_LIGHTS][3] = {};
    GLfloat aDirections[MAX_LIGHTS][3] = {};
    GLfloat aRanges[MAX_LIGHTS] = {};
    GLint nCount = 0;
    for (uint32_t i = 0; i < MAX_LIGHTS; ++i) {
        // nCount never runs ahead of i, so the slots stay in range. With lights 1 and 4 enabled,
        // they land in slots 0 and 1.
        if (!m_abEnabled[i])
            continue;
        const DeviceLight& light = m_Lights[i];
        // The shader compares this with its own LIGHT_POINT, 1, so the two numberings must agree;
        // other values are treated as directional.
        aTypes[nCount] = static_cast<GLint>(light.eType);
        aColors[nCount][0] = light.diffuse.r;
        aColors[nCount][1] = light.diffuse.g;
        aColors[nCount][2] = light.diffuse.b;
        for (int j = 0; j < 3; ++j) {
            // Position and direction are in world space, where the shader does its lighting.
            aPositions[nCount][j] = light.afPosition[j];
            aDirections[nCount][j] = light.afDirection[j];
        }
        // Point lights fade linearly: at distance 4 with range 10 the factor is 0.6. Range 0 gives
        // no light.
        aRanges[nCount] = light.fRange;
        ++nCount;
    }
    // A count of 0 leaves the emitted and ambient colours alone.
    glProgramUniform1i(m_nProgram, m_nLightCount, nCount);
    // The shader sizes its arrays by its own MAX_LIGHTS, so a change to one must be made to the
    // other.
    glProgramUniform1iv(m_nProgram, m_nLightType, MAX_LIGHTS, aTypes);
    glProgramUniform3fv(m_nProgram, m_nLightColor, MAX_LIGHTS, &aColors[0][0]);
    glProgramUniform3fv(m_nProgram, m_nLightPosition, MAX_LIGHTS, &aPositions[0][0]);
    glProgramUniform3fv(m_nProgram, m_nLightDirection, MAX_LIGHTS, &aDirections[0][0]);
    glProgramUniform1fv(m_nProgram, m_nLightRange, MAX_LIGHTS, aRanges);
}

} // namespace Platform
