/*
 * Runs expat once over a whole text held in memory and records, as byte offsets into that text,
 * where the instance and property elements begin and end. The start handler appends a span to the
 * caller's TScannedText and the matching end handler completes the last one appended, which is the
 * right one because XML elements close in reverse order of opening. The depth counter and the
 * instance flag, shared by both handlers, decide which elements get a span.
 */
#include "ElementScanner.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Xml/ExpatImpl.h"

#include <cctype>
#include <cstring>
#include <sstream>

namespace {

bool IsFileLevelName(const char* pName)
{
    return rwstricmp(pName, "tavIdName") == 0 || rwstricmp(pName, "SearchPaths") == 0 || rwstricmp(pName, "tavID") == 0;
}

std::string Lowered(std::string sText)
{
    for (char& c : sText)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return sText;
}

const char* AttributeOf(const XML_Char** ppAttributes, const char* pName)
{
    // Expat passes names and values in turn in one array that ends with a null, hence the step of
    // two.
    for (const XML_Char** ppAttribute = ppAttributes; *ppAttribute != nullptr; ppAttribute += 2)
        if (rwstricmp(ppAttribute[0], pName) == 0)
            return ppAttribute[1];
    return nullptr;
}

class TElementScanner final : public ExpatImpl {
public:
    explicit TElementScanner(TScannedText& scanned) : m_Scanned(scanned) {}

    bool Scan(const std::string& sText, std::string& sError, uint32_t& nErrorLine)
    {
        const int nLength = static_cast<int>(sText.size());
        // The tool hands every file over in UTF-8, whatever encoding its declaration names.
        void* pBuffer = Create("UTF-8", nullptr) ? GetBuffer(nLength) : nullptr;
        if (pBuffer == nullptr) {
            // No line is known here, so nErrorLine keeps the value the caller gave it.
            sError = "the file cannot be read";
            return false;
        }
        XML_SetXmlDeclHandler(m_pParser, &TElementScanner::OnDeclaration);
        std::memcpy(pBuffer, sText.data(), sText.size());
        // The true marks the text as complete, so one that ends with an element still open fails.
        if (ParseBuffer(nLength, true))
            return true;
        const char* pText = GetErrorString(GetErrorCode());
        sError = pText != nullptr ? pText : "not well-formed XML";
        nErrorLine = GetCurrentLineNumber();
        return false;
    }

protected:
    void OnStartElement(const XML_Char* pszName, const XML_Char** ppAttributes) override
    {
        ++m_nDepth;
        // The root is depth 1, its instances 2, their properties 3.
        if (m_nDepth == 1)
            m_Scanned.sRoot = pszName;
        if (m_nDepth == 2) {
            if (rwstricmp(pszName, "tavIdName") == 0) {
                const char* pName = AttributeOf(ppAttributes, "Name");
                const char* pValue = AttributeOf(ppAttributes, "Value");
                if (pName != nullptr && pValue != nullptr)
                    m_Scanned.names[Lowered(pName)] = pValue;
            }
            // Set anew at each depth 2 element, so that the children of a file-level element are
            // passed over at depth 3.
            m_bInInstance = !IsFileLevelName(pszName);
            if (!m_bInInstance)
                return;
            TSpan& instance = m_Scanned.instances.emplace_back(StartSpan(pszName));
            if (const char* pId = AttributeOf(ppAttributes, "ID"))
                instance.sId = pId;
            // Base 0 reads the prefix too: "0x10" gives 16, "010" gives 8, and text without a
            // number gives 0.
            if (const char* pContext = AttributeOf(ppAttributes, "Context"))
                instance.nContext = static_cast<uint32_t>(std::strtoul(pContext, nullptr, 0));
            if (const char* pChanged = AttributeOf(ppAttributes, "Changed")) {
                std::istringstream names(pChanged);
                // Made before any name is read, so that Changed="" gives an empty list and not a
                // missing one.
                instance.changed.emplace();
                for (std::string sName; names >> sName;)
                    instance.changed->push_back(sName);
            }
        } else if (m_nDepth == 3 && m_bInInstance) {
            m_Scanned.instances.back().properties.push_back(StartSpan(pszName));
        }
    }

    void OnEndElement(const XML_Char*) override
    {
        // Tested before the depth drops, since the closing element still counts in it.
        if (m_nDepth == 2 && m_bInInstance)
            EndSpan(m_Scanned.instances.back());
        else if (m_nDepth == 3 && m_bInInstance)
            EndSpan(m_Scanned.instances.back().properties.back());
        --m_nDepth;
    }

    void OnCharacterData(const XML_Char*, int) override {}

private:
    static void XMLCALL OnDeclaration(void* pUserData, const XML_Char*, const XML_Char* pEncoding, int)
    {
        if (pEncoding != nullptr)
            static_cast<TElementScanner*>(static_cast<ExpatImpl*>(pUserData))->m_Scanned.sDeclaredEncoding = pEncoding;
    }

    TSpan StartSpan(const char* pName) const
    {
        TSpan span;
        span.sName = pName;
        span.nLine = GetCurrentLineNumber();
        // In "<a><B>x</B></a>", B starts at 3 and its tag takes 3 bytes, so nInnerBegin is 6; at
        // its end tag EndSpan sets nInnerEnd to 7 and nEnd to 11.
        span.nBegin = static_cast<size_t>(XML_GetCurrentByteIndex(m_pParser));
        span.nInnerBegin = span.nBegin + static_cast<size_t>(XML_GetCurrentByteCount(m_pParser));
        return span;
    }

    void EndSpan(TSpan& span) const
    {
        const int nCount = XML_GetCurrentByteCount(m_pParser);
        // An empty-element tag ("<A/>") ends where it starts, with no end tag of its own.
        span.bEmptyTag = nCount == 0;
        span.nInnerEnd = span.bEmptyTag ? span.nInnerBegin : static_cast<size_t>(XML_GetCurrentByteIndex(m_pParser));
        span.nEnd = span.nInnerEnd + static_cast<size_t>(nCount);
    }

    TScannedText& m_Scanned;
    int m_nDepth = 0;
    bool m_bInInstance = false;
};

} // namespace

bool ScanElements(const std::string& sText, TScannedText& scanned, std::string& sError, uint32_t& nErrorLine)
{
    // After a failure, scanned may still hold spans recorded before the error, some without their
    // ends.
    TElementScanner scanner(scanned);
    return scanner.Scan(sText, sError, nErrorLine);
}
