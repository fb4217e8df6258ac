#pragma once
// A thin wrapper over one expat parser: it owns the parser and turns expat's element and
// character-data callbacks into virtual calls on the derived object.
#include <expat.h>

#include <cstdint>
#include <string_view>

class ExpatImpl {
public:
    ExpatImpl() = default;
    virtual ~ExpatImpl();
    ExpatImpl(const ExpatImpl&) = delete;
    ExpatImpl& operator=(const ExpatImpl&) = delete;

    // Makes a new parser (freeing any held one). A NULL or empty encoding lets the document's
    // declaration decide; a NULL or empty separator leaves namespaces unprocessed.
    bool Create(const char* pEncoding, const char* pNamespaceSeparator);
    void Destroy();

    // The parser's own input buffer of nLength bytes; NULL when it cannot provide one.
    void* GetBuffer(int nLength);
    bool ParseBuffer(int nLength, bool bFinal);

    XML_Error GetErrorCode() const;
    uint32_t GetCurrentLineNumber() const;
    // The column of the current position, from 1, in characters.
    uint32_t GetCurrentColumnNumber() const;
    // The input from the current position (an error's, after an error) to the end of what the
    // parser holds; empty when it holds nothing there.
    std::string_view GetInputAtCurrentPosition() const;
    // Expat's text for an error code; NULL for a code it has no text for.
    static const char* GetErrorString(XML_Error eCode);

protected:
    // Attributes come as name/value pairs, ended by a NULL name.
    virtual void OnStartElement(const XML_Char* pszName, const XML_Char** ppAttributes) = 0;
    virtual void OnEndElement(const XML_Char* pszName) = 0;
    virtual void OnCharacterData(const XML_Char* pText, int nLength) = 0;

    XML_Parser m_pParser = nullptr;

private:
    static void XMLCALL StartElementHandler(void* pUserData, const XML_Char* pszName, const XML_Char** ppAttributes);
    static void XMLCALL EndElementHandler(void* pUserData, const XML_Char* pszName);
    static void XMLCALL CharacterDataHandler(void* pUserData, const XML_Char* pText, int nLength);
};
