/*
 * Drives a file stream against real files that a DataDrive provides for each test. Names are
 * resolved to a full path on D: before the file is opened, and a stream whose open failed stays
 * usable as an object whose reads and writes answer zero or false. Block, character and line reads
 * move one shared position. The end shows in two ways: IsEndOfFile tells that no data is left,
 * HasEnded that a read or a step back has already failed.
 */
#include "TAV/Core/FileStream.h"

#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using TestSupport::ExpectAssertions;

TEST(FileStream, ReportsAMissingFileOnceWithItsResolvedNameAndThenDoesNothing)
{
    TestSupport::DataDrive drive;
    ExpectAssertions expected;
    {
        TFileStream stream("data/Missing.xmp", "rb");
        ASSERT_EQ(1u, expected.Count()) << expected.Expressions();
        EXPECT_EQ("false", expected.Captured()[0].sExpression);
        EXPECT_EQ("Error in stream 'D:\\data\\Missing.xmp'\nFailed to open file", expected.Captured()[0].sMessage);
        EXPECT_FALSE(stream.IsOpen());
        EXPECT_STREQ("D:\\data\\Missing.xmp", stream.GetName());

        // None of the calls on the unopened stream may assert again; the count after the block,
        // which also covers the destructor, must still be 1.
        char sBuffer[16] = {};
        EXPECT_EQ(0u, stream.Read(sBuffer, sizeof(sBuffer)));
        EXPECT_EQ(0u, stream.Write("text", 4));
        char c = 0;
        EXPECT_FALSE(stream.ReadChar(c));
        EXPECT_FALSE(stream.UngetChar());
        EXPECT_FALSE(stream.ReadLine(sBuffer, sizeof(sBuffer)));
        EXPECT_TRUE(stream.IsEndOfFile());
        EXPECT_TRUE(stream.HasEnded());
        stream.Close();
    }
    EXPECT_EQ(1u, expected.Count()) << expected.Expressions();
}

TEST(FileStream, OpensNothingForAPathThatDoesNotResolve)
{
    TestSupport::DataDrive drive;
    // The path below climbs one folder above the root. If the climb merely stopped at the root, it
    // would land on this file, which mode "wb" would then empty.
    drive.WriteFile("Secret.xml", "<Secret/>");
    for (const char* pMode : {"rb", "wb"}) {
        SCOPED_TRACE(pMode);
        ExpectAssertions expected;
        TFileStream stream("Data\\..\\..\\Secret.xml", pMode);
        EXPECT_FALSE(stream.IsOpen());
        // One assertion comes before the stream's own report, which is the second, so the message
        // is looked up at index 1.
        ASSERT_EQ(2u, expected.Count()) << expected.Expressions();
        EXPECT_EQ("Error in stream ''\nFailed to open file", expected.Captured()[1].sMessage);
        char sBuffer[16];
        EXPECT_EQ(0u, stream.Read(sBuffer, sizeof(sBuffer)));
    }
    EXPECT_EQ("<Secret/>", drive.ReadFile("Secret.xml"));
}

TEST(FileStream, AnswersTheSameNameThroughBothInterfaces)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Any.xml", "x");
    TFileStream stream("Data//Any.xml", "rb");
    const IInputStream& input = stream;
    const IOutputStream& output = stream;
    EXPECT_STREQ("D:\\Data\\Any.xml", input.GetName());
    // Compares the two pointers, not the texts: both interfaces must hand out the same string.
    EXPECT_EQ(input.GetName(), output.GetName());
}

TEST(FileStream, ReadsAFileOf1024BytesAs1024AndThenNothing)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Block.bin", std::string(1024, 'b'));
    TFileStream stream("Data\\Block.bin", "rb");
    std::string sBuffer(1024, 0);
    EXPECT_EQ(1024u, stream.Read(sBuffer.data(), 1024));
    EXPECT_EQ(std::string(1024, 'b'), sBuffer);
    // The first read took exactly the whole file, so this one finds nothing and answers 0 instead
    // of failing.
    EXPECT_EQ(0u, stream.Read(sBuffer.data(), 1024));
}

TEST(FileStream, WritesBytesUnchanged)
{
    TestSupport::DataDrive drive;
    // The length is given because the text holds a zero byte; without it the string would end
    // after 11 of the 17 bytes.
    const std::string sBytes("line\r\nnext\n\0\xff end", 17);
    {
        // The inner block closes the stream, so everything is written out before the file is read
        // back.
        TFileStream stream("Out.bin", "wb");
        EXPECT_EQ(sBytes.size(), stream.Write(sBytes.data(), static_cast<uint32_t>(sBytes.size())));
    }
    EXPECT_EQ(sBytes, drive.ReadFile("Out.bin"));

    TFileStream stream("Out.bin", "rb");
    std::string sRead(64, 0);
    EXPECT_EQ(sBytes.size(), stream.Read(sRead.data(), 64));
    EXPECT_EQ(sBytes, sRead.substr(0, sBytes.size()));
}

TEST(FileStream, ReadsByCharactersAndLines)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("Lines.txt", "ab\nsecond line\nlast");
    TFileStream stream("Lines.txt", "rb");
    char c = 0;
    EXPECT_TRUE(stream.ReadChar(c));
    EXPECT_EQ('a', c);
    EXPECT_TRUE(stream.UngetChar());
    EXPECT_TRUE(stream.ReadChar(c));
    EXPECT_EQ('a', c);

    // Eight bytes hold seven characters and the terminator. The 12 characters of "second line\n"
    // therefore take two calls, "second " and then "line\n", and no character is lost between
    // them.
    char sLine[8] = {};
    EXPECT_TRUE(stream.ReadLine(sLine, sizeof(sLine)));
    EXPECT_STREQ("b\n", sLine);
    EXPECT_TRUE(stream.ReadLine(sLine, sizeof(sLine)));
    EXPECT_STREQ("second ", sLine); // cut to the buffer
    EXPECT_TRUE(stream.ReadLine(sLine, sizeof(sLine)));
    EXPECT_STREQ("line\n", sLine);
    EXPECT_TRUE(stream.ReadLine(sLine, sizeof(sLine)));
    EXPECT_STREQ("last", sLine);
    // The last line has no line break, so reading it runs into the end of the file. The call still
    // delivered text, which is why HasEnded stays false until a read comes back empty.
    EXPECT_TRUE(stream.IsEndOfFile());
    EXPECT_FALSE(stream.HasEnded());

    EXPECT_FALSE(stream.ReadLine(sLine, sizeof(sLine)));
    EXPECT_TRUE(stream.HasEnded());
    // Clears the state but does not move the position, so the next read fails and sets it again.
    stream.ClearError();
    EXPECT_FALSE(stream.HasEnded());
    EXPECT_FALSE(stream.ReadChar(c));
    EXPECT_TRUE(stream.HasEnded());
}

TEST(FileStream, StepsBackNoFurtherThanTheStart)
{
    TestSupport::DataDrive drive;
    drive.WriteFile("One.txt", "1");
    TFileStream stream("One.txt", "rb");
    // At position 0 there is nothing to step back over; the refusal sets the same state as a
    // failed read.
    EXPECT_FALSE(stream.UngetChar());
    EXPECT_TRUE(stream.HasEnded());
}

TEST(FileStream, AssertsOnAShortWrite)
{
    TestSupport::DataDrive drive;
    std::error_code error;
    // The device /dev/full can be opened but refuses written data for lack of space. The link
    // makes it appear as an ordinary file on the test drive.
    std::filesystem::create_symlink("/dev/full", drive.HostFolder() + "/Full.bin", error);
    if (error)
        GTEST_SKIP() << "no /dev/full to write to";
    TFileStream stream("Full.bin", "wb");
    ASSERT_TRUE(stream.IsOpen());
    // 65536 bytes, because a short text might rest in a buffer, where the refusal would not show
    // during the call.
    const std::string sBlock(1 << 16, 'f');
    ExpectAssertions expected;
    EXPECT_LT(stream.Write(sBlock.data(), static_cast<uint32_t>(sBlock.size())), sBlock.size());
    EXPECT_EQ("numBytesWritten == numBytes", expected.Expressions());
}

} // namespace
