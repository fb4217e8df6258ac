#include "TAV/Xml/XmlDocumentBuilder.h"

#include "Kits/RenderWare/RwString.h"
#include "Platform/System/Session.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/Stream.h"
#include "TAV/Xml/XmlDocument.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

// The stream is read in pieces that double from the first to the last size. Expat scans an
// unfinished token again from its start with every piece: pieces that grow with what was read
// keep a token of any length, one long comment say, to a time linear in the file's size.
constexpr uint32_t FIRST_PIECE_SIZE = 1024;
constexpr uint32_t LAST_PIECE_SIZE = 64u << 20;

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A byte-order mark of UTF-16 in either order, or a first '<' that is half of a 16-bit
// character.
bool StartsAsUtf16(const unsigned char* pBytes, uint32_t nLength)
{
    if (nLength < 2)
        return false;
    const bool bMark = (pBytes[0] == 0xFF && pBytes[1] == 0xFE) || (pBytes[0] == 0xFE && pBytes[1] == 0xFF);
    const bool bWideAngle = (pBytes[0] == '<' && pBytes[1] == 0) || (pBytes[0] == 0 && pBytes[1] == '<');
    return bMark || bWideAngle;
}

// Whether the bytes open with a character in UTF-8; a character cut by their end counts as one.
bool StartsWithUtf8Character(std::string_view sBytes)
{
    const auto nLead = static_cast<unsigned char>(sBytes[0]);
    size_t nFollowing = 0;
    if (nLead < 0x80)
        return true;
    if (nLead >= 0xC2 && nLead <= 0xDF)
        nFollowing = 1;
    else if (nLead >= 0xE0 && nLead <= 0xEF)
        nFollowing = 2;
    else if (nLead >= 0xF0 && nLead <= 0xF4)
        nFollowing = 3;
    else
        return false;
    for (size_t i = 1; i <= nFollowing && i < sBytes.size(); ++i)
        if ((static_cast<unsigned char>(sBytes[i]) & 0xC0) != 0x80)
            return false;
    return true;
}

// Errors that expat raises when the file's bytes are no text of the encoding it reads.
bool IsEncodingError(XML_Error eCode)
{
    return eCode == XML_ERROR_INCORRECT_ENCODING || eCode == XML_ERROR_UNKNOWN_ENCODING;
}

// Errors that expat raises only when the input ends before the document does.
bool EndsEarly(XML_Error eCode)
{
    return eCode == XML_ERROR_NO_ELEMENTS || eCode == XML_ERROR_UNCLOSED_TOKEN || eCode == XML_ERROR_PARTIAL_CHAR ||
           eCode == XML_ERROR_UNCLOSED_CDATA_SECTION;
}

} // namespace

bool TXmlDocumentBuilder::Build(IInputStream& stream)
{
    if (!Create(nullptr, nullptr)) {
        stream.Error("Failed to create the XML parser");
        return false;
    }
    bool bWhole = false;
    bool bFirst = true;
    for (uint32_t nPieceSize = FIRST_PIECE_SIZE;; nPieceSize = std::min(2 * nPieceSize, LAST_PIECE_SIZE)) {
        // An interrupt ends a long parse; what was built stays, as after an error. The program
        // is ending: the reader that asked for the parse tells of it as it sees fit.
        if (Platform::SessionInterrupted())
            break;
        void* pBuffer = GetBuffer(static_cast<int>(nPieceSize));
        if (pBuffer == nullptr) {
            ReportError(stream);
            break;
        }
        uint32_t nRead = stream.Read(pBuffer, nPieceSize);
        if (bFirst)
            m_bUtf16 = StartsAsUtf16(static_cast<const unsigned char*>(pBuffer), nRead);
        bFirst = false;
        bool bFinal = nRead < nPieceSize;
        if (!ParseBuffer(static_cast<int>(nRead), bFinal)) {
            ReportError(stream);
            break;
        }
        if (bFinal) {
            bWhole = true;
            break;
        }
    }
    Destroy();
    return bWhole;
}

void TXmlDocumentBuilder::ReportError(IInputStream& stream)
{
    const XML_Error eCode = GetErrorCode();
    const char* pText = GetErrorString(eCode);
    std::string sMessage = pText != nullptr ? pText : "unknown error";
    sMessage += " at line " + std::to_string(GetCurrentLineNumber());
    if (const std::string sCause = ExplainError(eCode); !sCause.empty())
        sMessage += "\n" + sCause;
    stream.Error(sMessage.c_str());
}

std::string TXmlDocumentBuilder::ExplainError(XML_Error eCode) const
{
    // Notepad's "Unicode" is read; it is the cause only where expat stumbles on the encoding.
    if (m_bUtf16 && IsEncodingError(eCode))
        return "the file is in UTF-16; save it as UTF-8";
    // A byte of another encoding, an old editor's Windows-1252 as a rule, where expat reads UTF-8.
    if (eCode == XML_ERROR_INVALID_TOKEN && !m_bUtf16) {
        const std::string_view sBad = GetInputAtCurrentPosition();
        if (!sBad.empty() && !StartsWithUtf8Character(sBad)) {
            char sByte[8];
            std::snprintf(sByte, sizeof(sByte), "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(sBad[0])));
            return "the file is not UTF-8 at line " + std::to_string(GetCurrentLineNumber()) + ", column " +
                   std::to_string(GetCurrentColumnNumber()) + " (byte " + sByte + "); save it as UTF-8";
        }
    }
    const TXmlElement* pOpen = m_ElementStack.empty() ? nullptr : m_ElementStack.back();
    const auto describe = [](const TXmlElement* pElement) {
        return "<" + *pElement->GetName() + ">, opened at line " + std::to_string(pElement->GetLine());
    };
    // Expat notices a left-out end tag only where an outer element closes, often far below.
    if (eCode == XML_ERROR_TAG_MISMATCH && pOpen != nullptr)
        return "the end tag of " + describe(pOpen) + ", is missing or misspelt";
    // An empty file is no file cut short: expat's "no element found" says it.
    if (!EndsEarly(eCode) || (eCode == XML_ERROR_NO_ELEMENTS && m_pDocument->m_pRootElement == nullptr))
        return {};
    if (pOpen != nullptr)
        return "the file ends inside " + describe(pOpen) + ": it ends early (cut short?)";
    return "the file ends early (cut short?)";
}

void TXmlDocumentBuilder::OnStartElement(const XML_Char* pszName, const XML_Char** ppAttributes)
{
    if (!TAV_ASSERT(m_pDocument != NULL))
        return;
    FlushData();

    const uint32_t nLine = GetCurrentLineNumber();
    TXmlElement* pElement = m_pDocument->CreateElement(m_pDocument->m_NameTable.Intern(pszName), nLine);
    // A second root is built in the document's memory like the first but never linked.
    if (m_ElementStack.empty()) {
        if (TAV_ASSERT(m_pDocument->m_pRootElement==NULL))
            m_pDocument->m_pRootElement = pElement;
    } else {
        m_ElementStack.back()->AddChild(pElement);
    }

    for (const XML_Char** ppPair = ppAttributes; ppPair[0] != nullptr; ppPair += 2) {
        TXmlAttribute* pAttribute = m_pDocument->CreateNode(m_pDocument->m_NameTable.Intern(ppPair[0]), nLine);
        pAttribute->SetValue(ppPair[1]);
        pElement->AddAttribute(pAttribute);
    }
    m_ElementStack.push_back(pElement);
}

void TXmlDocumentBuilder::OnEndElement(const XML_Char* pszName)
{
    if (!TAV_ASSERT(m_pDocument != NULL))
        return;
    FlushData();
    if (!TAV_ASSERT(!m_ElementStack.empty()))
        return;
    TXmlElement* pElement = m_ElementStack.back();
    TAV_ASSERT(rwstricmp(pElement->GetName()->c_str(), pszName) == 0);
    m_ElementStack.pop_back();
}

void TXmlDocumentBuilder::OnCharacterData(const XML_Char* pText, int nLength)
{
    if (!TAV_ASSERT(m_pDocument != NULL))
        return;
    // White space that would lead the collected data is dropped as it comes, so that the
    // white space between tags, most of the character data, is never copied.
    int nStart = 0;
    if (m_sData.empty())
        while (nStart < nLength && IsWhiteSpace(pText[nStart]))
            ++nStart;
    if (nStart < nLength)
        m_sData.append(pText + nStart, static_cast<size_t>(nLength - nStart));
}

void TXmlDocumentBuilder::FlushData()
{
    if (m_sData.empty())
        return;
    if (TAV_ASSERT(!m_ElementStack.empty()))
        m_ElementStack.back()->AddChild(m_pDocument->CreateTextNode(m_sData, GetCurrentLineNumber()));
    m_sData.clear();
}
