/*
 * Builds XML text in a fixed line buffer and hands it to a stream. The public calls put their
 * pieces through Put, which keeps m_pCursor on the terminating NUL; FlushLine ends a line and
 * sends it. m_Scopes holds the elements begun and not yet ended: its depth gives the indentation,
 * its last entry says whether attributes may still follow. Each BeginElement therefore needs its
 * EndElement, with attributes written before any child.
 */
#include "TAV/Xml/XmlWriter.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Stream.h"

#include <algorithm>
#include <cstring>

namespace {

// The references a reader needs to get the character back. Attribute values also keep their
// quote and the white space that the reader would otherwise turn into blanks.
const char* EscapeOf(char c, bool bAttribute)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\r': return "&#13;";
    case '"': return bAttribute ? "&quot;" : nullptr;
    case '\t': return bAttribute ? "&#9;" : nullptr;
    case '\n': return bAttribute ? "&#10;" : nullptr;
    default: return nullptr;
    }
}

} // namespace

TXmlWriter::TXmlWriter(IOutputStream* pStream) : m_pStream(pStream)
{
    m_pCursor = m_sLine.GetString();
    *m_pCursor = 0;
}

void TXmlWriter::WriteOut()
{
    const char* pBegin = m_sLine.GetString();
    const auto nLength = static_cast<uint32_t>(m_pCursor - pBegin);
    if (nLength > 0)
        m_pStream->Write(pBegin, nLength);
    m_pCursor = m_sLine.GetString();
    *m_pCursor = 0;
}

void TXmlWriter::Put(std::string_view sText)
{
    // The furthest the cursor may go: the NUL stored after each copy still falls inside
    // MAX_LENGTH.
    char* const pLast = m_sLine.GetString() + m_sLine.MAX_LENGTH - 1;
    while (!sText.empty()) {
        if (m_pCursor == pLast) {
            WriteOut();
            // WriteOut puts the cursor back at the start, so without this flag Indent would take
            // the rest of a long line for a new one.
            m_bLineBegun = true;
        }
        const size_t nCopy = std::min(sText.size(), static_cast<size_t>(pLast - m_pCursor));
        std::memcpy(m_pCursor, sText.data(), nCopy);
        m_pCursor += nCopy;
        *m_pCursor = 0;
        sText.remove_prefix(nCopy);
    }
}

void TXmlWriter::PutEscaped(std::string_view sText, bool bAttribute)
{
    // Start of the run not yet written. For the text a<b the loop puts "a", then "&lt;", and the
    // last Put adds "b".
    size_t nPlain = 0;
    for (size_t i = 0; i < sText.size(); ++i) {
        if (const char* pEscape = EscapeOf(sText[i], bAttribute)) {
            Put(sText.substr(nPlain, i - nPlain));
            Put(pEscape);
            nPlain = i + 1;
        }
    }
    Put(sText.substr(nPlain));
}

void TXmlWriter::CloseStartTag(bool bLineEnd)
{
    if (m_Scopes.empty())
        return;
    TXmlWriterScope& scope = m_Scopes.back();
    if (scope.m_sName.empty() || !scope.IsElementOpen)
        return;
    Put(">");
    scope.IsElementOpen = false;
    if (bLineEnd)
        FlushLine();
}

void TXmlWriter::Indent()
{
    if (m_pCursor != m_sLine.GetString() || m_bLineBegun)
        return;
    for (size_t i = 0; i < m_Scopes.size(); ++i)
        Put("\t");
}

void TXmlWriter::FlushLine()
{
    Put("\n");
    WriteOut();
    m_bLineBegun = false;
}

void TXmlWriter::BeginElement(const char* pName)
{
    // Runs before the push, so that it closes the parent's tag and Indent counts the ancestors
    // only.
    CloseStartTag(true);
    Indent();
    Put("<");
    Put(pName);
    m_Scopes.push_back({pName, true});
}

void TXmlWriter::WriteAttribute(const char* pName, const char* pValue)
{
    // An attribute after the start tag was closed would land in the element's content.
    static const TXmlWriterScope s_NoScope{"", false};
    const TXmlWriterScope& scope = m_Scopes.empty() ? s_NoScope : m_Scopes.back();
    if (!TAV_ASSERT(scope.IsElementOpen))
        return;
    Put(" ");
    Put(pName);
    Put("=\"");
    PutEscaped(pValue, true);
    Put("\"");
}

void TXmlWriter::EndElement()
{
    if (!TAV_ASSERT(!m_Scopes.empty()))
        return;
    // No line end here: an element without content stays on one line, as <a></a>.
    CloseStartTag(false);
    std::string sName = std::move(m_Scopes.back().m_sName);
    // Popped before Indent, so that an end tag on its own line stands as deep as its start tag.
    m_Scopes.pop_back();
    Indent();
    Put("</");
    Put(sName);
    Put(">");
    FlushLine();
}

void TXmlWriter::WriteElement(const char* pName, const char* pText)
{
    CloseStartTag(true);
    Indent();
    Put("<");
    Put(pName);
    Put(">");
    PutEscaped(pText, false);
    Put("</");
    Put(pName);
    Put(">");
    FlushLine();
}

void TXmlWriter::WriteRaw(const char* pText)
{
    CloseStartTag(true);
    Indent();
    Put(pText);
    FlushLine();
}

void TXmlWriter::Append(const char* pText) { Put(pText); }
