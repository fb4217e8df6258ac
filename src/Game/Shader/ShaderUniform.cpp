/*
 * Turns the "Uniforms" element of an effect file into a list of register numbers and padded float
 * arrays. ReadShaderUniforms walks the "Uniform" children, ReadUniform fills one entry from each,
 * and an entry that fails is skipped without stopping the rest. The iterator is shared, so every
 * Enter needs its Leave, on the failing paths too.
 */
#include "Game/Shader/ShaderUniform.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Xml/XmlIterator.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// More floats than all the vertex-shader constant registers hold.
constexpr long MAX_VALUE_COUNT = 192 * 4;

// A decimal integer: leading white space skipped, read up to the first other character.
int32_t DecimalInteger(const std::string& sText)
{
    // Text without leading digits gives 0. The clamp matters where long is wider than 32 bits.
    long nValue = std::strtol(sText.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(nValue, INT32_MIN, INT32_MAX));
}

// The values of the text, split at each space, into the zero-filled array; tokens past its end
// are ignored.
void StoreValues(const std::string& sText, std::vector<float>& values)
{
    size_t nToken = 0;
    size_t nStart = 0;
    while (nStart < sText.size() && nToken < values.size()) {
        size_t nEnd = sText.find(' ', nStart);
        if (nEnd == std::string::npos)
            nEnd = sText.size();
        // Runs of spaces make empty tokens, which are skipped and take no place in the array.
        if (nEnd > nStart)
            values[nToken++] = std::strtof(sText.substr(nStart, nEnd - nStart).c_str(), nullptr);
        nStart = nEnd + 1;
    }
}

// False when the uniform is dropped.
bool ReadUniform(TXmlIterator& iterator, const char* pFileName, TShaderUniform& uniform)
{
    TXmlAttribute* pAttrib = iterator.GetAttribute("Name");
    if (!TAV_ASSERT(pAttrib))
        return false;
    uniform.m_sName = pAttrib->GetValue();
    uint32_t nLine = iterator.GetElement()->GetLine();
    TXmlElement* pId = iterator.FirstChild("ID");
    if (pId == nullptr) {
        DebugPrint("Warning: %s(%u): the uniform \"%s\" has no ID and is dropped\n", pFileName,
                   static_cast<unsigned>(nLine), uniform.m_sName.c_str());
        return false;
    }
    uniform.m_nRegister = DecimalInteger(pId->GetText());
    TXmlElement* pValues = iterator.FirstChild("Values");
    // A uniform without "Values" is kept, with its register and an empty array.
    if (pValues == nullptr)
        return true;
    // Attributes are read from the iterator's current element, so "Values" is entered just for its
    // count and left before any return.
    iterator.Enter(pValues);
    pAttrib = iterator.GetAttribute("Count");
    iterator.Leave();
    if (!TAV_ASSERT(pAttrib))
        return false;
    long nCount = std::strtol(pAttrib->GetValue().c_str(), nullptr, 10);
    if (nCount > MAX_VALUE_COUNT) {
        DebugPrint("Warning: %s(%u): the uniform \"%s\" has more values than the constant registers hold and is "
                   "dropped\n",
                   pFileName, static_cast<unsigned>(nLine), uniform.m_sName.c_str());
        return false;
    }
    // Text that is no number counts as 0, so such a uniform is dropped here, without a message.
    if (nCount <= 0)
        return false;
    // Rounds up to whole registers of four floats: a count of 5 gives 8. The padding, and values
    // the text lacks, stay 0.
    uniform.m_Values.assign(static_cast<size_t>((nCount + 3) / 4 * 4), 0.0f);
    StoreValues(pValues->GetText(), uniform.m_Values);
    return true;
}

} // namespace

void ReadShaderUniforms(TXmlIterator& iterator, const char* pFileName, std::vector<TShaderUniform>& uniforms)
{
    TXmlElement* pUniforms = iterator.FirstChild("Uniforms");
    if (pUniforms == nullptr)
        return;
    iterator.Enter(pUniforms);
    for (TXmlElement* pUniform = iterator.FirstChild("Uniform"); pUniform != nullptr; pUniform = iterator.NextChild()) {
        iterator.Enter(pUniform);
        TShaderUniform uniform;
        if (ReadUniform(iterator, pFileName, uniform))
            uniforms.push_back(std::move(uniform));
        // Back to "Uniforms" before NextChild, which has to step among its children.
        iterator.Leave();
    }
    iterator.Leave();
}
