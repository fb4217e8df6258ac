/*
 * Loads a vertex shader, an optional pixel shader and the uniforms from one XML file, and sets
 * them on the device. The constructor does all the loading: source text is assembled, shader
 * objects are created, and the loaded flag is raised only when every step has succeeded. The
 * effect owns both handles and deletes them with itself.
 */
#include "Game/Shader/ShaderEffect.h"

#include "Game/Graphics/Graphics.h"
#include "Game/Shader/VertexLayout.h"
#include "Platform/ShaderAssembler/ShaderAssembler.h"
#include "Platform/System/FatalExit.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Xml/XmlDocument.h"
#include "TAV/Xml/XmlIterator.h"

#include <algorithm>
#include <optional>

namespace {

// The file line that an element's text begins on. A text node carries the line where it ended,
// and only white space before its first character is dropped.
uint32_t FirstTextLine(const TXmlElement* pElement)
{
    for (int i = 0; i < pElement->GetChildCount(); ++i) {
        const TXmlNode* pNode = pElement->GetChild(i);
        if (pNode->GetNodeType() != EXmlNodeType::XML_NODE_TEXT)
            continue;
        std::string sText = pNode->GetText();
        uint32_t nBreaks = static_cast<uint32_t>(std::count(sText.begin(), sText.end(), '\n'));
        return pNode->GetLine() > nBreaks ? pNode->GetLine() - nBreaks : 1;
    }
    return pElement->GetLine();
}

} // namespace

// Both handles start invalid, so the destructor deletes only what was really created, even when
// loading stopped halfway.
TShaderEffect::TShaderEffect(const char* pFileName, uint32_t nVertexFormat, uint32_t nExtraBytes)
    : m_sFileName(pFileName != nullptr ? pFileName : ""), m_hVS(INVALID_HANDLE), m_hPS(INVALID_HANDLE)
{
    Load(nVertexFormat, nExtraBytes);
}

TShaderEffect::~TShaderEffect()
{
    if (IS_VALID_HANDLE(m_hVS))
        GraphicsDeleteVertexShader(m_hVS);
    if (IS_VALID_HANDLE(m_hPS))
        GraphicsDeletePixelShader(m_hPS);
}

// The starting line goes to the assembler along with the text, so that its messages can refer to
// lines of the XML file rather than of the element.
std::vector<uint32_t> TShaderEffect::Assemble(const TXmlElement* pElement, const char* pFailure) const
{
    std::string sSource = pElement->GetText();
    std::vector<uint32_t> code;
    std::string sError;
    if (!Platform::AssembleShader(m_sFileName, sSource, FirstTextLine(pElement), code, sError)) {
        DebugPrint("%s\n", sError.c_str());
        // A shader that doesn't assemble is fatal: the exit message carries the whole source,
        // after the assembler's error has gone to the debug output.
        Platform::FatalExit((pFailure + sSource + "\n").c_str());
    }
    return code;
}

void TShaderEffect::Load(uint32_t nVertexFormat, uint32_t nExtraBytes)
{
    TXmlDocument document;
    document.LoadFromFile(m_sFileName.c_str());
    // A file that did not parse has been reported by the reader, and has no vertex shader.
    std::optional<TXmlIterator> iterator;
    TXmlElement* pEl = nullptr;
    if (document.GetRootElement() != nullptr) {
        iterator.emplace(&document);
        pEl = iterator->FirstChild("VertexShaderASM");
    }
    if (!TAV_ASSERT(pEl))
        return;
    std::vector<uint32_t> code = Assemble(pEl, "Vertex Shader compilation failed:\n");
    // The layout supplies the declaration that ties the vertex data to the shader's inputs, so it
    // must be valid before the shader is created.
    TVertexLayout layout(nVertexFormat, nExtraBytes);
    if (!layout.IsValid()) {
        DebugPrint("%s: the vertex format 0x%08X has more than four texture-coordinate sets\n", m_sFileName.c_str(),
                   static_cast<unsigned>(nVertexFormat));
        return;
    }
    m_hVS = GraphicsCreateVertexShader(code.data(), layout.GetDeclaration().data());
    if (!TAV_ASSERT(IS_VALID_HANDLE(m_hVS)))
        return;

    // A vertex shader was found above, so the iterator is certain to hold a value here. A file
    // without this element is valid and leaves the pixel handle invalid.
    if (TXmlElement* pPixel = iterator->FirstChild("PixelShaderASM")) {
        code = Assemble(pPixel, "Pixel Shader compilation failed:\n");
        m_hPS = GraphicsCreatePixelShader(code.data());
        if (!TAV_ASSERT(IS_VALID_HANDLE(m_hPS)))
            return;
    }

    ReadShaderUniforms(*iterator, m_sFileName.c_str(), m_Uniforms);
    m_bLoaded = true;
}

// An effect without a pixel shader leaves the device's current one in place.
void TShaderEffect::Apply()
{
    if (m_hVS != INVALID_HANDLE)
        GraphicsSetVertexShader(m_hVS);
    if (m_hPS != INVALID_HANDLE)
        GraphicsSetPixelShader(m_hPS);
    // The device counts constants in registers of four values, so 8 values fill 2 registers from
    // the uniform's first one on. A uniform without values is skipped and its registers keep what
    // they held.
    for (const TShaderUniform& uniform : m_Uniforms)
        if (!uniform.m_Values.empty())
            GraphicsSetVertexShaderConstant(uniform.m_nRegister, uniform.m_Values.data(),
                                            static_cast<uint32_t>(uniform.m_Values.size() / 4));
}
