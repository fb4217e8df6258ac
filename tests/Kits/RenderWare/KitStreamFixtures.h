#pragma once
// Helpers of the stream tests: a read stream over bytes the helper keeps, and the engine
// initialised (not opened) so that plug-ins may register; they are forgotten when it ends.
#include "Kits/RenderWare/RwEngine.h"
#include "Kits/RenderWare/RwStream.h"

#include <gtest/gtest.h>

#include <vector>

class MemoryStream {
public:
    explicit MemoryStream(const std::vector<uint8_t>& data)
        : m_Data(data), m_Memory{m_Data.data(), static_cast<uint32_t>(m_Data.size())},
          m_pStream(RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &m_Memory))
    {
    }
    ~MemoryStream() { RwStreamClose(m_pStream, nullptr); }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    RwStream* operator->() { return m_pStream; }
    operator RwStream*() { return m_pStream; }

private:
    std::vector<uint8_t> m_Data;
    RwMemory m_Memory;
    RwStream* m_pStream;
};

class PluginsOpen : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RwEngineInit(nullptr, 0, 0)); }
    void TearDown() override { RwEngineTerm(); }
};

inline void PutU32(std::vector<uint8_t>& data, size_t nOffset, uint32_t nValue)
{
    for (int i = 0; i < 4; ++i)
        data[nOffset + static_cast<size_t>(i)] = static_cast<uint8_t>(nValue >> (8 * i));
}
