#pragma once
// A uniform constant of a shader effect: values that go into vertex-shader constant registers
// from a first register on whenever the effect is applied, read from the "Uniforms" of an
// effect file.
#include <cstdint>
#include <string>
#include <vector>

class TXmlIterator;

struct TShaderUniform {
    std::string m_sName; // kept for the reader of the file; applying does not use it
    int32_t m_nRegister = 0;
    std::vector<float> m_Values; // a multiple of four, one register each
};

// Appends the uniforms of the "Uniforms" child of the iterator's element, in document order.
// A uniform without "Name", without "ID", or with a "Values" without a "Count" that fits the
// constant registers is dropped (with an assertion or a warning naming the file and line).
void ReadShaderUniforms(TXmlIterator& iterator, const char* pFileName, std::vector<TShaderUniform>& uniforms);
