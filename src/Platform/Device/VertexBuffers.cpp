/*
 * Manages vertex buffers that exist both as bytes in memory and as OpenGL buffers. Lock checks the
 * range, widens the buffer's dirty range and returns a pointer into the memory copy; Unlock sends
 * the dirty range to the GPU in one call. Lock makes no OpenGL calls, while creating, unlocking,
 * releasing and destroying need a current context.
 */
#include "Platform/Device/VertexBuffers.h"

#include "Platform/Device/DeviceReport.h"
#include "Platform/Display/Gl.h"

#include <algorithm>
#include <new>

namespace Platform {

VertexBuffers::~VertexBuffers()
{
    m_Buffers.ForEach([](VertexBuffer& buffer) { glDeleteBuffers(1, &buffer.nGlBuffer); });
}

uint32_t VertexBuffers::Create(uint32_t nSize, uint32_t nUsage, uint32_t /*nFormat*/, uint32_t& hBuffer)
{
    hBuffer = INVALID_HANDLE;
    if (nSize == 0)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "a vertex buffer needs at least one byte, not %u", static_cast<unsigned>(nSize));
    if (nSize > MAX_SIZE)
        return DeviceRefuse(RESULT_OUT_OF_MEMORY, "no memory for a vertex buffer of %u bytes", static_cast<unsigned>(nSize));
    VertexBuffer buffer;
    // The allocation failure is caught so that the caller gets a result code; no OpenGL buffer
    // exists yet at this point, so nothing has to be undone.
    try {
        buffer.contents.resize(nSize);
    } catch (const std::bad_alloc&) {
        return DeviceRefuse(RESULT_OUT_OF_MEMORY, "no memory for a vertex buffer of %u bytes", static_cast<unsigned>(nSize));
    }
    glCreateBuffers(1, &buffer.nGlBuffer);
    // USAGE_DYNAMIC changes only the hint given to the driver; locking works the same either way.
    glNamedBufferData(buffer.nGlBuffer, nSize, nullptr, (nUsage & USAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    hBuffer = m_Buffers.Add(std::move(buffer));
    return RESULT_OK;
}

uint32_t VertexBuffers::Release(uint32_t hBuffer)
{
    VertexBuffer* pBuffer = m_Buffers.Find(hBuffer);
    if (pBuffer == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "release of unknown vertex buffer 0x%08X", static_cast<unsigned>(hBuffer));
    glDeleteBuffers(1, &pBuffer->nGlBuffer);
    m_Buffers.Remove(hBuffer);
    return RESULT_OK;
}

uint32_t VertexBuffers::Lock(uint32_t hBuffer, uint32_t nOffset, uint32_t nSize, uint32_t /*nFlags*/, void*& pData)
{
    pData = nullptr;
    VertexBuffer* pBuffer = m_Buffers.Find(hBuffer);
    if (pBuffer == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "lock of unknown vertex buffer 0x%08X", static_cast<unsigned>(hBuffer));
    uint64_t nBufferSize = pBuffer->contents.size();
    // The sum is taken in 64 bits so that it cannot wrap: offset 16 with size 0xFFFFFFF8 would
    // give 8 in 32 bits and pass the check below.
    uint64_t nEnd = nSize == 0 ? nBufferSize : uint64_t{nOffset} + nSize;
    // An offset equal to the buffer's size is refused even with size 0, so a successful lock
    // covers at least one byte.
    if (nOffset >= nBufferSize || nEnd > nBufferSize)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "lock outside vertex buffer 0x%08X", static_cast<unsigned>(hBuffer));
    // Locks before the unlock add up into one range to send.
    if (!pBuffer->bLocked) {
        pBuffer->nDirtyBegin = nOffset;
        pBuffer->nDirtyEnd = static_cast<uint32_t>(nEnd);
    } else {
        // Locks of bytes 0 to 64 and 128 to 192 merge into 0 to 192. The gap is sent too, which is
        // harmless because the memory copy holds its current bytes.
        pBuffer->nDirtyBegin = std::min(pBuffer->nDirtyBegin, nOffset);
        pBuffer->nDirtyEnd = std::max(pBuffer->nDirtyEnd, static_cast<uint32_t>(nEnd));
    }
    pBuffer->bLocked = true;
    pData = pBuffer->contents.data() + nOffset;
    return RESULT_OK;
}

uint32_t VertexBuffers::Unlock(uint32_t hBuffer)
{
    VertexBuffer* pBuffer = m_Buffers.Find(hBuffer);
    if (pBuffer == nullptr || !pBuffer->bLocked)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unlock of vertex buffer 0x%08X, which is not locked", static_cast<unsigned>(hBuffer));
    glNamedBufferSubData(pBuffer->nGlBuffer, pBuffer->nDirtyBegin, pBuffer->nDirtyEnd - pBuffer->nDirtyBegin,
                         pBuffer->contents.data() + pBuffer->nDirtyBegin);
    // One unlock ends all locks made since the last one. The dirty range needs no reset, as the
    // next lock starts it afresh when bLocked is false.
    pBuffer->bLocked = false;
    return RESULT_OK;
}

} // namespace Platform
