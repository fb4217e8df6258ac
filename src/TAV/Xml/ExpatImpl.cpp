/*
 * Owns one expat parser, feeds it input and hands its events to the derived class. Create comes
 * first and registers the static handlers; the caller then fills the memory from GetBuffer and
 * passes it to ParseBuffer, during which the handlers run. The error and position getters read the
 * same parser, so they are of use only until Destroy or the next Create.
 */
#include "TAV/Xml/ExpatImpl.h"

#include "TAV/Core/Assert.h"

ExpatImpl::~ExpatImpl() { Destroy(); }

bool ExpatImpl::Create(const char* pEncoding, const char* pNamespaceSeparator)
{
    Destroy();
    if (pEncoding != nullptr && *pEncoding == 0)
        pEncoding = nullptr;
    // Expat processes namespaces for any separator that is not NULL, even an empty one, so an
    // empty string has to become NULL.
    if (pNamespaceSeparator != nullptr && *pNamespaceSeparator == 0)
        pNamespaceSeparator = nullptr;
    m_pParser = XML_ParserCreate_MM(pEncoding, nullptr, pNamespaceSeparator);
    if (m_pParser == nullptr)
        return false;
    // The handlers cast this pointer back to ExpatImpl, so it must be passed as exactly that type.
    XML_SetUserData(m_pParser, this);
    XML_SetStartElementHandler(m_pParser, &StartElementHandler);
    XML_SetEndElementHandler(m_pParser, &EndElementHandler);
    XML_SetCharacterDataHandler(m_pParser, &CharacterDataHandler);
    return true;
}

void ExpatImpl::Destroy()
{
    if (m_pParser != nullptr) {
        XML_ParserFree(m_pParser);
        m_pParser = nullptr;
    }
}

void* ExpatImpl::GetBuffer(int nLength)
{
    if (!TAV_ASSERT(m_pParser != NULL))
        return nullptr;
    return XML_GetBuffer(m_pParser, nLength);
}

bool ExpatImpl::ParseBuffer(int nLength, bool bFinal)
{
    if (!TAV_ASSERT(m_pParser != NULL))
        return false;
    // The virtual handlers run inside this call, so they must not free the parser. With bFinal
    // set, expat also reports a document that ends too early, such as one with an open element.
    return XML_ParseBuffer(m_pParser, nLength, bFinal ? XML_TRUE : XML_FALSE) == XML_STATUS_OK;
}

XML_Error ExpatImpl::GetErrorCode() const
{
    if (!TAV_ASSERT(m_pParser != NULL))
        return XML_ERROR_NONE;
    return XML_GetErrorCode(m_pParser);
}

uint32_t ExpatImpl::GetCurrentLineNumber() const
{
    if (!TAV_ASSERT(m_pParser != NULL))
        return 0;
    return static_cast<uint32_t>(XML_GetCurrentLineNumber(m_pParser));
}

uint32_t ExpatImpl::GetCurrentColumnNumber() const
{
    if (!TAV_ASSERT(m_pParser != NULL))
        return 0;
    // Expat counts columns from 0.
    return static_cast<uint32_t>(XML_GetCurrentColumnNumber(m_pParser)) + 1;
}

std::string_view ExpatImpl::GetInputAtCurrentPosition() const
{
    if (!TAV_ASSERT(m_pParser != NULL))
        return {};
    int nOffset = 0;
    int nSize = 0;
    // The context points into the parser's own buffer and has no terminating zero, so the view is
    // good only until the parser is fed again or freed. An offset of 10 in 50 bytes gives the last
    // 40.
    const char* pInput = XML_GetInputContext(m_pParser, &nOffset, &nSize);
    if (pInput == nullptr || nOffset < 0 || nOffset >= nSize)
        return {};
    return {pInput + nOffset, static_cast<size_t>(nSize - nOffset)};
}

const char* ExpatImpl::GetErrorString(XML_Error eCode) { return XML_ErrorString(eCode); }

void XMLCALL ExpatImpl::StartElementHandler(void* pUserData, const XML_Char* pszName, const XML_Char** ppAttributes)
{
    static_cast<ExpatImpl*>(pUserData)->OnStartElement(pszName, ppAttributes);
}

void XMLCALL ExpatImpl::EndElementHandler(void* pUserData, const XML_Char* pszName)
{
    static_cast<ExpatImpl*>(pUserData)->OnEndElement(pszName);
}

void XMLCALL ExpatImpl::CharacterDataHandler(void* pUserData, const XML_Char* pText, int nLength)
{
    static_cast<ExpatImpl*>(pUserData)->OnCharacterData(pText, nLength);
}
