#pragma once
// Bytes of a file built by hand in a test, its numbers stored least significant byte first.
#include <cstdint>
#include <vector>

namespace TestSupport {

inline void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t nValue, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        bytes.push_back(static_cast<uint8_t>(nValue >> (8 * i)));
}

} // namespace TestSupport
