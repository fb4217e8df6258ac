/*
 * Drives the Expat wrapper through a subclass that records each callback as a string, so a whole
 * parse can be compared as a list. A parser has to be created before text is handed over; the
 * tests cover its encoding and namespace settings, the code and line of a failed parse, and the
 * assertions raised when no parser exists.
 */
#include "TAV/Xml/ExpatImpl.h"

#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;

// Records the callbacks as "<name attr=value>", "</name>" and the texts.
class RecordingParser : public ExpatImpl {
public:
    bool ParseAll(const std::string& sText)
    {
        // The text is copied into a buffer owned by the parser, and ParseBuffer is then told how
        // much of it was filled. The true marks this as the final piece, so an unclosed document
        // fails at once.
        void* pBuffer = GetBuffer(static_cast<int>(sText.size()));
        if (pBuffer == nullptr)
            return false;
        std::memcpy(pBuffer, sText.data(), sText.size());
        return ParseBuffer(static_cast<int>(sText.size()), true);
    }

    std::vector<std::string> m_Events;

protected:
    void OnStartElement(const XML_Char* pszName, const XML_Char** ppAttributes) override
    {
        std::string sEvent = std::string("<") + pszName;
        // Expat passes attributes as one flat array, name and value in turn, ended by a null
        // pointer.
        for (const XML_Char** ppPair = ppAttributes; *ppPair != nullptr; ppPair += 2)
            sEvent += std::string(" ") + ppPair[0] + "=" + ppPair[1];
        m_Events.push_back(sEvent + ">");
    }
    void OnEndElement(const XML_Char* pszName) override { m_Events.push_back(std::string("</") + pszName + ">"); }
    void OnCharacterData(const XML_Char* pText, int nLength) override
    {
        // The text has no terminating zero, so the length must be used. Expat may split a run of
        // text over several calls, and each would become an event of its own.
        m_Events.emplace_back(pText, static_cast<size_t>(nLength));
    }
};

TEST(ExpatImpl, ParsesWithTheEncodingAndNamespaceSeparatorItWasCreatedWith)
{
    struct CreateCase {
        const char* pEncoding;
        const char* pSeparator;
        std::string sXml;
        std::vector<std::string> Events;
    };
    // Callbacks deliver UTF-8 whatever the input encoding, so the Latin-1 byte e9 arrives as c3
    // a9. With "|" as separator the prefix x is replaced by its URI, giving urn:q|r, and the xmlns
    // declaration no longer appears among the attributes.
    const CreateCase cases[] = {
        {nullptr, nullptr, "<r a='1'>t</r>", {"<r a=1>", "t", "</r>"}},
        {"ISO-8859-1", nullptr, "<r a='\xe9'>\xe9</r>", {"<r a=\xc3\xa9>", "\xc3\xa9", "</r>"}},
        {nullptr, "|", "<x:r xmlns:x='urn:q'/>", {"<urn:q|r>", "</urn:q|r>"}},
        {"", "", "<x:r xmlns:x='urn:q'/>", {"<x:r xmlns:x=urn:q>", "</x:r>"}},
    };
    for (const CreateCase& test : cases) {
        SCOPED_TRACE(test.sXml);
        RecordingParser parser;
        ASSERT_TRUE(parser.Create(test.pEncoding, test.pSeparator));
        EXPECT_TRUE(parser.ParseAll(test.sXml));
        EXPECT_EQ(test.Events, parser.m_Events);
    }
}

TEST(ExpatImpl, ReportsTheErrorCodeAndLineOfAFailedParse)
{
    RecordingParser parser;
    ASSERT_TRUE(parser.Create(nullptr, nullptr));
    EXPECT_FALSE(parser.ParseAll("<r>\n\n<s></r>"));
    EXPECT_EQ(XML_ERROR_TAG_MISMATCH, parser.GetErrorCode());
    EXPECT_EQ(3u, parser.GetCurrentLineNumber());
    EXPECT_STREQ("mismatched tag", ExpatImpl::GetErrorString(XML_ERROR_TAG_MISMATCH));
    EXPECT_STREQ("XML declaration not well-formed", ExpatImpl::GetErrorString(XML_ERROR_XML_DECL));
    // A code outside Expat's list gives a null pointer, so callers must check before printing.
    EXPECT_EQ(nullptr, ExpatImpl::GetErrorString(static_cast<XML_Error>(999)));

    // Creating again starts over with a fresh parser.
    ASSERT_TRUE(parser.Create(nullptr, nullptr));
    EXPECT_TRUE(parser.ParseAll("<ok/>"));
}

TEST(ExpatImpl, AssertsOnEveryOperationWithoutAParser)
{
    RecordingParser parser;
    ExpectAssertions expected;
    EXPECT_EQ(nullptr, parser.GetBuffer(16));
    EXPECT_FALSE(parser.ParseBuffer(0, true));
    EXPECT_EQ(XML_ERROR_NONE, parser.GetErrorCode());
    EXPECT_EQ(0u, parser.GetCurrentLineNumber());
    parser.Destroy();
    // The five calls above are expected to raise four assertions in all, so one of them stays
    // silent without a parser.
    EXPECT_EQ("m_pParser != NULL; m_pParser != NULL; m_pParser != NULL; m_pParser != NULL", expected.Expressions());
}

} // namespace
