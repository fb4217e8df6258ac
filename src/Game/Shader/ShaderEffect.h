#pragma once
// One shader effect of the game's shader pipelines: a vertex shader and an optional pixel shader,
// assembled when the effect loads from the text of an XML effect file (".shd"), a vertex
// declaration made from a vertex-format word, and uniform constants that go into vertex-shader
// constant registers whenever the effect is applied. An effect loads completely when it is
// constructed and never changes afterwards; it deletes its device shaders when it goes.
#include "Game/Shader/ShaderUniform.h"

#include <cstdint>
#include <string>
#include <vector>

class TXmlElement;

class TShaderEffect {
public:
    // A shader that does not assemble ends the program; one that the device refuses, a missing
    // vertex shader or an unusable vertex format leave the effect not OK.
    TShaderEffect(const char* pFileName, uint32_t nVertexFormat, uint32_t nExtraBytes);
    ~TShaderEffect();
    TShaderEffect(const TShaderEffect&) = delete;
    TShaderEffect& operator=(const TShaderEffect&) = delete;

    bool IsOK() const { return m_bLoaded; }
    // Sets the effect's shaders (an effect without a pixel shader leaves the device's as it is)
    // and uploads its uniforms.
    void Apply();

    const std::vector<TShaderUniform>& GetUniforms() const { return m_Uniforms; }
    uint32_t GetVertexShader() const { return m_hVS; }
    uint32_t GetPixelShader() const { return m_hPS; }

private:
    void Load(uint32_t nVertexFormat, uint32_t nExtraBytes);
    // The assembled code of the element's text; a failure ends the program with pFailure.
    std::vector<uint32_t> Assemble(const TXmlElement* pElement, const char* pFailure) const;

    bool m_bLoaded = false;
    std::string m_sFileName;
    std::vector<TShaderUniform> m_Uniforms;
    uint32_t m_hVS;
    uint32_t m_hPS;
};
