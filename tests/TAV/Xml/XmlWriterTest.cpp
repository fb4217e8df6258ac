/*
 * Drives the XML writer call by call and compares the exact text it produces, mostly in a memory
 * stream and in two tests through a file stream on a test drive. Calls nest: an element begun must
 * be ended, and its attributes must come before its first child. Two tests also pass the output
 * back through the XML parser and compare values, which holds writer and reader to the same
 * escaping. Misuse and a failed open are checked through captured assertions.
 */
#include "TAV/Xml/XmlWriter.h"

#include "TAV/Core/FileStream.h"
#include "TAV/Xml/XmlIterator.h"
#include "TAV/Xml/XmlTestParse.h"

#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/MemoryStreams.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::ExpectAssertions;
using TestSupport::MemoryOutputStream;

TEST(XmlWriter, WritesTheDocumentLayoutLineByLine)
{
    MemoryOutputStream stream;
    TXmlWriter writer(&stream);
    // WriteRaw adds a line break of its own; this text already ends in one, so an empty line
    // follows the declaration.
    writer.WriteRaw("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    writer.BeginElement("tavDocument");
    writer.WriteAttribute("ContextMask", "0xffffffff");
    writer.WriteAttribute("Partial", "true");
    writer.BeginElement("TApplication");
    writer.WriteAttribute("ID", "Dravelin.Application");
    writer.WriteAttribute("Context", "0");
    writer.WriteElement("Health", "100");
    writer.BeginElement("Categories");
    writer.WriteElement("Item", "REF:$00000001");
    writer.BeginElement("Item");
    writer.BeginElement("Delegate");
    writer.WriteElement("Object", "NULL");
    writer.EndElement();
    writer.EndElement();
    writer.EndElement();
    // An element ended without a child keeps its end tag on the line of its start tag; Categories,
    // which has children, gets its end tag on a new line at its own depth.
    writer.BeginElement("Empty");
    writer.EndElement();
    writer.EndElement();
    writer.BeginElement("TAppStateMain");
    writer.WriteAttribute("ID", "$00000002");
    writer.WriteAttribute("Context", "1");
    writer.EndElement();
    writer.BeginElement("tavIdName");
    writer.WriteAttribute("Name", "Dravelin.Application");
    writer.WriteAttribute("Value", "$7A3B0C11");
    writer.EndElement();
    writer.EndElement();

    const char* pExpected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "\n"
        "<tavDocument ContextMask=\"0xffffffff\" Partial=\"true\">\n"
        "\t<TApplication ID=\"Dravelin.Application\" Context=\"0\">\n"
        "\t\t<Health>100</Health>\n"
        "\t\t<Categories>\n"
        "\t\t\t<Item>REF:$00000001</Item>\n"
        "\t\t\t<Item>\n"
        "\t\t\t\t<Delegate>\n"
        "\t\t\t\t\t<Object>NULL</Object>\n"
        "\t\t\t\t</Delegate>\n"
        "\t\t\t</Item>\n"
        "\t\t</Categories>\n"
        "\t\t<Empty></Empty>\n"
        "\t</TApplication>\n"
        "\t<TAppStateMain ID=\"$00000002\" Context=\"1\"></TAppStateMain>\n"
        "\t<tavIdName Name=\"Dravelin.Application\" Value=\"$7A3B0C11\"></tavIdName>\n"
        "</tavDocument>\n";
    EXPECT_EQ(pExpected, stream.Text());
    EXPECT_EQ(17, stream.Writes()); // one write per line; the declaration and its empty line are one
}

// A start tag is left open until a child or the element's end closes it, so appended text still
// lands inside the tag, after the name.
TEST(XmlWriter, AppendsRawTextToTheCurrentLine)
{
    MemoryOutputStream stream;
    TXmlWriter writer(&stream);
    writer.BeginElement("Root");
    writer.Append(" raw=\"1\"");
    writer.EndElement();
    writer.WriteRaw("<!-- note -->");
    EXPECT_EQ("<Root raw=\"1\"></Root>\n<!-- note -->\n", stream.Text());
}

// The captured expressions stand in call order: Early, Late and After each fail on the start tag's
// state, and the surplus EndElement fails on the empty scope stack. The refused calls leave
// nothing in the text.
TEST(XmlWriter, RefusesAttributesOnceTheStartTagIsClosed)
{
    MemoryOutputStream stream;
    TXmlWriter writer(&stream);
    ExpectAssertions expected;
    writer.WriteAttribute("Early", "1");
    writer.BeginElement("Root");
    writer.WriteElement("Child", "x");
    // Writing Child has closed Root's start tag, so an attribute has no place left to go.
    writer.WriteAttribute("Late", "1");
    writer.BeginElement("Inner");
    writer.EndElement();
    // Ending Inner makes Root current again, but does not reopen its start tag.
    writer.WriteAttribute("After", "1");
    writer.EndElement();
    writer.EndElement();
    EXPECT_EQ("scope.IsElementOpen; scope.IsElementOpen; scope.IsElementOpen; !m_Scopes.empty()", expected.Expressions());
    EXPECT_EQ("<Root>\n\t<Child>x</Child>\n\t<Inner></Inner>\n</Root>\n", stream.Text());
}

TEST(XmlWriter, EscapesTextsAndValuesSoThatTheyReadBackUnchanged)
{
    // XML parsers turn a raw carriage return into a line feed, and a raw tab or line break in an
    // attribute into a space, so these survive only as character references. An ampersand must be
    // escaped even where it already begins an entity. The last value, 6003 characters, puts the
    // escapes in the middle of a long text.
    const std::string values[] = {
        "a < b",
        "R&D",
        "x > y ]]> z",
        "\"quoted\" and 'single'",
        "&amp; stays literal",
        "tab\tand line\nbreak",
        "carriage\rreturn\r\n",
        "trailing blanks  ",
        std::string(3000, 'v') + "<&>" + std::string(3000, 'w'),
    };
    for (const std::string& sValue : values) {
        SCOPED_TRACE(sValue.substr(0, 40));
        MemoryOutputStream stream;
        TXmlWriter writer(&stream);
        writer.BeginElement("Root");
        writer.WriteAttribute("Value", sValue.c_str());
        writer.WriteElement("Text", sValue.c_str());
        writer.EndElement();

        auto parsed = TestSupport::ParseXml(stream.Text());
        // A parse error ends the whole test here, so later values are not tried.
        ASSERT_TRUE(parsed.Errors.empty()) << parsed.Errors[0];
        TXmlIterator iterator(parsed.pDocument.get());
        EXPECT_EQ(sValue, iterator.GetAttributeValue("Value"));
        TXmlElement* pText = iterator.FirstChild("Text");
        ASSERT_NE(nullptr, pText);
        EXPECT_EQ(sValue, pText->GetText());
    }
}

// The Long line takes 5014 characters before its line break, and the line with the 1500-character
// name, written twice, takes 3006; both must arrive uncut and in order.
TEST(XmlWriter, WritesALineLongerThanItsBufferWhole)
{
    MemoryOutputStream stream;
    TXmlWriter writer(&stream);
    const std::string sLong(5000, 'x');
    writer.BeginElement("Root");
    writer.WriteElement("Long", sLong.c_str());
    writer.BeginElement(std::string(1500, 'N').c_str());
    writer.EndElement();
    writer.EndElement();
    EXPECT_EQ("<Root>\n\t<Long>" + sLong + "</Long>\n\t<" + std::string(1500, 'N') + "></" + std::string(1500, 'N') +
                  ">\n</Root>\n",
              stream.Text());
}

// The failed open is reported once; the writer calls that follow on the same stream must add no
// assertion.
TEST(XmlWriter, WritesNothingThroughAFileThatCannotBeOpened)
{
    TestSupport::DataDrive drive;
    ExpectAssertions expected;
    {
        TFileStream stream("Missing\\Folder\\Out.xml", "wb");
        TXmlWriter writer(&stream);
        writer.BeginElement("Root");
        writer.WriteElement("Child", "x");
        writer.EndElement();
    }
    ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
    EXPECT_EQ("Error in stream 'D:\\Missing\\Folder\\Out.xml'\nFailed to open file", expected.Captured()[0].sMessage);
}

TEST(XmlWriter, WritesAFileThatTheDocumentReadsBack)
{
    TestSupport::DataDrive drive;
    {
        // The inner block destroys the writer and then the stream before the file is read back.
        TFileStream stream("Out.xml", "wb");
        TXmlWriter writer(&stream);
        writer.WriteRaw("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
        writer.BeginElement("tavPackage");
        writer.WriteAttribute("ContextMask", "0x00000001");
        writer.WriteElement("Name", "Tom & \"Jerry\" <3");
        writer.EndElement();
    }
    // In element text the quotes stay as they are; only the ampersand and the less-than sign are
    // escaped.
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n\n<tavPackage ContextMask=\"0x00000001\">\n"
              "\t<Name>Tom &amp; \"Jerry\" &lt;3</Name>\n</tavPackage>\n",
              drive.ReadFile("Out.xml"));
    TXmlDocument document;
    document.LoadFromFile("Out.xml");
    TXmlIterator iterator(&document);
    // The names differ in case from those written, so both lookups must ignore case.
    EXPECT_EQ("0x00000001", iterator.GetAttributeValue("contextmask"));
    EXPECT_EQ("Tom & \"Jerry\" <3", iterator.FirstChild("NAME")->GetText());
}

} // namespace
