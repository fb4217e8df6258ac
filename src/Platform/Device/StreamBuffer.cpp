/*
 * Keeps one OpenGL buffer that is refilled from offset 0 by each upload; Create must run before
 * Upload.
 */
#include "Platform/Device/StreamBuffer.h"

#include "Platform/Display/Gl.h"

#include <algorithm>
#include <bit>

namespace Platform {

namespace {

// Small draws all share the first storage.
constexpr size_t MIN_CAPACITY = 4096;

} // namespace

StreamBuffer::~StreamBuffer()
{
    if (m_nBuffer != 0)
        glDeleteBuffers(1, &m_nBuffer);
}

void StreamBuffer::Create() { glCreateBuffers(1, &m_nBuffer); }

void StreamBuffer::Upload(const void* pData, size_t nBytes)
{
    if (nBytes > m_nCapacity) {
        // A first upload of 100 bytes allocates 4096; a later one of 5000 allocates 8192.
        // Reallocation drops the old contents, which the write below replaces anyway.
        m_nCapacity = std::bit_ceil(std::max(nBytes, MIN_CAPACITY));
        glNamedBufferData(m_nBuffer, static_cast<GLsizeiptr>(m_nCapacity), nullptr, GL_STREAM_DRAW);
    }
    glNamedBufferSubData(m_nBuffer, 0, static_cast<GLsizeiptr>(nBytes), pData);
}

} // namespace Platform
