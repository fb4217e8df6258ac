#pragma once
// Numbers read from a file's bytes, in either byte order. A byte past the file's end reads as 0,
// so that a header cut short reads as far as it goes and its own checks refuse it.
#include <cstdint>
#include <span>

namespace Platform {

inline uint32_t ByteAt(std::span<const uint8_t> file, uint64_t nOffset)
{
    return nOffset < file.size() ? file[nOffset] : 0;
}

inline uint32_t LittleEndian16(std::span<const uint8_t> file, uint64_t nOffset)
{
    return ByteAt(file, nOffset) | ByteAt(file, nOffset + 1) << 8;
}

inline uint32_t LittleEndian32(std::span<const uint8_t> file, uint64_t nOffset)
{
    return LittleEndian16(file, nOffset) | LittleEndian16(file, nOffset + 2) << 16;
}

inline uint32_t BigEndian16(std::span<const uint8_t> file, uint64_t nOffset)
{
    return ByteAt(file, nOffset) << 8 | ByteAt(file, nOffset + 1);
}

inline uint32_t BigEndian32(std::span<const uint8_t> file, uint64_t nOffset)
{
    return BigEndian16(file, nOffset) << 16 | BigEndian16(file, nOffset + 2);
}

} // namespace Platform
