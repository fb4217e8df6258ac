/*
 * Reads user data chunks onto frames through the frame plugin registry. One test writes an
 * integer, a real and a string array, reads them back through the accessors and clones the frame;
 * the other hands over chunks whose counts or lengths do not fit. ReadOnto only adds the enclosing
 * extension chunk, so its input must already be a whole user data chunk.
 */
#include "Kits/RenderWare/RpUserData.h"

#include "Kits/RenderWare/AnimationFixtures.h"
#include "Support/KitMessages.h"

namespace {

using TestSupport::KitMessages;

class RpUserDataTest : public AnimationPlugins {
protected:
    bool ReadOnto(RwFrame* pFrame, const std::vector<uint8_t>& userData)
    {
        ChunkWriter writer;
        writer.Begin(rwID_EXTENSION);
        writer.Bytes(userData.data(), userData.size());
        writer.End();
        MemoryStream stream(writer.Data());
        return _rwPluginRegistryReadDataChunks(_rwFrameGetPluginRegistry(), stream, pFrame);
    }
};

TEST_F(RpUserDataTest, ArraysOfEveryFormatReadBack)
{
    RpUserDataList list(3);
    // Name, format and element count come first, then one vector each for integers, reals and
    // strings; only the one that matches the format is filled.
    list[0] = {"count", rpINTUSERDATA, 2, {7, -1}, {}, {}};
    list[1] = {"speed", rpREALUSERDATA, 1, {}, {2.5f}, {}};
    // The missing middle string must come back as null without shifting the string after it.
    list[2] = {"names", rpSTRINGUSERDATA, 3, {}, {}, {"muzzle", std::nullopt, "tip"}};
    ChunkWriter writer;
    WriteUserData(writer, list);
    RwFrame* pFrame = RwFrameCreate();
    ASSERT_TRUE(ReadOnto(pFrame, writer.Data()));
    const RpUserDataList* pRead = RwFrameGetUserData(pFrame);
    ASSERT_NE(nullptr, pRead);
    ASSERT_EQ(3u, pRead->size());
    EXPECT_STREQ("count", RpUserDataArrayGetName(&(*pRead)[0]));
    EXPECT_EQ(-1, RpUserDataArrayGetInt(&(*pRead)[0], 1));
    EXPECT_EQ(0, RpUserDataArrayGetInt(&(*pRead)[0], 2)) << "outside the array";
    EXPECT_FLOAT_EQ(2.5f, RpUserDataArrayGetReal(&(*pRead)[1], 0));
    EXPECT_EQ(rpSTRINGUSERDATA, RpUserDataArrayGetFormat(&(*pRead)[2]));
    EXPECT_EQ(3, RpUserDataArrayGetNumElements(&(*pRead)[2]));
    EXPECT_STREQ("muzzle", RpUserDataArrayGetString(&(*pRead)[2], 0));
    EXPECT_EQ(nullptr, RpUserDataArrayGetString(&(*pRead)[2], 1)) << "a string of length 0 is null";
    EXPECT_STREQ("tip", RpUserDataArrayGetString(&(*pRead)[2], 2));

    // The clone has a list of its own at another address, so both frames can be destroyed one
    // after the other.
    RwFrame* pCopy = RwFrameCloneHierarchy(pFrame);
    ASSERT_NE(nullptr, RwFrameGetUserData(pCopy));
    EXPECT_NE(pRead, RwFrameGetUserData(pCopy));
    RwFrameDestroy(pCopy);
    RwFrameDestroy(pFrame);
}

TEST_F(RpUserDataTest, MalformedUserDataIsRefused)
{
    // Builds a user data chunk from bare words: the array count, then for each array its name
    // length, format and element count, and for a string its length.
    auto words = [](std::vector<int32_t> values) {
        ChunkWriter writer;
        writer.Begin(rwID_USERDATAPLUGIN);
        for (int32_t n : values)
            writer.Int32(n);
        writer.End();
        return writer.Data();
    };
    // Each case breaks one word. In the last, one unnamed array of format 3 holds one string that
    // claims 400 bytes where none follow.
    const struct {
        const char* pCase;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"more arrays than bytes", words({1000})},
        {"unknown format", words({1, 0, 4, 1, 0})},
        {"more elements than bytes", words({1, 0, 1, 1000})},
        {"name longer than the data", words({1, 500, 1, 0})},
        {"string longer than the data", words({1, 0, 3, 1, 400})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pCase);
        // A new frame for each case, so nothing read earlier can affect the result.
        RwFrame* pFrame = RwFrameCreate();
        KitMessages messages;
        EXPECT_FALSE(ReadOnto(pFrame, c.bytes));
        EXPECT_GE(messages.Count(), 1u);
        RwFrameDestroy(pFrame);
    }
}

} // namespace
