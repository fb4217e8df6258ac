#pragma once
// Writes indented XML line by line into an output stream. A start tag stays open for its
// attributes until the next child or the element's end arrives; each finished line goes to the
// stream at once. Texts and attribute values are escaped so that they read back unchanged.
#include "TAV/Core/FixedString.h"

#include <string>
#include <string_view>
#include <vector>

class IOutputStream;

struct TXmlWriterScope {
    std::string m_sName;
    bool IsElementOpen;
};

class TXmlWriter {
public:
    explicit TXmlWriter(IOutputStream* pStream);
    // Writes nothing: a caller ends every element it began.
    virtual ~TXmlWriter() = default;
    TXmlWriter(const TXmlWriter&) = delete;
    TXmlWriter& operator=(const TXmlWriter&) = delete;

    void BeginElement(const char* pName);
    // Only while the innermost element's start tag is still open.
    void WriteAttribute(const char* pName, const char* pValue);
    void EndElement();
    // A whole element holding one text, on one line.
    void WriteElement(const char* pName, const char* pText);
    // A line of its own, written as it is.
    void WriteRaw(const char* pText);
    // Adds text to the current line, as it is, without ending the line.
    void Append(const char* pText);

private:
    void CloseStartTag(bool bLineEnd);
    void Indent();
    void FlushLine();
    void Put(std::string_view sText);
    void PutEscaped(std::string_view sText, bool bAttribute);
    // Sends the part of the line built so far to the stream.
    void WriteOut();

    TFixedString<1024> m_sLine;
    char* m_pCursor;
    std::vector<TXmlWriterScope> m_Scopes;
    IOutputStream* m_pStream;
    // A line longer than the buffer goes out in parts; true once a part of it went out.
    bool m_bLineBegun = false;
};
