/*
 * Packs a parsed shader into 32-bit words and unpacks it again. EncodeShader writes a count, a
 * header and nine words per instruction; DecodeShader takes the same words without the count. The
 * register and source helpers mirror each other bit for bit, so a change to one layout needs the
 * same change in its partner. DecodeShader puts each unpacked instruction through
 * CheckShaderInstruction before adding it to the program.
 */
#include "Platform/ShaderAssembler/ShaderCode.h"

#include "Platform/ShaderAssembler/ShaderRules.h"

#include <bit>

namespace Platform {

namespace {

constexpr uint32_t HEADER_MAGIC = 0x5A530000;
constexpr uint32_t HEADER_MASK = 0xFFFF0000;
// One word of opcode and flags, one for the destination, three for the sources and four for the
// values. Unused sources and values are written too, which keeps the stride fixed for
// DecodeShader.
constexpr size_t INSTRUCTION_WORDS = 9;

uint32_t EncodeRegister(const ShaderRegister& reg)
{
    // The kind takes bits 0..3, the relative flag bit 4 and the index the top half as a signed
    // 16-bit number: -96 is stored as 0xFFA0. Bits 5..15 stay clear for EncodeSource.
    return static_cast<uint32_t>(reg.eKind) | (reg.bRelative ? 0x10u : 0u) |
           (static_cast<uint32_t>(static_cast<uint16_t>(reg.nIndex)) << 16);
}

ShaderRegister DecodeRegister(uint32_t nWord)
{
    ShaderRegister reg;
    reg.eKind = static_cast<ShaderRegisterKind>(nWord & 0xF);
    reg.bRelative = (nWord & 0x10) != 0;
    reg.nIndex = static_cast<int16_t>(nWord >> 16);
    return reg;
}

uint32_t EncodeSource(const ShaderSource& source)
{
    uint32_t nWord = EncodeRegister(source.reg) | (source.bNegate ? 0x20u : 0u) |
                     (static_cast<uint32_t>(source.eModifier) << 6);
    // Two bits per component from bit 8 up: the plain order 0, 1, 2, 3 gives 0xE400.
    for (uint32_t i = 0; i < 4; ++i)
        nWord |= static_cast<uint32_t>(source.aSwizzle[i]) << (8 + 2 * i);
    return nWord;
}

ShaderSource DecodeSource(uint32_t nWord)
{
    ShaderSource source;
    source.reg = DecodeRegister(nWord);
    source.bNegate = (nWord & 0x20) != 0;
    source.eModifier = static_cast<SourceModifier>((nWord >> 6) & 0x3);
    for (uint32_t i = 0; i < 4; ++i)
        source.aSwizzle[i] = static_cast<uint8_t>((nWord >> (8 + 2 * i)) & 0x3);
    return source;
}

} // namespace

std::vector<uint32_t> EncodeShader(const ShaderProgram& program)
{
    std::vector<uint32_t> code;
    // Holds the place of the count, which is known only at the end: two instructions give 1 + 2 *
    // 9 = 19.
    code.push_back(0);
    code.push_back(HEADER_MAGIC | (static_cast<uint32_t>(program.eKind) << 8) | program.nMinorVersion);
    for (const ShaderInstruction& instruction : program.instructions) {
        code.push_back(static_cast<uint32_t>(instruction.eOpcode) | (static_cast<uint32_t>(instruction.eShift) << 8) |
                       (instruction.bSaturate ? 0x1000u : 0u) | (instruction.bCoissue ? 0x2000u : 0u) |
                       (static_cast<uint32_t>(instruction.nSourceCount) << 16) |
                       (static_cast<uint32_t>(instruction.nWriteMask) << 20));
        code.push_back(EncodeRegister(instruction.destination));
        for (const ShaderSource& source : instruction.aSources)
            code.push_back(EncodeSource(source));
        for (float fValue : instruction.aValues)
            code.push_back(std::bit_cast<uint32_t>(fValue));
    }
    code[0] = static_cast<uint32_t>(code.size() - 1);
    return code;
}

bool DecodeShader(std::span<const uint32_t> words, ShaderProgram& program, std::string& sError)
{
    program = ShaderProgram{};
    // The empty test must come first: the others read words[0], and size() - 1 would wrap around.
    if (words.empty() || (words[0] & HEADER_MASK) != HEADER_MAGIC || ((words[0] >> 8) & 0xFF) > 1 ||
        (words[0] & 0xFF) > 3 || (words.size() - 1) % INSTRUCTION_WORDS != 0) {
        sError = "the code is no assembled shader";
        return false;
    }
    program.eKind = static_cast<ShaderKind>((words[0] >> 8) & 0xFF);
    program.nMinorVersion = static_cast<uint8_t>(words[0] & 0xFF);
    if (program.eKind == ShaderKind::VERTEX && program.nMinorVersion != 1) {
        sError = "the code is no assembled shader";
        return false;
    }
    for (size_t nAt = 1; nAt < words.size(); nAt += INSTRUCTION_WORDS) {
        const uint32_t* pWords = &words[nAt];
        ShaderInstruction instruction;
        instruction.eOpcode = static_cast<ShaderOpcode>(pWords[0] & 0xFF);
        instruction.eShift = static_cast<ResultShift>((pWords[0] >> 8) & 0xF);
        instruction.bSaturate = (pWords[0] & 0x1000) != 0;
        instruction.bCoissue = (pWords[0] & 0x2000) != 0;
        instruction.nSourceCount = static_cast<uint8_t>((pWords[0] >> 16) & 0xF);
        instruction.nWriteMask = static_cast<uint8_t>((pWords[0] >> 20) & 0xFF);
        instruction.destination = DecodeRegister(pWords[1]);
        for (size_t i = 0; i < 3; ++i)
            instruction.aSources[i] = DecodeSource(pWords[2 + i]);
        for (size_t i = 0; i < 4; ++i)
            instruction.aValues[i] = std::bit_cast<float>(pWords[5 + i]);
        // The check sees the program with just the instructions before this one. After a failure
        // those stay in it, so the caller must go by the return value.
        if (!CheckShaderInstruction(program, instruction, sError))
            return false;
        program.instructions.push_back(instruction);
    }
    return true;
}

} // namespace Platform
