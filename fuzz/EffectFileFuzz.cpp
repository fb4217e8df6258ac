// Effect files: any bytes go to the XML reader as an effect file; the shaders found in it go
// through the assembler, the instruction list it makes through the code words and back, and on
// into GLSL, and the uniforms through the uniform reader.
#include "FuzzInput.h"
#include "Game/Shader/ShaderUniform.h"
#include "Platform/ShaderAssembler/ShaderAssembler.h"
#include "Platform/ShaderAssembler/ShaderCode.h"
#include "Platform/ShaderAssembler/ShaderGlsl.h"
#include "TAV/Xml/XmlDocument.h"
#include "TAV/Xml/XmlIterator.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

void AssembleAndTranslate(const TXmlElement* pElement)
{
    std::vector<uint32_t> code;
    std::string sError;
    if (!Platform::AssembleShader("fuzz.shd", pElement->GetText(), 1, code, sError))
        return;
    Platform::ShaderProgram program;
    if (!Platform::DecodeShader(std::span(code).subspan(1), program, sError))
        __builtin_trap(); // what the assembler makes, the device must take
    if (program.eKind == Platform::ShaderKind::VERTEX)
        Platform::VertexShaderGlsl(program, 0x1899, 0x1808);
    else
        Platform::PixelShaderGlsl(program, {.nCubeStages = Platform::TextureStagesRead(program), .nFogMode = 2});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    TFuzzInput input(pData, nSize);
    TXmlDocument document;
    document.Parse(&input);
    if (document.GetRootElement() == nullptr)
        return 0;
    TXmlIterator iterator(&document);
    if (TXmlElement* pVertex = iterator.FirstChild("VertexShaderASM"))
        AssembleAndTranslate(pVertex);
    if (TXmlElement* pPixel = iterator.FirstChild("PixelShaderASM"))
        AssembleAndTranslate(pPixel);
    std::vector<TShaderUniform> uniforms;
    ReadShaderUniforms(iterator, "fuzz.shd", uniforms);
    return 0;
}
