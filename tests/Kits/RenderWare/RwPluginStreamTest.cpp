/*
 * Checks how the data of an atomic's plug-in travels through an extension chunk in both
 * directions. The fixture registers one plug-in of four bytes, attaches its stream call-backs and
 * then creates the atomic, an order the tests depend on. ChunkWriter builds the bytes, Read()
 * hands them to the registry, and the call-backs move the value between stream and atomic. The
 * reading call-backs also log to g_sCalls, which tests compare as exact text, so the order of the
 * calls counts as well.
 */
#include "Kits/RenderWare/RwPluginStream.h"

#include "ChunkWriter.h"
#include "Kits/RenderWare/KitStreamFixtures.h"
#include "Kits/RenderWare/RpAtomic.h"
#include "Support/KitMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestSupport::KitMessages;

constexpr uint32_t PLUGIN_ID = 0xACDE00;
constexpr uint32_t OTHER_ID = 0x11F;

// What the test plug-in saw.
std::string g_sCalls;

int32_t& DataOf(void* pObject, int32_t nOffset)
{
    return *reinterpret_cast<int32_t*>(static_cast<char*>(pObject) + nOffset);
}

RwStream* ReadValue(RwStream* pStream, int32_t nLength, void* pObject, int32_t nOffset, int32_t)
{
    g_sCalls += "read " + std::to_string(nLength) + ";";
    // Takes four bytes whatever nLength says, so a chunk of 2 bytes makes this read run past its
    // chunk and fail, which BadPluginDataFailsTheRead relies on.
    return RwStreamReadInt32(pStream, &DataOf(pObject, nOffset), sizeof(int32_t));
}

RwStream* WriteValue(RwStream* pStream, int32_t nLength, const void* pObject, int32_t nOffset, int32_t)
{
    return RwStreamWriteInt32(pStream, &DataOf(const_cast<void*>(pObject), nOffset), static_cast<uint32_t>(nLength));
}

int32_t SizeOfValue(const void* pObject, int32_t nOffset, int32_t)
{
    // A value of 0 reports no data, so WrittenDataReadsBack stores a non-zero one before it asks
    // for the size.
    return DataOf(const_cast<void*>(pObject), nOffset) != 0 ? 4 : 0;
}

bool Always(void*, int32_t, int32_t)
{
    g_sCalls += "always;";
    return true;
}

bool Rights(void*, int32_t, int32_t, uint32_t nExtraData)
{
    g_sCalls += "rights " + std::to_string(nExtraData) + ";";
    return true;
}

class AtomicPlugin : public PluginsOpen {
protected:
    void SetUp() override
    {
        PluginsOpen::SetUp();
        g_sCalls.clear();
        m_nOffset = RpAtomicRegisterPlugin(4, PLUGIN_ID, nullptr, nullptr, nullptr);
        ASSERT_GE(m_nOffset, 0);
        // Each registration under the same identifier hands back the offset of the first, so
        // equality means success.
        ASSERT_EQ(m_nOffset, RpAtomicRegisterPluginStream(PLUGIN_ID, ReadValue, WriteValue, SizeOfValue));
        ASSERT_EQ(m_nOffset, RpAtomicSetStreamAlwaysCallBack(PLUGIN_ID, Always));
        ASSERT_EQ(m_nOffset, RpAtomicSetStreamRightsCallBack(PLUGIN_ID, Rights));
        m_pAtomic = RpAtomicCreate();
    }

    void TearDown() override
    {
        RpAtomicDestroy(m_pAtomic);
        PluginsOpen::TearDown();
    }

    bool Read(const std::vector<uint8_t>& data, RwRightsRecord* pRights = nullptr)
    {
        MemoryStream stream(data);
        return _rwPluginRegistryReadDataChunks(_rpAtomicGetPluginRegistry(), stream, m_pAtomic, pRights);
    }

    int32_t m_nOffset = -1;
    RpAtomic* m_pAtomic = nullptr;
};

TEST_F(AtomicPlugin, SkipsDataOfUnknownPluginsAndReadsItsOwn)
{
    ChunkWriter writer;
    writer.Begin(rwID_EXTENSION);
    writer.Begin(OTHER_ID);
    writer.Int32(99);
    writer.Int32(98);
    writer.End();
    writer.Begin(PLUGIN_ID);
    writer.Int32(1234);
    writer.End();
    writer.End();
    ASSERT_TRUE(Read(writer.Data()));
    EXPECT_EQ(1234, DataOf(m_pAtomic, m_nOffset));
    // The unknown chunk's 8 bytes leave no trace in the log, and the always call-back comes after
    // the plug-in's own data has been read.
    EXPECT_EQ("read 4;always;", g_sCalls);
}

TEST_F(AtomicPlugin, AnEmptyExtensionIsValidAndRunsTheAlwaysCallBacks)
{
    ChunkWriter writer;
    writer.Begin(rwID_EXTENSION);
    writer.End();
    ASSERT_TRUE(Read(writer.Data()));
    EXPECT_EQ("always;", g_sCalls);
}

TEST_F(AtomicPlugin, WrittenDataReadsBack)
{
    DataOf(m_pAtomic, m_nOffset) = -77;
    // A chunk header of 12 bytes and the 4-byte value make 16; the extension's own header brings
    // the written total to 28.
    EXPECT_EQ(16, _rwPluginRegistryGetSize(_rpAtomicGetPluginRegistry(), m_pAtomic));
    ChunkWriter writer;
    ASSERT_TRUE(writer.Extension(_rpAtomicGetPluginRegistry(), m_pAtomic));
    EXPECT_EQ(28u, writer.Data().size());
    // Wiped so that -77 can come back from the stream alone.
    DataOf(m_pAtomic, m_nOffset) = 0;
    ASSERT_TRUE(Read(writer.Data()));
    EXPECT_EQ(-77, DataOf(m_pAtomic, m_nOffset));
}

TEST_F(AtomicPlugin, RightToRenderNamesThePluginWhoseRightsCallBackRuns)
{
    for (uint32_t nLength : {4u, 8u}) {
        SCOPED_TRACE(nLength);
        // SetUp clears the log once per test, but this loop reads twice.
        g_sCalls.clear();
        ChunkWriter writer;
        writer.Begin(rwID_EXTENSION);
        writer.Begin(rwID_RIGHTTORENDER);
        writer.UInt32(PLUGIN_ID);
        if (nLength == 8)
            writer.Int32(5);
        writer.End();
        writer.End();
        RwRightsRecord rights;
        ASSERT_TRUE(Read(writer.Data(), &rights));
        // Reading fills the record and runs the always call-back; the rights call-back waits for
        // this call. Without the second word its extra data is 0.
        ASSERT_TRUE(_rwPluginRegistryInvokeRights(_rpAtomicGetPluginRegistry(), rights, m_pAtomic));
        EXPECT_EQ(nLength == 8 ? "always;rights 5;" : "always;rights 0;", g_sCalls);
    }
}

TEST_F(AtomicPlugin, BadPluginDataFailsTheRead)
{
    struct Case {
        const char* pName;
        uint32_t nSubChunk;
        uint32_t nLength;  // bytes written into the sub-chunk
        uint32_t nClaimed; // what its header says, when it lies
    };
    for (const Case& test : {Case{"right to render of 6 bytes", rwID_RIGHTTORENDER, 6, 6},
                             Case{"plug-in data too short for its reader", PLUGIN_ID, 2, 2},
                             Case{"sub-chunk longer than the extension", OTHER_ID, 4, 40}}) {
        SCOPED_TRACE(test.pName);
        ChunkWriter writer;
        writer.Begin(rwID_EXTENSION);
        writer.Begin(test.nSubChunk);
        writer.Bytes("\x01\x02\x03\x04\x05\x06\x07\x08", test.nLength);
        writer.End();
        writer.End();
        std::vector<uint8_t> data = writer.Data();
        // Offset 16 is the sub-chunk's length field: 12 bytes of extension header, then 4 of
        // sub-chunk type.
        PutU32(data, 16, test.nClaimed);
        KitMessages messages;
        EXPECT_FALSE(Read(data));
        EXPECT_GE(messages.Count(), 1u);
    }
}

TEST_F(AtomicPlugin, StreamCallBacksNeedARegisteredPluginAndIdentifiersAreTakenOnce)
{
    KitMessages messages;
    EXPECT_EQ(-1, RpAtomicRegisterPluginStream(OTHER_ID, ReadValue, WriteValue, SizeOfValue));
    EXPECT_EQ(-1, RpAtomicRegisterPlugin(4, PLUGIN_ID, nullptr, nullptr, nullptr));
    EXPECT_EQ(2u, messages.Count());
}

} // namespace
