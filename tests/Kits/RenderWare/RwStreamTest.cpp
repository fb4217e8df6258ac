/*
 * Checks the binary stream layer: library stamps, the search for chunks, the bounds on reads,
 * strings, and opening and closing streams. Most tests build bytes with ChunkWriter, wrap them in
 * a MemoryStream and search for a chunk; an RwStreamChunkScope then confines later searches and
 * reads to that chunk until it is left. KitMessages collects what the kit reports, and the tests
 * compare counts and often whole texts, so a changed wording or an additional message fails them.
 */
#include "Kits/RenderWare/RwStream.h"

#include "ChunkWriter.h"
#include "Kits/RenderWare/KitStreamFixtures.h"
#include "Support/KitMessages.h"
#include "Support/TempDrive.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using TestSupport::KitMessages;

TEST(RwStream, LibraryStampsPackAndUnpack)
{
    struct Case {
        uint32_t nStamp, nVersion, nBuild;
    };
    // The first stamp has an empty upper half and is the version shifted right by 8: 0x310 gives
    // 0x31000, build 0. In the others the lower half is the build and the upper half holds the
    // version above 0x30000, so 0x0C02FFFF gives 0x33002.
    for (const Case& test : {Case{0x00000310, 0x31000, 0}, Case{0x1400FFFF, 0x35000, 0xFFFF},
                             Case{0x0C02FFFF, 0x33002, 0xFFFF}, Case{0x10000001, 0x34000, 1}}) {
        SCOPED_TRACE(test.nStamp);
        EXPECT_EQ(test.nVersion, RwLibraryStampVersion(test.nStamp));
        EXPECT_EQ(test.nBuild, RwLibraryStampBuild(test.nStamp));
    }
    EXPECT_EQ(0x1400FFFFu, RwLibraryStampPack(0x35000, 0xFFFF));
    // 0x3403F sets all six low bits of the version, which must not spill into its other digits.
    // Build 7 must survive with 0x31000 too, although the short stamp above has no room for a
    // build.
    for (uint32_t nVersion : {0x31000u, 0x33002u, 0x3403Fu, 0x35000u}) {
        EXPECT_EQ(nVersion, RwLibraryStampVersion(RwLibraryStampPack(nVersion, 7)));
        EXPECT_EQ(7u, RwLibraryStampBuild(RwLibraryStampPack(nVersion, 7)));
    }
}

std::vector<uint8_t> ChunkOfVersion(uint32_t nType, uint32_t nVersion)
{
    ChunkWriter writer(nVersion);
    writer.Begin(nType);
    writer.Int32(42);
    writer.End();
    return writer.Data();
}

TEST(RwStream, FindChunkAcceptsTheVersionsInRange)
{
    struct Case {
        uint32_t nVersion;
        bool bFound;
        size_t nMessages;
    };
    // The cases sit on both sides of each limit. Below 0x31000 and above 0x35000 the chunk is
    // refused with a message; from 0x31000 to 0x33000 it is found but still reported; from 0x33001
    // to 0x35000 it is found in silence.
    for (const Case& test :
         {Case{0x30FFF, false, 1}, Case{0x31000, true, 1}, Case{0x33000, true, 1}, Case{0x33001, true, 0},
          Case{0x34000, true, 0}, Case{0x35000, true, 0}, Case{0x35001, false, 1}}) {
        SCOPED_TRACE(test.nVersion);
        MemoryStream stream(ChunkOfVersion(rwID_CLUMP, test.nVersion));
        KitMessages messages;
        uint32_t nLength = 0;
        uint32_t nVersion = 0;
        EXPECT_EQ(test.bFound, RwStreamFindChunk(stream, rwID_CLUMP, &nLength, &nVersion));
        EXPECT_EQ(test.nMessages, messages.Count()) << messages.Text(0);
        if (test.bFound) {
            EXPECT_EQ(4u, nLength);
            EXPECT_EQ(test.nVersion, nVersion);
        }
    }
    MemoryStream stream(ChunkOfVersion(rwID_CLUMP, 0x33000));
    KitMessages messages;
    RwStreamFindChunk(stream, rwID_CLUMP, nullptr, nullptr);
    // The report on an old version is a debug message, since the chunk is accepted all the same.
    EXPECT_EQ(rwDEBUGMESSAGE, messages.Type(0));
    EXPECT_EQ("RwStreamFindChunk: Old version 0x33000 < rwLIBRARYCURRENTVERSION 0x35000; content may be sub-optimal",
              messages.Text(0));
}

TEST(RwStream, FindChunkSkipsOtherChunksWholeAndStaysInsideItsChunk)
{
    ChunkWriter writer;
    writer.Begin(rwID_TEXDICTIONARY);
    writer.Begin(rwID_CLUMP); // inside the dictionary: never found from outside
    writer.End();
    writer.End();
    writer.Begin(rwID_ATOMIC);
    writer.Begin(rwID_STRUCT);
    writer.Int32(7);
    writer.End();
    writer.End();
    writer.Begin(rwID_CLUMP);
    writer.Int32(1);
    writer.End();
    MemoryStream stream(writer.Data());

    uint32_t nLength;
    ASSERT_TRUE(RwStreamFindChunk(stream, rwID_ATOMIC, &nLength, nullptr));
    // Made right after the header is found, so the scope covers the atomic's content. Without it
    // the next search would run on to the clump that follows the atomic.
    RwStreamChunkScope atomic(stream);
    // No clump inside the atomic: the search ends at the atomic's end.
    EXPECT_FALSE(RwStreamFindChunk(stream, rwID_CLUMP, nullptr, nullptr));
    // The failed search has used up the atomic's struct, so the atomic cannot be searched again
    // from here.
    EXPECT_EQ(0u, _rwStreamBytesLeft(stream));
    ASSERT_TRUE(atomic.Leave());
    ASSERT_TRUE(RwStreamFindChunk(stream, rwID_CLUMP, &nLength, nullptr));
    EXPECT_EQ(4u, nLength);
    int32_t nValue = 0;
    EXPECT_NE(nullptr, RwStreamReadInt32(stream, &nValue, sizeof(nValue)));
    EXPECT_EQ(1, nValue);
}

TEST(RwStream, ReadsStopAtTheEndOfTheChunkTheyAreIn)
{
    ChunkWriter writer;
    writer.Begin(rwID_ATOMIC);
    writer.Int32(1);
    writer.End();
    writer.Int32(2);
    MemoryStream stream(writer.Data());
    ASSERT_TRUE(RwStreamFindChunk(stream, rwID_ATOMIC, nullptr, nullptr));
    RwStreamChunkScope chunk(stream);
    KitMessages messages;
    int32_t aValues[2] = {0, 0};
    // Asks for 8 bytes where the atomic holds 4. The value inside the chunk is still delivered,
    // but the 2 behind it must not appear in the second element: a failed read can leave its
    // buffer partly filled.
    EXPECT_EQ(nullptr, RwStreamReadInt32(stream, aValues, sizeof(aValues)));
    EXPECT_EQ(1, aValues[0]);
    EXPECT_EQ(0, aValues[1]);
    EXPECT_EQ(nullptr, RwStreamSkip(stream, 1));
    EXPECT_EQ(2u, messages.Count());
}

TEST(RwStream, ChunksThatClaimMoreThanTheirParentHoldFail)
{
    ChunkWriter writer;
    writer.Begin(rwID_CLUMP);
    writer.Begin(rwID_STRUCT);
    writer.Int32(0);
    writer.End();
    writer.End();
    std::vector<uint8_t> data = writer.Data();

    {
        // The struct claims 5 bytes where its clump holds 4 after the struct's header.
        std::vector<uint8_t> longer = data;
        // The struct's header begins at offset 12, after the clump's, and its length lies 4 bytes
        // further on. The clump's 16 bytes less that 12-byte header leave the 4 named in the
        // message.
        PutU32(longer, 16, 5);
        MemoryStream stream(longer);
        ASSERT_TRUE(RwStreamFindChunk(stream, rwID_CLUMP, nullptr, nullptr));
        RwStreamChunkScope chunk(stream);
        KitMessages messages;
        EXPECT_FALSE(RwStreamFindChunk(stream, rwID_STRUCT, nullptr, nullptr));
        ASSERT_EQ(1u, messages.Count());
        EXPECT_EQ("_rwStreamReadChunkHeader: chunk 0x1 at offset 12 claims 5 bytes, but chunk 0x10 at offset 0 "
                  "holds only 4 after its header",
                  messages.Text(0));
    }
    {
        // A file cut short: the clump claims more than the stream holds.
        data.resize(data.size() - 2);
        MemoryStream stream(data);
        KitMessages messages;
        EXPECT_FALSE(RwStreamFindChunk(stream, rwID_CLUMP, nullptr, nullptr));
        ASSERT_EQ(1u, messages.Count());
        EXPECT_EQ("_rwStreamReadChunkHeader: chunk 0x10 at offset 0 claims 16 bytes, but the stream holds only 14 "
                  "after its header",
                  messages.Text(0));
    }
    {
        // Seven bytes cannot hold a 12-byte header, so the search fails before there is a type or
        // length to judge.
        data.resize(7);
        MemoryStream stream(data);
        KitMessages messages;
        EXPECT_FALSE(RwStreamFindChunk(stream, rwID_CLUMP, nullptr, nullptr));
        EXPECT_EQ(1u, messages.Count());
    }
}

// A stream of a file names the file in whatever it refuses, from the first header on: a file of
// another kind, a file cut within its first header or its first chunk, a chunk too new.
TEST(RwStream, AFileStreamNamesItsFileInEveryRefusal)
{
    ChunkWriter writer;
    writer.Begin(rwID_CLUMP);
    writer.Int32(7);
    writer.End();
    const std::vector<uint8_t> clump = writer.Data();
    const std::string sClump(clump.begin(), clump.end());
    std::vector<uint8_t> tooNew = ChunkOfVersion(rwID_CLUMP, 0x35001);
    struct Case {
        const char* pName;
        std::string bytes;
        const char* pMessage;
    };
    // The numbers in the messages follow from the bytes. The Wavefront text is 44 bytes long,
    // which leaves 32 after a header; its first four characters, low byte first, read as type
    // 0x61572023 and the next four, "vefr", as the length 1919313270. The whole clump is 16 bytes,
    // so a cut at 14 leaves 2 of its 4.
    const Case aCases[] = {
        {"a Wavefront file", "# Wavefront\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
         "_rwStreamReadChunkHeader: D:\\Data\\Model.dff: chunk 0x61572023 at offset 0 claims 1919313270 bytes, but the "
         "stream holds only 32 after its header"},
        {"cut within the first header", sClump.substr(0, 7),
         "_rwStreamReadChunkHeader: D:\\Data\\Model.dff: a chunk header at offset 0 is cut off: 7 bytes left in the "
         "stream"},
        {"cut within the first chunk", sClump.substr(0, 14),
         "_rwStreamReadChunkHeader: D:\\Data\\Model.dff: chunk 0x10 at offset 0 claims 4 bytes, but the stream holds "
         "only 2 after its header"},
        {"a chunk too new", std::string(tooNew.begin(), tooNew.end()),
         "RwStreamFindChunk: D:\\Data\\Model.dff: Version 0x35001 is newer than rwLIBRARYCURRENTVERSION 0x35000"},
    };
    TestSupport::TempDrive drive;
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        drive.WriteFile("Data/Model.dff", test.bytes);
        RwStream* pStream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, "D:\\Data\\Model.dff");
        ASSERT_NE(nullptr, pStream);
        // Created after the stream is opened, so the count covers the search alone.
        KitMessages messages;
        EXPECT_FALSE(RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr));
        ASSERT_EQ(1u, messages.Count());
        EXPECT_EQ(test.pMessage, messages.Text(0));
        RwStreamClose(pStream, nullptr);
    }
}

TEST(RwStream, ReadsStringsAndUnicodeStringsIntoTheCallersBuffer)
{
    ChunkWriter writer;
    writer.Begin(rwID_STRUCT); // not a string: skipped
    writer.End();
    writer.String("wall");
    writer.Begin(rwID_UNICODESTRING);
    // Two bytes per character, low byte first. The length is given explicitly because the second
    // byte is zero and would end a C string.
    for (char c : std::string("mask"))
        writer.Bytes(std::string{c, '\0'}.data(), 2);
    writer.End();
    writer.String(std::string(130, 'x'));
    MemoryStream stream(writer.Data());

    char sName[128];
    ASSERT_NE(nullptr, _rwStringStreamFindAndRead(sName, sizeof(sName), stream));
    EXPECT_STREQ("wall", sName);
    ASSERT_NE(nullptr, _rwStringStreamFindAndRead(sName, sizeof(sName), stream));
    EXPECT_STREQ("mask", sName);
    KitMessages messages;
    // 130 characters do not fit the 128-byte buffer, and the read fails instead of handing back a
    // shortened name.
    EXPECT_EQ(nullptr, _rwStringStreamFindAndRead(sName, sizeof(sName), stream));
    EXPECT_EQ(1u, messages.Count());
}

TEST(RwStream, WritesToMemoryAndHandsItOver)
{
    RwMemory memory{nullptr, 0};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &memory);
    ASSERT_NE(nullptr, pStream);
    const int32_t nValue = -2;
    const float fValue = 1.5f;
    EXPECT_TRUE(_rwStreamWriteVersionedChunkHeader(pStream, rwID_STRUCT, 8, rwLIBRARYCURRENTVERSION, 0xFFFF));
    EXPECT_NE(nullptr, RwStreamWriteInt32(pStream, &nValue, 4));
    EXPECT_NE(nullptr, RwStreamWriteReal(pStream, &fValue, 4));
    ASSERT_TRUE(RwStreamClose(pStream, nullptr));
    // The header's 12 bytes and two values of 4. The block is looked at after the close, which
    // fills in memory; from then on it belongs to the caller, who releases it with std::free.
    ASSERT_EQ(20u, memory.length);
    // Type 1, length 8 and the stamp 0x1400FFFF, each with its low byte first.
    const uint8_t aHeader[12] = {1, 0, 0, 0, 8, 0, 0, 0, 0xFF, 0xFF, 0x00, 0x14};
    EXPECT_EQ(0, std::memcmp(aHeader, memory.start, sizeof(aHeader)));
    std::free(memory.start);
}

TEST(RwStream, OpensOnlyWhatItCanRead)
{
    KitMessages messages;
    EXPECT_EQ(nullptr, RwStreamOpen(rwSTREAMFILENAME, rwSTREAMWRITE, "D:\\out.dff"));
    EXPECT_EQ(nullptr, RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, nullptr));
    EXPECT_EQ(2u, messages.Count());
}

} // namespace
