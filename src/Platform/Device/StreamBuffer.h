#pragma once
// A buffer object that takes the caller's bytes for one draw at a time. Its storage only grows,
// in powers of two, and each draw's bytes overwrite its start: the driver then copies them into
// storage it has, where storage sized to each draw's bytes was allocated anew at nearly every
// draw.
#include <cstddef>
#include <cstdint>

namespace Platform {

class StreamBuffer {
public:
    StreamBuffer() = default;
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;
    ~StreamBuffer();

    // Needs the open display.
    void Create();
    void Upload(const void* pData, size_t nBytes);
    uint32_t Name() const { return m_nBuffer; }

private:
    uint32_t m_nBuffer = 0;
    size_t m_nCapacity = 0;
};

} // namespace Platform
