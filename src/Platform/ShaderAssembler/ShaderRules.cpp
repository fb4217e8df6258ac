/*
 * Decides whether one instruction may be appended to a vertex or pixel shader program, and gives
 * the reason when it may not. CheckShaderInstruction first tests what both kinds share: a known
 * opcode, the operand count, register kinds and swizzles in range, and def before other
 * instructions. It then hands over to the vertex or pixel checks, which test registers, masks and
 * modifiers and count what the program already holds against its limits. Nothing is kept between
 * calls, so the caller has to offer instructions in program order, each against those accepted
 * before it.
 */
#include "Platform/ShaderAssembler/ShaderRules.h"

#include <algorithm>
#include <iterator>

namespace Platform {

namespace {

constexpr uint32_t MAX_VERTEX_SLOTS = 128;
constexpr uint32_t MAX_TEXTURE_INSTRUCTIONS = 4;
constexpr uint32_t MAX_ARITHMETIC_INSTRUCTIONS = 8;
// Bits 0 to 2 are x, y and z, bit 3 is w. The two masks share no bit and together make WRITE_ALL,
// which the test of "+" pairs relies on.
constexpr uint8_t MASK_RGB = 0x7;
constexpr uint8_t MASK_ALPHA = 0x8;

struct OpcodeRule {
    // At most 3, the size of aSources. Texture instructions and def have 0: a t register or the
    // values in aValues do not count as sources.
    uint8_t nSources;
    bool bVertex;
    bool bPixel;
    // Compared with nMinorVersion for pixel shaders only: CMP has 2 here, so version 1.1 is
    // refused it and 1.2 may use it.
    uint8_t nPixelMinor; // the first pixel shader version that has it
};

constexpr OpcodeRule OPCODE_RULES[] = {
    {0, true, true, 0},   // NOP
    {1, true, true, 0},   // MOV
    {2, true, true, 0},   // ADD
    {2, true, true, 0},   // SUB
    {2, true, true, 0},   // MUL
    {3, true, true, 0},   // MAD
    {2, true, true, 0},   // DP3
    {2, true, true, 2},   // DP4
    {1, true, false, 0},  // RCP
    {1, true, false, 0},  // RSQ
    {2, true, false, 0},  // MIN
    {2, true, false, 0},  // MAX
    {2, true, false, 0},  // SLT
    {2, true, false, 0},  // SGE
    {1, true, false, 0},  // EXP
    {1, true, false, 0},  // EXPP
    {1, true, false, 0},  // LOG
    {1, true, false, 0},  // LOGP
    {1, true, false, 0},  // LIT
    {2, true, false, 0},  // DST
    {1, true, false, 0},  // FRC
    {2, true, false, 0},  // M4X4
    {2, true, false, 0},  // M4X3
    {2, true, false, 0},  // M3X4
    {2, true, false, 0},  // M3X3
    {2, true, false, 0},  // M3X2
    {3, false, true, 0},  // LRP
    {3, false, true, 0},  // CND
    {3, false, true, 2},  // CMP
    {0, false, true, 0},  // TEX
    {0, false, true, 0},  // TEXCOORD
    {0, false, true, 0},  // TEXKILL
    {0, true, true, 0},   // DEF
};
// The table is indexed by the opcode's number. This catches an opcode added without a row, but not
// rows in the wrong order: a new row has to go at the same place as its enumerator.
static_assert(std::size(OPCODE_RULES) == static_cast<size_t>(ShaderOpcode::COUNT));

bool IsTextureOp(ShaderOpcode eOpcode)
{
    return eOpcode == ShaderOpcode::TEX || eOpcode == ShaderOpcode::TEXCOORD || eOpcode == ShaderOpcode::TEXKILL;
}

bool IsScalarOp(ShaderOpcode eOpcode)
{
    return eOpcode == ShaderOpcode::RCP || eOpcode == ShaderOpcode::RSQ || eOpcode == ShaderOpcode::EXP ||
           eOpcode == ShaderOpcode::EXPP || eOpcode == ShaderOpcode::LOG || eOpcode == ShaderOpcode::LOGP;
}

// Always false, so that a check can set the reason and leave in one return statement.
bool Fail(std::string& sError, const char* pReason)
{
    sError = pReason;
    return false;
}

bool IsIdentity(const ShaderSource& source)
{
    return source.aSwizzle[0] == 0 && source.aSwizzle[1] == 1 && source.aSwizzle[2] == 2 && source.aSwizzle[3] == 3;
}

bool IsReplicate(const ShaderSource& source, uint8_t nComponent)
{
    return std::all_of(std::begin(source.aSwizzle), std::end(source.aSwizzle),
                       [&](uint8_t n) { return n == nComponent; });
}

// Half-open: nFirst is in, nFirst + nCount is out. For vertex constants, -96 and 192 admit -96 to
// 95.
bool InRange(int32_t nIndex, int32_t nFirst, int32_t nCount) { return nIndex >= nFirst && nIndex < nFirst + nCount; }

// Rows a matrix macro reads and the components it writes.
uint32_t RuleMatrixRows(ShaderOpcode eOpcode)
{
    switch (eOpcode) {
    case ShaderOpcode::M4X4: case ShaderOpcode::M3X4: return 4;
    case ShaderOpcode::M4X3: case ShaderOpcode::M3X3: return 3;
    case ShaderOpcode::M3X2: return 2;
    default: return 1;
    }
}

// Added up afresh on each call, as the program keeps no total. A def takes no slot and a macro one
// for each row: one def, one mov and one m4x3 use 0 + 1 + 3 = 4.
uint32_t Slots(const ShaderProgram& program)
{
    uint32_t nSlots = 0;
    for (const ShaderInstruction& instruction : program.instructions)
        if (instruction.eOpcode != ShaderOpcode::DEF)
            nSlots += RuleMatrixRows(instruction.eOpcode);
    return nSlots;
}

bool CheckVertexSource(const ShaderInstruction& instruction, uint32_t i, std::string& sError)
{
    const ShaderSource& source = instruction.aSources[i];
    const ShaderRegister& reg = source.reg;
    if (source.eModifier != SourceModifier::NONE)
        return Fail(sError, "vertex shaders have no source modifiers but \"-\"");
    // With a0.x added, the register is known only when the shader runs, so a relative constant
    // passes with any nIndex.
    bool bValid = (reg.eKind == ShaderRegisterKind::TEMP && InRange(reg.nIndex, 0, 12)) ||
                  (reg.eKind == ShaderRegisterKind::INPUT && InRange(reg.nIndex, 0, 16)) ||
                  (reg.eKind == ShaderRegisterKind::CONSTANT &&
                   (reg.bRelative || InRange(reg.nIndex, FIRST_VERTEX_CONSTANT, VERTEX_CONSTANT_COUNT)));
    if (!bValid || (reg.bRelative && reg.eKind != ShaderRegisterKind::CONSTANT))
        return Fail(sError, "a vertex shader cannot read this register");
    // Both .xyzw and a replicated component such as .yyyy pass; .xyyy does not, as it is neither
    // the identity nor four times its first component.
    if (IsScalarOp(instruction.eOpcode) && !IsIdentity(source) && !IsReplicate(source, source.aSwizzle[0]))
        return Fail(sError, "this instruction reads one component: replicate it or leave the swizzle out");
    uint32_t nRows = RuleMatrixRows(instruction.eOpcode);
    if (i == 1 && nRows > 1) {
        if (reg.eKind != ShaderRegisterKind::CONSTANT || source.bNegate || !IsIdentity(source))
            return Fail(sError, "a matrix is read from plain constant registers");
        // The first row was found in range above, so the sum cannot overflow and only the last row
        // is left to test: m4x4 from c92 ends at c95 and passes, from c93 it ends at c96 and
        // fails.
        if (!reg.bRelative && !InRange(reg.nIndex + static_cast<int32_t>(nRows) - 1, FIRST_VERTEX_CONSTANT,
                                       VERTEX_CONSTANT_COUNT))
            return Fail(sError, "the matrix runs past the constant registers");
    }
    return true;
}

bool CheckVertexInstruction(const ShaderProgram& program, const ShaderInstruction& instruction,
                            std::string& sError)
{
    if (instruction.eShift != ResultShift::NONE || instruction.bSaturate || instruction.bCoissue)
        return Fail(sError, "vertex shaders have no instruction modifiers");
    const ShaderRegister& dest = instruction.destination;
    // Settled here, because the list of writable registers below would refuse a constant as
    // destination.
    if (instruction.eOpcode == ShaderOpcode::DEF)
        return dest.eKind == ShaderRegisterKind::CONSTANT && !dest.bRelative &&
                       InRange(dest.nIndex, FIRST_VERTEX_CONSTANT, VERTEX_CONSTANT_COUNT)
                   ? true
                   : Fail(sError, "def sets a constant register");
    // A nop writes nothing, so its destination and mask are not looked at; it still takes a slot
    // below.
    if (instruction.eOpcode != ShaderOpcode::NOP) {
        bool bValid = (dest.eKind == ShaderRegisterKind::TEMP && InRange(dest.nIndex, 0, 12)) ||
                      (dest.eKind == ShaderRegisterKind::POSITION && dest.nIndex == 0) ||
                      (dest.eKind == ShaderRegisterKind::COLOR && InRange(dest.nIndex, 0, 2)) ||
                      (dest.eKind == ShaderRegisterKind::TEXCOORD && InRange(dest.nIndex, 0, 4)) ||
                      (dest.eKind == ShaderRegisterKind::ADDRESS && dest.nIndex == 0) ||
                      (dest.eKind == ShaderRegisterKind::FOG_OUT && dest.nIndex == 0);
        if (!bValid || dest.bRelative)
            return Fail(sError, "a vertex shader cannot write this register");
        if (dest.eKind == ShaderRegisterKind::ADDRESS &&
            (instruction.eOpcode != ShaderOpcode::MOV || instruction.nWriteMask != 0x1))
            return Fail(sError, "a0 is written by mov a0.x only");
        if (dest.eKind == ShaderRegisterKind::FOG_OUT && instruction.nWriteMask != 0x1)
            return Fail(sError, "oFog is written as oFog.x");
        uint32_t nRows = RuleMatrixRows(instruction.eOpcode);
        // The lowest nRows bits, one for each component the macro writes: 3 rows give (1 << 3) - 1
        // = 0x7, which is .xyz.
        uint8_t nRowMask = static_cast<uint8_t>((1u << nRows) - 1);
        if (nRows > 1 && instruction.nWriteMask != WRITE_ALL && instruction.nWriteMask != nRowMask)
            return Fail(sError, "a matrix macro writes all components or its rows");
        if (instruction.nWriteMask == 0 || instruction.nWriteMask > WRITE_ALL)
            return Fail(sError, "bad write mask");
    }
    for (uint32_t i = 0; i < instruction.nSourceCount; ++i)
        if (!CheckVertexSource(instruction, i, sError))
            return false;
    // The instruction is not in the program yet, so its own slots are added: after 124 slots an
    // m4x4 just fits (128), after 125 it does not.
    if (Slots(program) + RuleMatrixRows(instruction.eOpcode) > MAX_VERTEX_SLOTS)
        return Fail(sError, "more than 128 instruction slots");
    return true;
}

bool CheckPixelSource(const ShaderInstruction& instruction, uint32_t i, std::string& sError)
{
    const ShaderSource& source = instruction.aSources[i];
    const ShaderRegister& reg = source.reg;
    bool bValid = !reg.bRelative && ((reg.eKind == ShaderRegisterKind::TEMP && InRange(reg.nIndex, 0, 2)) ||
                                     (reg.eKind == ShaderRegisterKind::INPUT && InRange(reg.nIndex, 0, 2)) ||
                                     (reg.eKind == ShaderRegisterKind::TEXTURE && InRange(reg.nIndex, 0, 4)) ||
                                     (reg.eKind == ShaderRegisterKind::FOG && reg.nIndex == 0) ||
                                     (reg.eKind == ShaderRegisterKind::CONSTANT &&
                                      InRange(reg.nIndex, 0, PIXEL_CONSTANT_COUNT)));
    if (!bValid)
        return Fail(sError, "a pixel shader cannot read this register");
    if (source.eModifier >= SourceModifier::COUNT)
        return Fail(sError, "bad source modifier");
    if (source.eModifier == SourceModifier::COMPLEMENT && source.bNegate)
        return Fail(sError, "\"1-\" does not combine with \"-\"");
    // Component 3 is .a and 2 is .b; the identity stands for a source without a swizzle.
    if (!IsIdentity(source) && !IsReplicate(source, 3) && !IsReplicate(source, 2))
        return Fail(sError, "pixel shaders select .a or .b only");
    if (instruction.eOpcode == ShaderOpcode::CND && i == 0 &&
        (reg.eKind != ShaderRegisterKind::TEMP || reg.nIndex != 0 || !IsReplicate(source, 3) || source.bNegate ||
         source.eModifier != SourceModifier::NONE))
        return Fail(sError, "cnd takes r0.a as its condition");
    return true;
}

bool CheckPixelInstruction(const ShaderProgram& program, const ShaderInstruction& instruction, std::string& sError)
{
    const ShaderRegister& dest = instruction.destination;
    uint32_t nTexture = 0;
    uint32_t nArithmetic = 0;
    bool bTexturesUsed[4] = {};
    // The limits and the order of instructions are judged from these counts, taken from the
    // instructions accepted so far.
    for (const ShaderInstruction& before : program.instructions) {
        if (IsTextureOp(before.eOpcode)) {
            ++nTexture;
            // The mask keeps the index inside the array of four; accepted texture instructions
            // name t0 to t3, which it leaves unchanged.
            bTexturesUsed[before.destination.nIndex & 3] = true;
        } else if (before.eOpcode != ShaderOpcode::DEF && !before.bCoissue) {
            // A nop counts as well. An instruction marked "+" does not, as it shares the place of
            // the one before it: eight pairs are 16 instructions but count as 8.
            ++nArithmetic;
        }
    }
    if (instruction.eShift >= ResultShift::COUNT)
        return Fail(sError, "bad result modifier");
    if (instruction.eOpcode == ShaderOpcode::DEF) {
        return dest.eKind == ShaderRegisterKind::CONSTANT && !dest.bRelative &&
                       InRange(dest.nIndex, 0, PIXEL_CONSTANT_COUNT)
                   ? true
                   : Fail(sError, "def sets a constant register");
    }
    if (IsTextureOp(instruction.eOpcode)) {
        // A def is not counted as arithmetic, so texture instructions may follow it, but a single
        // nop ahead of them is enough for a refusal.
        if (nArithmetic != 0)
            return Fail(sError, "texture instructions come before the arithmetic ones");
        if (dest.eKind != ShaderRegisterKind::TEXTURE || dest.bRelative || !InRange(dest.nIndex, 0, 4) ||
            instruction.nWriteMask != WRITE_ALL || instruction.eShift != ResultShift::NONE ||
            instruction.bSaturate || instruction.bCoissue)
            return Fail(sError, "texture instructions name a plain t register");
        if (bTexturesUsed[dest.nIndex])
            return Fail(sError, "this t register has a texture instruction already");
        if (nTexture >= MAX_TEXTURE_INSTRUCTIONS)
            return Fail(sError, "more than four texture instructions");
        return true;
    }
    if (instruction.eOpcode != ShaderOpcode::NOP) {
        bool bValid = !dest.bRelative && ((dest.eKind == ShaderRegisterKind::TEMP && InRange(dest.nIndex, 0, 2)) ||
                                          (dest.eKind == ShaderRegisterKind::TEXTURE && InRange(dest.nIndex, 0, 4)));
        if (!bValid)
            return Fail(sError, "a pixel shader cannot write this register");
        if (instruction.nWriteMask != WRITE_ALL && instruction.nWriteMask != MASK_RGB &&
            instruction.nWriteMask != MASK_ALPHA)
            return Fail(sError, "pixel shaders write .rgb, .a or all");
    }
    for (uint32_t i = 0; i < instruction.nSourceCount; ++i)
        if (!CheckPixelSource(instruction, i, sError))
            return false;
    if (instruction.bCoissue) {
        // The first instruction has nothing to pair with, and back() must not be called on an
        // empty vector.
        const ShaderInstruction* pBefore = program.instructions.empty() ? nullptr : &program.instructions.back();
        // The masks are limited to 0xF, 0x7 and 0x8 by now, so filling 0xF without overlap leaves
        // one .rgb and one .a, in either order: 0x7 | 0x8 = 0xF and 0x7 & 0x8 = 0. Refusing a
        // partner that is itself marked keeps groups to two.
        if (pBefore == nullptr || IsTextureOp(pBefore->eOpcode) || pBefore->eOpcode == ShaderOpcode::DEF ||
            pBefore->bCoissue || instruction.eOpcode == ShaderOpcode::NOP || pBefore->eOpcode == ShaderOpcode::NOP ||
            (pBefore->nWriteMask | instruction.nWriteMask) != WRITE_ALL ||
            (pBefore->nWriteMask & instruction.nWriteMask) != 0)
            return Fail(sError, "\"+\" pairs an instruction writing .rgb with one writing .a");
        // Leaves before the arithmetic limit, so the second half of the eighth pair is still
        // accepted.
        return true;
    }
    if (nArithmetic >= MAX_ARITHMETIC_INSTRUCTIONS)
        return Fail(sError, "more than eight arithmetic instructions");
    return true;
}

} // namespace

// Stops at the first broken rule. The program is only read, so the caller appends the instruction
// once it is accepted; sError is left as it was on success.
bool CheckShaderInstruction(const ShaderProgram& program, const ShaderInstruction& instruction, std::string& sError)
{
    // An enum read from code words can hold any number, so this has to come before the table
    // lookup.
    if (instruction.eOpcode >= ShaderOpcode::COUNT)
        return Fail(sError, "unknown instruction");
    const OpcodeRule& rule = OPCODE_RULES[static_cast<size_t>(instruction.eOpcode)];
    bool bVertex = program.eKind == ShaderKind::VERTEX;
    if (bVertex ? !rule.bVertex : (!rule.bPixel || program.nMinorVersion < rule.nPixelMinor))
        return Fail(sError, bVertex ? "not a vertex shader instruction" : "not an instruction of this pixel shader version");
    // Has to come before the loops over aSources: no rule asks for more than 3, so a matching
    // count keeps them inside the array.
    if (instruction.nSourceCount != rule.nSources)
        return Fail(sError, "wrong number of operands");
    if (instruction.destination.eKind >= ShaderRegisterKind::COUNT)
        return Fail(sError, "unknown register");
    for (uint32_t i = 0; i < instruction.nSourceCount; ++i)
        if (instruction.aSources[i].reg.eKind >= ShaderRegisterKind::COUNT ||
            std::any_of(std::begin(instruction.aSources[i].aSwizzle), std::end(instruction.aSources[i].aSwizzle),
                        [](uint8_t n) { return n > 3; }))
            return Fail(sError, "unknown register or swizzle");
    // Looking at the last instruction is enough: as a def is refused after anything but another
    // def, they all gather at the front.
    if (instruction.eOpcode == ShaderOpcode::DEF && !program.instructions.empty() &&
        program.instructions.back().eOpcode != ShaderOpcode::DEF)
        return Fail(sError, "def comes before the instructions");
    return bVertex ? CheckVertexInstruction(program, instruction, sError)
                   : CheckPixelInstruction(program, instruction, sError);
}

} // namespace Platform
