#pragma once
// The standard reflected CRC-32 (polynomial 0x04C11DB7, as zlib computes it) and the name ids
// made from it. A name id is the CRC-32 of a name with the top bit cleared; ids with the top bit
// set are left for the unnamed ids handed out at run time.
#include <array>
#include <cstdint>
#include <string_view>

namespace Crc32Detail {

constexpr uint32_t ReverseBits(uint32_t nValue)
{
    uint32_t nReversed = 0;
    for (int i = 0; i < 32; ++i) {
        nReversed = (nReversed << 1) | (nValue & 1);
        nValue >>= 1;
    }
    return nReversed;
}

// Entry b: eight rounds of the polynomial over the bit-reversed byte in the top eight bits,
// reversed back: the table of the reflected algorithm.
constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> aTable{};
    for (uint32_t b = 0; b < 256; ++b) {
        uint32_t nValue = ReverseBits(b);
        for (int nRound = 0; nRound < 8; ++nRound)
            nValue = (nValue & 0x80000000u) != 0 ? (nValue << 1) ^ 0x04C11DB7u : nValue << 1;
        aTable[b] = ReverseBits(nValue);
    }
    return aTable;
}

inline constexpr std::array<uint32_t, 256> s_aTable = MakeTable();

constexpr uint32_t Update(uint32_t nValue, char c)
{
    return (nValue >> 8) ^ s_aTable[(nValue ^ static_cast<uint8_t>(c)) & 0xFF];
}

constexpr char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace Crc32Detail

inline constexpr uint32_t NAME_ID_MASK = 0x7FFFFFFF;

// The CRC-32 of a text (up to its terminating NUL); 0 for the empty text.
constexpr uint32_t Crc32String(std::string_view sText)
{
    uint32_t nValue = 0xFFFFFFFFu;
    for (char c : sText)
        nValue = Crc32Detail::Update(nValue, c);
    return ~nValue;
}

// The id of a name taken as given: names bound at run time get their ids this way.
constexpr uint32_t NameIdOf(std::string_view sName) { return Crc32String(sName) & NAME_ID_MASK; }

// The id of a name declared in the program: computed from the lower-cased name, so that the
// constant does not depend on how the declaration spells the name.
constexpr uint32_t StaticNameId(std::string_view sName)
{
    uint32_t nValue = 0xFFFFFFFFu;
    for (char c : sName)
        nValue = Crc32Detail::Update(nValue, Crc32Detail::ToLower(c));
    return ~nValue & NAME_ID_MASK;
}
