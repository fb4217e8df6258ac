// Textures written into kit streams: the chunk the tools' writer writes, of the announced size,
// read back by the kit's texture reader.
#include "Kits/RenderWare/RwTextureStream.h"

#include "ClumpWriter.h"
#include "KitStreamFixtures.h"

#include <cstdlib>

namespace {

using TextureStream = PluginsOpen;

// Stands in for the file lookup during a stream read: it answers each name with a texture that has
// no image, so no file is needed.
RwTexture* LoadAny(const char* pName, const char*) { return RwTextureSetName(RwTextureCreate(nullptr), pName); }

// Writes the texture to a memory stream that starts without a buffer and returns the bytes. The
// stream is closed before memory is read, and the block it leaves there belongs to the caller, who
// releases it with free once the bytes are copied.
std::vector<uint8_t> WrittenByTheKit(const RwTexture* pTexture)
{
    RwMemory memory{nullptr, 0};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &memory);
    EXPECT_EQ(pStream, RwTextureStreamWrite(pTexture, pStream));
    EXPECT_TRUE(RwStreamClose(pStream, nullptr));
    std::vector<uint8_t> data(memory.start, memory.start + memory.length);
    std::free(memory.start);
    return data;
}

TEST_F(TextureStream, WritesTheChunkTheReaderReads)
{
    RwTexture* pTexture = RwTextureSetName(RwTextureCreate(nullptr), "bricks");
    RwTextureSetMaskName(pTexture, "bricksa");
    // Filter 6, U addressing 2 and V addressing 1 all differ, so a mixed-up or dropped field shows
    // in the comparison.
    pTexture->filterAddressing = 0x1206;
    const std::vector<uint8_t> data = WrittenByTheKit(pTexture);
    // The announced size covers the chunk's content only, so the header is added to reach the
    // bytes written.
    EXPECT_EQ(static_cast<size_t>(RwTextureStreamGetSize(pTexture)) + rwCHUNKHEADERSIZE, data.size());
    ChunkWriter writer;
    WriteTexture(writer, pTexture);
    EXPECT_EQ(writer.Data(), data);

    RwTextureCallBackRead pPrevious = RwTextureGetReadCallBack();
    RwTextureSetReadCallBack(LoadAny);
    MemoryStream stream(data);
    // Finding the chunk consumes its header and leaves the stream at the content, where the
    // texture reader starts.
    ASSERT_TRUE(RwStreamFindChunk(stream, rwID_TEXTURE, nullptr, nullptr));
    bool bMissing = true;
    RwTexture* pRead = RwTextureStreamRead(stream, &bMissing);
    // Put back before the assertions, since a failed ASSERT leaves the test at once and would
    // leave LoadAny installed.
    RwTextureSetReadCallBack(pPrevious);
    ASSERT_NE(nullptr, pRead);
    EXPECT_STREQ("bricks", RwTextureGetName(pRead));
    EXPECT_EQ(0x1206u, pRead->filterAddressing);
    RwTextureDestroy(pRead);
    RwTextureDestroy(pTexture);
}

TEST_F(TextureStream, ReadStreamRefusesTheWrite)
{
    RwTexture* pTexture = RwTextureSetName(RwTextureCreate(nullptr), "bricks");
    const std::vector<uint8_t> bytes(4, 0);
    MemoryStream stream(bytes);
    EXPECT_EQ(nullptr, RwTextureStreamWrite(pTexture, stream));
    RwTextureDestroy(pTexture);
}

} // namespace
