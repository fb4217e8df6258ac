/*
 * Feeds small XML documents held in memory to ReadShaderUniforms and checks the uniforms that come
 * back, along with the warnings and assertions raised on the way. ReadUniforms supplies the
 * surrounding elements and the reading, so a test writes nothing but its Uniform elements.
 * Captures of debug output or assertions have to be alive before ReadUniforms is called, since the
 * messages arise during the read.
 */
#include "Game/Shader/ShaderUniform.h"

#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "Support/MemoryStreams.h"
#include "TAV/Xml/XmlDocument.h"
#include "TAV/Xml/XmlIterator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::DebugOutputCapture;
using TestSupport::ExpectAssertions;

std::vector<TShaderUniform> ReadUniforms(const std::string& sUniforms)
{
    TestSupport::MemoryInputStream stream("<Effect>\n<Uniforms>\n" + sUniforms + "</Uniforms>\n</Effect>\n");
    TXmlDocument document;
    document.Parse(&stream);
    // An ASSERT cannot be used here, because it returns without a value and this function has to
    // return the list.
    EXPECT_TRUE(stream.Errors().empty());
    TXmlIterator iterator(&document);
    std::vector<TShaderUniform> uniforms;
    ReadShaderUniforms(iterator, "fx.shd", uniforms);
    return uniforms;
}

TEST(ShaderUniform, ValuesRoundUpToWholeRegistersAndSplitAtSpaces)
{
    // The second uniform has its element and attribute names in lower case, a space before its ID
    // and two spaces between its values, all of which must be accepted. The last one asks for 3
    // values but gets 4, since the count is rounded up before the tokens are read.
    std::vector<TShaderUniform> uniforms = ReadUniforms(
        "<Uniform Name=\"Five\"><ID>12</ID><Values Count=\"5\">1 2 3 4 5</Values></Uniform>\n"
        "<uniform name=\"Spaced\"><id> -3</id><values count=\"2\">1.5  -2.25</values></uniform>\n"
        "<Uniform Name=\"Broken\"><ID>7x</ID><Values Count=\"4\">1.0\n2.0 3e1 4junk 9 9 9</Values></Uniform>\n"
        "<Uniform Name=\"Many\"><ID>1</ID><Values Count=\"3\">1 2 3 4 5 6 7 8 9</Values></Uniform>\n");
    ASSERT_EQ(4u, uniforms.size());
    EXPECT_EQ("Five", uniforms[0].m_sName);
    EXPECT_EQ(12, uniforms[0].m_nRegister);
    // Registers hold four floats, so a count of 5 becomes 8 and the rest is filled with zeros.
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4, 5, 0, 0, 0}), uniforms[0].m_Values);
    EXPECT_EQ(-3, uniforms[1].m_nRegister);
    EXPECT_EQ((std::vector<float>{1.5f, -2.25f, 0, 0}), uniforms[1].m_Values);
    // A line break without a space runs two numbers together: only the first counts.
    EXPECT_EQ(7, uniforms[2].m_nRegister);
    // The token 3e1 reads as 30 and 4junk as 4, so the first 9 is the fourth value and fills the
    // register.
    EXPECT_EQ((std::vector<float>{1.0f, 30.0f, 4.0f, 9.0f}), uniforms[2].m_Values);
    // Tokens past the rounded count are ignored.
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4}), uniforms[3].m_Values);
}

TEST(ShaderUniform, EmptyAndIncompleteUniformsAreDroppedOrKeptEmpty)
{
    DebugOutputCapture output;
    std::vector<TShaderUniform> uniforms = ReadUniforms(
        "<Uniform Name=\"Zero\"><ID>1</ID><Values Count=\"0\">1 2</Values></Uniform>\n"
        "<Uniform Name=\"Negative\"><ID>1</ID><Values Count=\"-4\">1 2</Values></Uniform>\n"
        "<Uniform Name=\"NoValues\"><ID>2</ID></Uniform>\n"
        "<Uniform Name=\"NoID\"><Values Count=\"4\">1 2 3 4</Values></Uniform>\n"
        "<Uniform Name=\"Huge\"><ID>0</ID><Values Count=\"1000000000\">1</Values></Uniform>\n"
        "<Uniform Name=\"Last\"><ID>3</ID><Values Count=\"1\">7</Values></Uniform>\n");
    // Counts of zero or below drop a uniform, while a missing Values element leaves it in the list
    // with no values. Last comes after the dropped ones and shows that reading goes on past them.
    ASSERT_EQ(2u, uniforms.size());
    EXPECT_EQ("NoValues", uniforms[0].m_sName);
    EXPECT_TRUE(uniforms[0].m_Values.empty());
    EXPECT_EQ("Last", uniforms[1].m_sName);
    EXPECT_EQ((std::vector<float>{7, 0, 0, 0}), uniforms[1].m_Values);
    EXPECT_NE(std::string::npos, output.Text().find("Warning: fx.shd(6): the uniform \"NoID\" has no ID and is dropped"))
        << output.Text();
    EXPECT_NE(std::string::npos, output.Text().find("fx.shd(7): the uniform \"Huge\" has more values than the "
                                                     "constant registers hold and is dropped"))
        << output.Text();
}

TEST(ShaderUniform, AUniformWithoutNameOrCountRaisesPAttribAndIsDropped)
{
    ExpectAssertions assertions;
    std::vector<TShaderUniform> uniforms =
        ReadUniforms("<Uniform><ID>1</ID><Values Count=\"4\">1</Values></Uniform>\n"
                     "<Uniform Name=\"NoCount\"><ID>1</ID><Values>1 2 3 4</Values></Uniform>\n"
                     "<Uniform Name=\"Kept\"><ID>5</ID></Uniform>\n");
    ASSERT_EQ(1u, uniforms.size());
    EXPECT_EQ("Kept", uniforms[0].m_sName);
    // One assertion comes from the missing Name and one from the missing Count. Both have the same
    // expression, so the number of them is what shows that neither was passed over.
    ASSERT_EQ(2u, assertions.Count());
    EXPECT_EQ("pAttrib", assertions.Captured()[0].sExpression);
    EXPECT_EQ("pAttrib", assertions.Captured()[1].sExpression);
}

} // namespace
