/*
 * Checks the XML reader from parsing to navigation. Expat's events build a tree of elements, texts
 * and attributes in a TXmlDocument, whose name table keeps one string per name whatever its letter
 * case, and a TXmlIterator walks that tree scope by scope. ParseXml hands back the document
 * together with the errors and read sizes of its stream, while LoadFromFile reads from a drive
 * made for the test and reports errors as assertions. An ExpectAssertions object has to exist
 * before the call that asserts. Broken input must give one error and keep what was built before
 * it.
 */
#include "TAV/Xml/XmlDocument.h"
#include "TAV/Xml/XmlIterator.h"
#include "TAV/Xml/XmlTestParse.h"

#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using TestSupport::ExpectAssertions;
using TestSupport::ParseXml;

// The texts of the element's direct children, "<Name>" standing for a child element.
std::vector<std::string> DescribeChildren(const TXmlElement& element)
{
    std::vector<std::string> children;
    for (int i = 0; i < element.GetChildCount(); ++i) {
        const TXmlNode* pChild = element.GetChild(i);
        if (pChild->GetNodeType() == EXmlNodeType::XML_NODE_ELEMENT)
            children.push_back("<" + *static_cast<const TXmlElement*>(pChild)->GetName() + ">");
        else
            children.push_back(pChild->GetText());
    }
    return children;
}

// A document of exactly nSize bytes whose one long text runs across the chunk boundaries.
std::string MakeDocumentOfSize(size_t nSize)
{
    const std::string sHead = "<Root><Filler>";
    const std::string sTail = "</Filler><Last>end</Last></Root>";
    // Head and tail take 14 + 32 = 46 bytes and the filler the rest, 977 for a size of 1023. nSize
    // must be at least 46, since the unsigned subtraction would wrap below that.
    return sHead + std::string(nSize - sHead.size() - sTail.size(), 'x') + sTail;
}

// Pieces that double in size keep a parse linear in the file's length even where one token, a
// long comment say, runs across all of them: expat scans an unfinished token again with each.
TEST(XmlDocument, ReadsFilesInPiecesThatDoubleFrom1024Bytes)
{
    struct ChunkCase {
        size_t nSize;
        std::vector<uint32_t> ReadSizes;
    };
    // A read that comes back short ends the parse, and a full one has to be followed by another.
    // So 1023 takes one read, 1024 needs a second that returns 0, and 10000 takes 1024 + 2048 +
    // 4096 and then 2832 of the 8192 that the next piece could hold.
    const ChunkCase cases[] = {
        {1023, {1023}},
        {1024, {1024, 0}},
        {1025, {1024, 1}},
        {3072, {1024, 2048, 0}},
        {10000, {1024, 2048, 4096, 2832}},
    };
    TestSupport::DataDrive drive;
    for (const ChunkCase& test : cases) {
        SCOPED_TRACE(test.nSize);
        const std::string sText = MakeDocumentOfSize(test.nSize);
        ASSERT_EQ(test.nSize, sText.size());

        EXPECT_EQ(test.ReadSizes, ParseXml(sText).ReadSizes);

        drive.WriteFile("Data/Sized.xml", sText);
        TXmlDocument document;
        document.LoadFromFile("Data\\Sized.xml");
        ASSERT_NE(nullptr, document.GetRootElement());
        TXmlIterator iterator(&document);
        TXmlElement* pFiller = iterator.FirstChild("Filler");
        ASSERT_NE(nullptr, pFiller);
        // 46 is the markup around the filler in MakeDocumentOfSize. A piece lost or doubled at a
        // boundary would change the length.
        EXPECT_EQ(std::string(test.nSize - 46, 'x'), pFiller->GetText());
        // Last lies behind the long text, so finding it shows that the parse went on past the
        // final boundary.
        TXmlElement* pLast = iterator.FirstChild("Last");
        ASSERT_NE(nullptr, pLast);
        EXPECT_EQ("end", pLast->GetText());
    }
}

TEST(XmlDocument, InternsEveryNameOnceInTheLetterCaseOfItsFirstOccurrence)
{
    auto parsed = ParseXml("<Root><Path>a</Path><PATH>b</PATH><Other/><path>c</path></Root>");
    ASSERT_TRUE(parsed.Errors.empty());
    TXmlNameTable& names = parsed.pDocument->GetNameTable();
    // No element is spelt this way. Intern matches without regard to case and answers the string
    // stored at the first occurrence, so equal names share one pointer and can be compared by it.
    const std::string* pPath = names.Intern("pAtH");
    EXPECT_EQ("Path", *pPath);
    EXPECT_EQ(pPath, names.Intern("PATH"));

    // Whatever spelling starts the walk, it visits the three elements in document order and passes
    // over Other, which joins their texts to abc.
    for (const char* pForm : {"Path", "PATH", "path"}) {
        SCOPED_TRACE(pForm);
        TXmlIterator iterator(parsed.pDocument.get());
        std::string sFound;
        for (TXmlElement* pElement = iterator.FirstChild(pForm); pElement != nullptr; pElement = iterator.NextChild()) {
            EXPECT_EQ(pPath, pElement->GetName());
            sFound += pElement->GetText();
        }
        EXPECT_EQ("abc", sFound);
    }
}

// Callers look names up again and again from the same buffers, whose text changes in between.
TEST(XmlNameTable, AnswersTheNameOfTheTextNowInABufferUsedBefore)
{
    TXmlNameTable names;
    const std::string* pPath = names.Intern("Path");
    const std::string* pItem = names.Intern("Item");
    char sBuffer[16] = "PATH";
    // The steps share one buffer address, so an answer remembered by address alone would be stale.
    // The step from PATH to item changes the text but not its length, and Pat, the start of a
    // known name, has to become an entry of its own; its null marks a name the table does not hold
    // yet.
    const std::pair<const char*, const std::string*> steps[] = {
        {"PATH", pPath}, {"item", pItem}, {"Item", pItem}, {"Path", pPath}, {"pAtH", pPath}, {"Pat", nullptr},
    };
    for (const auto& [pText, pExpected] : steps) {
        SCOPED_TRACE(pText);
        std::strcpy(sBuffer, pText);
        const std::string* pFound = names.Intern(sBuffer);
        if (pExpected != nullptr) {
            EXPECT_EQ(pExpected, pFound);
        } else {
            EXPECT_EQ(pText, *pFound);
            EXPECT_NE(pPath, pFound);
        }
    }
    std::strcpy(sBuffer, "Other");
    EXPECT_EQ("Other", *names.Intern(sBuffer));
    // The loop's last step stored Pat, so this spelling must find that entry and keep its case.
    std::strcpy(sBuffer, "PAT");
    EXPECT_EQ("Pat", *names.Intern(sBuffer));
}

TEST(XmlDocument, ReadsAttributesByNameInAnyLetterCaseWithEntitiesDecoded)
{
    // The last two references give characters by their code: decimal 65 is A and hex 42 is B.
    auto parsed = ParseXml("<Root ID=\"$0000002A\" context='3' Text=\"a &amp; b &lt;c&gt; &quot;q&quot; &#65;&#x42;\"/>");
    ASSERT_TRUE(parsed.Errors.empty());
    TXmlIterator iterator(parsed.pDocument.get());
    EXPECT_EQ("$0000002A", iterator.GetAttributeValue("id"));
    EXPECT_EQ("3", iterator.GetAttributeValue("CONTEXT"));
    EXPECT_EQ("a & b <c> \"q\" AB", iterator.GetAttributeValue("text"));
    // A missing attribute gives null here but an empty text from GetAttributeValue, so only this
    // call tells missing from empty.
    EXPECT_EQ(nullptr, iterator.GetAttribute("Missing"));
    EXPECT_EQ("", iterator.GetAttributeValue("Missing"));
    // This form takes an interned name. Id resolves to the string stored for ID, the one the
    // attribute carries.
    TXmlAttribute* pId = iterator.GetAttribute(parsed.pDocument->GetNameTable().Intern("Id"));
    ASSERT_NE(nullptr, pId);
    EXPECT_EQ("ID", *pId->GetName());
}

TEST(XmlDocument, KeepsTheFirstOfTwoAttributesWhoseNamesDifferOnlyInCase)
{
    ExpectAssertions expected;
    // To expat, Name and NAME are different attributes, so no parse error arises; the clash
    // appears when the document files both under one shared name. The same spelling twice is a
    // parse error, as the garbage cases show.
    auto parsed = ParseXml("<Root Name=\"first\" NAME=\"second\" Other=\"kept\"/>");
    EXPECT_TRUE(parsed.Errors.empty());
    ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
    EXPECT_EQ("m_AttributeMap[pAttribute->GetName()] == NULL", expected.Captured()[0].sExpression);
    TXmlIterator iterator(parsed.pDocument.get());
    EXPECT_EQ("first", iterator.GetAttributeValue("name"));
    EXPECT_EQ("kept", iterator.GetAttributeValue("Other"));
}

TEST(XmlDocument, MakesTextNodesOfCharacterDataWithoutLeadingWhiteSpace)
{
    struct TextCase {
        const char* pXml;
        std::vector<std::string> Children;
        const char* pText; // GetText of the root: all text at any depth
    };
    // A text loses its leading white space and keeps the trailing, and one of white space alone
    // makes no node. Comments and processing instructions do not split a text, but a child element
    // does. In the last row the pieces "a ", "b ", "c" and "d" join to "a b cd".
    const TextCase cases[] = {
        {"<E>  one <Child/> two </E>", {"one ", "<Child>", "two "}, "one two "},
        {"<E>   \n\t\r </E>", {}, ""},
        {"<E></E>", {}, ""},
        {"<E>\n   value  \n</E>", {"value  \n"}, "value  \n"},
        {"<E>be<!-- a note -->fore</E>", {"before"}, "before"},
        {"<E>in<?target data?>side</E>", {"inside"}, "inside"},
        {"<E><![CDATA[  <raw> & ]]></E>", {"<raw> & "}, "<raw> & "},
        {"<E>&lt;&amp;&gt;</E>", {"<&>"}, "<&>"},
        {"<E> a <B> b <C>c</C></B> d</E>", {"a ", "<B>", "d"}, "a b cd"},
    };
    for (const TextCase& test : cases) {
        SCOPED_TRACE(test.pXml);
        auto parsed = ParseXml(test.pXml);
        ASSERT_TRUE(parsed.Errors.empty());
        const TXmlElement* pRoot = parsed.pDocument->GetRootElement();
        ASSERT_NE(nullptr, pRoot);
        EXPECT_EQ(test.Children, DescribeChildren(*pRoot));
        EXPECT_EQ(test.pText, pRoot->GetText());
    }
}

// The iterator tests check these line numbers, so adding or removing a line shifts their
// expectations. A and a differ in case alone and count as one name in a walk by name.
constexpr const char* NAVIGATION_XML =
    "<Root>\n"          // 1
    "  text one\n"      // 2
    "  <A/>\n"          // 3
    "  <B>\n"           // 4
    "    <C>deep</C>\n" // 5
    "  </B>\n"          // 6
    "  tail\n"          // 7
    "  <a/>\n"          // 8
    "</Root>\n";        // 9

TEST(XmlIterator, MovesAmongChildrenByKindAndFollowsTheirLines)
{
    auto parsed = ParseXml(NAVIGATION_XML);
    ASSERT_TRUE(parsed.Errors.empty());
    TXmlIterator iterator(parsed.pDocument.get());
    EXPECT_EQ(parsed.pDocument->GetRootElement(), iterator.GetElement());
    EXPECT_EQ(1u, iterator.GetCurrentLine());

    TXmlNode* pFirst = iterator.FirstNode();
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ("text one\n  ", pFirst->GetText());
    EXPECT_EQ(3u, iterator.GetCurrentLine()); // a text takes the line of the tag that ended it
    EXPECT_EQ(pFirst, iterator.CurrentNode());
    EXPECT_EQ(pFirst, iterator.CurrentText());
    EXPECT_EQ(nullptr, iterator.CurrentElement());

    TXmlElement* pA = iterator.NextElement();
    ASSERT_NE(nullptr, pA);
    EXPECT_EQ("A", *pA->GetName());
    EXPECT_EQ(pA, iterator.CurrentElement());
    EXPECT_EQ(nullptr, iterator.CurrentText());

    // The white space between A and B makes no node, so the node after A is B itself.
    TXmlNode* pB = iterator.NextNode();
    ASSERT_NE(nullptr, pB);
    EXPECT_EQ(4u, iterator.GetCurrentLine());
    TXmlText* pTail = iterator.NextText();
    ASSERT_NE(nullptr, pTail);
    EXPECT_STREQ("tail\n  ", pTail->GetString());
    EXPECT_EQ(8u, iterator.GetCurrentLine());
    EXPECT_NE(nullptr, iterator.NextElement());
    // The walk has run out: the cursor is on nothing now and moving on finds nothing, until one of
    // the First methods begins again at the start of the scope.
    EXPECT_EQ(nullptr, iterator.NextElement());
    EXPECT_EQ(8u, iterator.GetCurrentLine()); // nothing found: the line stays
    EXPECT_EQ(nullptr, iterator.CurrentNode());
    EXPECT_EQ(nullptr, iterator.NextNode());

    EXPECT_EQ(pA, iterator.FirstElement());
    EXPECT_EQ(pFirst, iterator.FirstText());
    EXPECT_EQ(pFirst, iterator.FirstNode());
}

TEST(XmlIterator, WalksChildrenOfOneNameAndGoesOnAfterTheOneFound)
{
    auto parsed = ParseXml(NAVIGATION_XML);
    TXmlIterator iterator(parsed.pDocument.get());

    TXmlElement* pA = iterator.FirstChild("a");
    ASSERT_NE(nullptr, pA);
    EXPECT_EQ(3u, iterator.GetCurrentLine());
    EXPECT_EQ(pA, iterator.CurrentChild());
    TXmlElement* pAfter = iterator.NextElement();
    ASSERT_NE(nullptr, pAfter);
    EXPECT_EQ("B", *pAfter->GetName());

    iterator.FirstChild("A");
    EXPECT_EQ(pAfter, iterator.NextElement()); // moving the cursor leaves the named walk where it was
    TXmlElement* pSecond = iterator.NextChild();
    ASSERT_NE(nullptr, pSecond);
    EXPECT_NE(pA, pSecond);
    EXPECT_EQ(8u, iterator.GetCurrentLine());
    EXPECT_EQ(pSecond, iterator.CurrentElement());
    EXPECT_EQ(nullptr, iterator.NextChild());
    EXPECT_EQ(nullptr, iterator.NextChild());
    EXPECT_EQ(nullptr, iterator.CurrentChild());
    EXPECT_EQ(pSecond, iterator.CurrentElement()); // the cursor stays on the last child found

    EXPECT_EQ(nullptr, iterator.FirstChild("Missing"));
    EXPECT_EQ(8u, iterator.GetCurrentLine());
    EXPECT_EQ(nullptr, iterator.CurrentChild());
}

TEST(XmlIterator, EntersAndLeavesNestedScopes)
{
    auto parsed = ParseXml(NAVIGATION_XML);
    TXmlIterator iterator(parsed.pDocument.get());
    TXmlElement* pRoot = iterator.GetElement();
    // Leaves the root's cursor on the text, so the check for pB after the last Leave can hold only
    // because FirstChild moved it.
    iterator.FirstNode();

    TXmlElement* pB = iterator.FirstChild("b");
    ASSERT_NE(nullptr, pB);
    iterator.Enter(pB);
    EXPECT_EQ(pB, iterator.GetElement());
    // After Enter the line is that of the element entered, although the new scope's cursor already
    // starts on a child further down.
    EXPECT_EQ(4u, iterator.GetCurrentLine());
    TXmlElement* pC = iterator.FirstChild("C");
    ASSERT_NE(nullptr, pC);
    EXPECT_EQ(5u, iterator.GetCurrentLine());

    // The copy has scopes of its own: entering and leaving C there must not move the original,
    // which enters C from the same place below.
    TXmlIterator copy(iterator);
    copy.Enter(pC);
    EXPECT_STREQ("deep", copy.FirstText()->GetString());
    copy.Leave();

    iterator.Enter(pC);
    EXPECT_STREQ("deep", iterator.CurrentText()->GetString()); // the cursor starts on the first child
    iterator.Leave();
    EXPECT_EQ(pC, iterator.CurrentElement());
    iterator.Leave();
    EXPECT_EQ(pRoot, iterator.GetElement());
    EXPECT_EQ(pB, iterator.CurrentElement()); // the outer scope kept its cursor
    EXPECT_EQ(4u, iterator.GetCurrentLine());

    // This leaves the root's own scope, the last one. The line then reads 0, and the four calls
    // below assert once each, with null from those that return something.
    iterator.Leave();
    EXPECT_EQ(0u, iterator.GetCurrentLine());
    ExpectAssertions expected;
    EXPECT_EQ(nullptr, iterator.GetElement());
    EXPECT_EQ(nullptr, iterator.FirstNode());
    EXPECT_EQ(nullptr, iterator.FirstChild("A"));
    iterator.Leave();
    EXPECT_EQ(4u, expected.Count());
    for (const auto& captured : expected.Captured())
        EXPECT_EQ("!m_Scopes.empty()", captured.sExpression);
}

constexpr const char* BROKEN_XML =
    "<Root>\n"
    "  <First>1</First>\n"
    "  <Second>2</Second>\n"
    "  <Third>3</Wrong>\n"
    "  <Fourth/>\n"
    "</Root>\n";

TEST(XmlDocument, KeepsWhatWasBuiltBeforeAParseErrorAndReportsItsLine)
{
    auto parsed = ParseXml(BROKEN_XML);
    EXPECT_EQ(std::vector<std::string>{"mismatched tag at line 4\nthe end tag of <Third>, opened at line 4, is missing or misspelt"},
              parsed.Errors);
    const TXmlElement* pRoot = parsed.pDocument->GetRootElement();
    ASSERT_NE(nullptr, pRoot);
    // Third is in the tree because its start tag was read before the error.
    EXPECT_EQ((std::vector<std::string>{"<First>", "<Second>", "<Third>"}), DescribeChildren(*pRoot));
    TXmlIterator iterator(parsed.pDocument.get());
    EXPECT_EQ("2", iterator.FirstChild("second")->GetText());
}

TEST(XmlDocument, ReportsAParseErrorWithTheResolvedFileName)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Broken.xml", BROKEN_XML);
    ExpectAssertions expected;
    TXmlDocument document;
    // Here the parse error arrives as an assertion and not in an error list as with ParseXml. The
    // message carries the full path, made from a relative one with a forward slash.
    document.LoadFromFile("Data/Broken.xml");
    ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
    EXPECT_EQ("false", expected.Captured()[0].sExpression);
    EXPECT_EQ("Error in stream 'D:\\Data\\Broken.xml'\nmismatched tag at line 4\nthe end tag of <Third>, opened at line 4, is "
              "missing or misspelt",
              expected.Captured()[0].sMessage);
    EXPECT_NE(nullptr, document.GetRootElement());
}

TEST(XmlDocument, ReportsEveryTruncationOfADocumentOnce)
{
    const std::string sText = "<?xml version=\"1.0\"?>\n<Root A=\"1\">\n <First>one &amp; two</First>\n <!-- c -->\n"
                              " <Second><![CDATA[x]]></Second>\n</Root>\n";
    // 8 is the length of the end tag, so a cut from here on leaves First complete in the tree.
    const size_t nFirstComplete = sText.find("</First>") + 8;
    // The bound is the position of the last >, and substr(0, nLength) leaves out the character at
    // nLength, so even the longest cut lacks it. One character more would make the document
    // complete and error-free.
    for (size_t nLength = 0; nLength <= sText.rfind('>'); ++nLength) {
        SCOPED_TRACE(nLength);
        auto parsed = ParseXml(sText.substr(0, nLength));
        ASSERT_EQ(1u, parsed.Errors.size());
        EXPECT_NE(std::string::npos, parsed.Errors[0].find(" at line "));
        if (nLength >= nFirstComplete) {
            TXmlIterator iterator(parsed.pDocument.get());
            TXmlElement* pFirst = iterator.FirstChild("First");
            ASSERT_NE(nullptr, pFirst);
            EXPECT_EQ("one & two", pFirst->GetText());
        }
    }
}

TEST(XmlDocument, AnswersGarbageWithOneErrorAndNoCrash)
{
    struct GarbageCase {
        std::string sXml;
        const char* pError; // nullptr: any text
    };
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::string sRandom(4096, 0);
    for (char& c : sRandom)
        c = static_cast<char>(random());
    const GarbageCase cases[] = {
        {"", "no element found at line 1"},
        {std::string(16, '\0'), nullptr},
        {sRandom, nullptr},
        {"<<<<>>>>", "not well-formed (invalid token) at line 1"},
        {"<Root>\xff\xfe</Root>",
         "not well-formed (invalid token) at line 1\nthe file is not UTF-8 at line 1, column 7 (byte 0xFF); save it as UTF-8"},
        {"<?xml version=\"1.0\" encoding=\"klingon\"?><Root/>", "unknown encoding at line 1"},
        {"<?xml versio", nullptr},
        {"<Root>&undefined;</Root>", "undefined entity at line 1"},
        {"<Root/>\n<Second/>", "junk after document element at line 2"},
        {"<Root a='1' a='2'/>", "duplicate attribute at line 1"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
         "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n]>\n<r>&f;</r>\n",
         "limit on input amplification factor (from DTD and entities) breached at line 10"},
    };
    for (const GarbageCase& test : cases) {
        SCOPED_TRACE(test.sXml.substr(0, 40));
        auto parsed = ParseXml(test.sXml);
        ASSERT_EQ(1u, parsed.Errors.size());
        if (test.pError != nullptr)
            EXPECT_EQ(test.pError, parsed.Errors[0]);
        else
            EXPECT_NE(std::string::npos, parsed.Errors[0].find(" at line ")) << parsed.Errors[0];
    }
}

TEST(XmlElement, AnswersNullForAChildPositionOutsideItsChildren)
{
    auto parsed = ParseXml("<Root><A/>text</Root>");
    const TXmlElement* pRoot = parsed.pDocument->GetRootElement();
    ASSERT_NE(nullptr, pRoot);
    ASSERT_EQ(2, pRoot->GetChildCount());
    // The element and the text both count as children, so 0 and 1 are valid and these are the
    // positions just outside either end.
    for (int iChild : {-1, 2}) {
        SCOPED_TRACE(iChild);
        ExpectAssertions expected;
        EXPECT_EQ(nullptr, pRoot->GetChild(iChild));
        EXPECT_EQ("iChild >= 0 && iChild < GetChildCount()", expected.Expressions());
    }
}

// The document keeps its nodes in blocks of its own memory: texts and attribute values of any
// length, small and large mixed, must each stay whole and untouched by what is stored after them.
TEST(XmlDocument, KeepsEveryTextAndValueWholeWhateverItsLength)
{
    // The list ends with 3, so a small text is stored right after one of a megabyte, and three
    // rounds repeat each change of size.
    const size_t lengths[] = {1, 15, 16, 17, 1000, 4096, 70000, 1u << 20, 3};
    std::vector<std::string> texts;
    std::string sXml = "<Root>";
    for (int nRound = 0; nRound < 3; ++nRound) {
        for (size_t nLength : lengths) {
            // The letter changes from one item to the next and the last character is a marker, so
            // bytes overwritten by a neighbour or a cut end show up in the comparison.
            std::string sText(nLength, static_cast<char>('a' + texts.size() % 26));
            sText.back() = '!';
            sXml += "<Item Value=\"" + sText + "\">" + sText + "</Item>";
            texts.push_back(std::move(sText));
        }
    }
    sXml += "</Root>";

    auto parsed = ParseXml(sXml);
    ASSERT_TRUE(parsed.Errors.empty());
    TXmlIterator iterator(parsed.pDocument.get());
    size_t iText = 0;
    for (TXmlElement* pItem = iterator.FirstChild("Item"); pItem != nullptr; pItem = iterator.NextChild(), ++iText) {
        SCOPED_TRACE(iText);
        ASSERT_LT(iText, texts.size());
        // GetAttributeValue and FirstText act on the element entered, and Leave must bring back
        // the root's scope before NextChild goes on with the walk.
        iterator.Enter(pItem);
        EXPECT_EQ(texts[iText], iterator.GetAttributeValue("Value"));
        const TXmlText* pText = iterator.FirstText();
        ASSERT_NE(nullptr, pText);
        EXPECT_EQ(texts[iText], pText->GetString());
        iterator.Leave();
    }
    // A lost item would also end the loop early without a failure; this count catches it.
    EXPECT_EQ(texts.size(), iText);
}

TEST(XmlDocument, SurvivesDeeplyNestedElements)
{
    // Code that recursed once per level could exhaust the stack at this depth. Parsing, GetText
    // and the release of the document at the end of the test all have to cope with it.
    constexpr int DEPTH = 100000;
    std::string sXml;
    for (int i = 0; i < DEPTH; ++i)
        sXml += "<a>";
    sXml += "core";
    for (int i = 0; i < DEPTH; ++i)
        sXml += "</a>";
    auto parsed = ParseXml(sXml);
    EXPECT_TRUE(parsed.Errors.empty());
    ASSERT_NE(nullptr, parsed.pDocument->GetRootElement());
    EXPECT_EQ("core", parsed.pDocument->GetRootElement()->GetText());
}

TEST(XmlDocument, KeepsItsFirstRootWhenParsedAgain)
{
    auto parsed = ParseXml("<First><Child/></First>");
    TestSupport::MemoryInputStream second("<Second><Child/></Second>");
    ExpectAssertions expected;
    // The document has a root already, so the second one is refused with an assertion, although
    // the stream itself shows no parse error.
    parsed.pDocument->Parse(&second);
    parsed.pDocument->Parse(nullptr);
    EXPECT_EQ("m_pDocument->m_pRootElement==NULL; pReader != NULL", expected.Expressions());
    EXPECT_TRUE(second.Errors().empty());
    EXPECT_EQ("First", *parsed.pDocument->GetRootElement()->GetName());
    EXPECT_EQ(std::vector<std::string>{"<Child>"}, DescribeChildren(*parsed.pDocument->GetRootElement()));
}

TEST(XmlDocument, ReportsAFileThatCannotBeOpenedOnceAndStaysWithoutRoot)
{
    TestSupport::DataDrive drive;
    TXmlDocument document;
    {
        // The block ends this capture before the next one begins, so each holds the assertions of
        // its own step.
        ExpectAssertions expected;
        document.LoadFromFile("Data\\Missing.xml");
        ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
        EXPECT_EQ("Error in stream 'D:\\Data\\Missing.xml'\nFailed to open file", expected.Captured()[0].sMessage);
    }
    EXPECT_EQ(nullptr, document.GetRootElement());

    ExpectAssertions expected;
    // The constructor itself asserts when the document has no root to start from.
    TXmlIterator iterator(&document);
    EXPECT_EQ("pRoot != NULL", expected.Expressions());
}

} // namespace
