#pragma once
// The device's vertex buffers. Each keeps a copy of its contents in memory: a lock hands out
// that copy, so it never waits for the GPU, and the unlock sends the locked range to the GPU.
#include "Platform/Device/HandleTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

struct VertexBuffer {
    uint32_t nGlBuffer = 0;
    std::vector<uint8_t> contents;
    bool bLocked = false;
    uint32_t nDirtyBegin = 0;
    uint32_t nDirtyEnd = 0;
};

class VertexBuffers {
public:
    // The largest buffer the device makes; bigger requests fail as exhausted memory.
    static constexpr uint32_t MAX_SIZE = 64u << 20;

    VertexBuffers() = default;
    VertexBuffers(const VertexBuffers&) = delete;
    VertexBuffers& operator=(const VertexBuffers&) = delete;
    ~VertexBuffers();

    // The vertex format only labels the buffer: draws read it in the layout of the current
    // vertex shader.
    uint32_t Create(uint32_t nSize, uint32_t nUsage, uint32_t nFormat, uint32_t& hBuffer);
    uint32_t Release(uint32_t hBuffer);
    // Size 0 locks from the offset to the end.
    uint32_t Lock(uint32_t hBuffer, uint32_t nOffset, uint32_t nSize, uint32_t nFlags, void*& pData);
    uint32_t Unlock(uint32_t hBuffer);
    VertexBuffer* Find(uint32_t hBuffer) { return m_Buffers.Find(hBuffer); }
    size_t Count() const { return m_Buffers.Size(); }

private:
    HandleTable<VertexBuffer> m_Buffers;
};

} // namespace Platform
