/*
 * Checks the shader assembler from both sides: what it refuses, with the exact message, and what
 * it accepts, by decoding the words again. Source text goes in with a name and the number of its
 * first line, and either words or an error text come out. The first word counts the words after
 * it; the decoder takes the code without that count. The slot limit is tested right at its edge,
 * once just within and once just beyond.
 */
#include "Platform/ShaderAssembler/ShaderAssembler.h"

#include "Platform/ShaderAssembler/ShaderCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;

// The message is compared whole, so a change of wording, of line number or of the quoted source
// text fails the case.
struct RefusedCase {
    const char* pText;
    const char* pMessage; // the whole error, the source being "fx.shd" from line 10
};

const RefusedCase REFUSED_CASES[] = {
    {"mov r0, v0", "fx.shd(10): the shader must begin with vs.1.1 or ps.1.0 .. ps.1.3: mov r0, v0"},
    {"vs.2.0\nmov oPos, v0", "fx.shd(10): the shader must begin with vs.1.1 or ps.1.0 .. ps.1.3: vs.2.0"},
    {"ps.1.4\nmov r0, v0", "fx.shd(10): the shader must begin with vs.1.1 or ps.1.0 .. ps.1.3: ps.1.4"},
    {"", "fx.shd: the shader is empty"},
    {"vs.1.1\n\n  sincos r0, v0  ; no such", "fx.shd(12): unknown instruction: sincos r0, v0  ; no such"},
    {"vs.1.1\nmov oFog, v0", "fx.shd(11): oFog is written as oFog.x: mov oFog, v0"},
    {"vs.1.1\nmov r0, fog", "fx.shd(11): a vertex shader cannot read this register: mov r0, fog"},
    {"ps.1.1\nmov r0, oFog", "fx.shd(11): a pixel shader cannot read this register: mov r0, oFog"},
    {"vs.1.1\nmov r12, v0", "fx.shd(11): a vertex shader cannot write this register: mov r12, v0"},
    {"vs.1.1\nmov r0, v16", "fx.shd(11): a vertex shader cannot read this register: mov r0, v16"},
    {"vs.1.1\nmov r0, c96", "fx.shd(11): a vertex shader cannot read this register: mov r0, c96"},
    {"vs.1.1\nmov r0, c[-97]", "fx.shd(11): a vertex shader cannot read this register: mov r0, c[-97]"},
    {"vs.1.1\nmov oPos, t0", "fx.shd(11): a vertex shader cannot read this register: mov oPos, t0"},
    {"vs.1.1\nadd r0, v0", "fx.shd(11): wrong number of operands: add r0, v0"},
    {"vs.1.1\nmov r0, v0, v1", "fx.shd(11): wrong number of operands: mov r0, v0, v1"},
    {"vs.1.1\nmov r0.yx, v0", "fx.shd(11): bad destination register: mov r0.yx, v0"},
    {"vs.1.1\nmov r0, v0.xq", "fx.shd(11): bad source register: mov r0, v0.xq"},
    {"vs.1.1\nmov_sat r0, v0", "fx.shd(11): vertex shaders have no instruction modifiers: mov_sat r0, v0"},
    {"vs.1.1\nmov r0, v0_bx2", "fx.shd(11): vertex shaders have no source modifiers but \"-\": mov r0, v0_bx2"},
    {"vs.1.1\nrcp r0, v0.xy", "fx.shd(11): this instruction reads one component: replicate it or leave the swizzle "
                              "out: rcp r0, v0.xy"},
    {"vs.1.1\nm4x4 oPos, v0, r0", "fx.shd(11): a matrix is read from plain constant registers: m4x4 oPos, v0, r0"},
    {"vs.1.1\nm4x4 oPos, v0, c93", "fx.shd(11): the matrix runs past the constant registers: m4x4 oPos, v0, c93"},
    {"vs.1.1\nm4x3 r0.xy, v0, c0", "fx.shd(11): a matrix macro writes all components or its rows: m4x3 r0.xy, v0, c0"},
    {"vs.1.1\nadd a0.x, v0, v0", "fx.shd(11): a0 is written by mov a0.x only: add a0.x, v0, v0"},
    {"vs.1.1\nmov r0, c[a0.y]", "fx.shd(11): bad source register: mov r0, c[a0.y]"},
    {"vs.1.1\nmov r0, v0\ndef c0, 1, 2, 3, 4", "fx.shd(12): def comes before the instructions: def c0, 1, 2, 3, 4"},
    {"vs.1.1\ndef c0, 1, 2, 3", "fx.shd(11): def takes a constant register and four numbers: def c0, 1, 2, 3"},
    {"vs.1.1\ndef c0, 1, 2, 3, x", "fx.shd(11): def takes a constant register and four numbers: def c0, 1, 2, 3, x"},
    {"vs.1.1\ntex t0", "fx.shd(11): not a vertex shader instruction: tex t0"},
    {"ps.1.1\nrcp r0, v0", "fx.shd(11): not an instruction of this pixel shader version: rcp r0, v0"},
    {"ps.1.1\ncmp r0, v0, v1, c0", "fx.shd(11): not an instruction of this pixel shader version: cmp r0, v0, v1, c0"},
    {"ps.1.1\nmov r2, v0", "fx.shd(11): a pixel shader cannot write this register: mov r2, v0"},
    {"ps.1.1\nmov r0, c8", "fx.shd(11): a pixel shader cannot read this register: mov r0, c8"},
    {"ps.1.1\nmov r0.xy, v0", "fx.shd(11): pixel shaders write .rgb, .a or all: mov r0.xy, v0"},
    {"ps.1.1\nmov r0, v0.g", "fx.shd(11): pixel shaders select .a or .b only: mov r0, v0.g"},
    {"ps.1.1\nmov r0, -1-v0", "fx.shd(11): \"1-\" does not combine with \"-\": mov r0, -1-v0"},
    {"ps.1.1\nmov r0, v0_x2", "fx.shd(11): bad source register: mov r0, v0_x2"},
    {"ps.1.1\nmov_x8 r0, v0", "fx.shd(11): unknown instruction modifier: mov_x8 r0, v0"},
    {"ps.1.1\ncnd r0, r1.a, v0, v1", "fx.shd(11): cnd takes r0.a as its condition: cnd r0, r1.a, v0, v1"},
    {"ps.1.1\nmov r0, v0\ntex t0", "fx.shd(12): texture instructions come before the arithmetic ones: tex t0"},
    {"ps.1.1\ntex t0\ntexcoord t0", "fx.shd(12): this t register has a texture instruction already: texcoord t0"},
    {"ps.1.1\ntex r0", "fx.shd(11): texture instructions name a plain t register: tex r0"},
    {"ps.1.1\n+mov r0.a, v0", "fx.shd(11): \"+\" pairs an instruction writing .rgb with one writing .a: +mov r0.a, v0"},
    {"ps.1.1\nmov r0.rgb, v0\n+mov r0.rgb, v1",
     "fx.shd(12): \"+\" pairs an instruction writing .rgb with one writing .a: +mov r0.rgb, v1"},
    {"ps.1.1\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\nmov r0, v0\n"
     "mov r0, v0",
     "fx.shd(19): more than eight arithmetic instructions: mov r0, v0"},
};

TEST(ShaderAssembler, RefusesWhatIsOutsideItsSetWithLineAndText)
{
    for (const RefusedCase& test : REFUSED_CASES) {
        SCOPED_TRACE(test.pText);
        std::vector<uint32_t> code;
        std::string sError;
        EXPECT_FALSE(AssembleShader("fx.shd", test.pText, 10, code, sError));
        EXPECT_EQ(test.pMessage, sError);
    }
}

TEST(ShaderAssembler, VertexShadersHaveAtMost128Slots)
{
    std::string sText = "vs.1.1\n";
    // A matrix macro takes one slot for each row: 31 * 4 = 124, and the four moves below fill the
    // 128.
    for (int i = 0; i < 31; ++i)
        sText += "m4x4 r0, v0, c0\n";
    sText += "mov r1, v0\nmov r1, v0\nmov r1, v0\nmov r1, v0\n";
    std::vector<uint32_t> code;
    std::string sError;
    EXPECT_TRUE(AssembleShader("fx.shd", sText, 1, code, sError)) << sError;
    // Even nop takes a slot and becomes the 129th. Its line is 1 for the version, 31 macros and 4
    // moves, then 37.
    EXPECT_FALSE(AssembleShader("fx.shd", sText + "nop\n", 1, code, sError));
    EXPECT_EQ("fx.shd(37): more than 128 instruction slots: nop", sError);
}

TEST(ShaderAssembler, CodeCountsItsWordsAndDecodesToTheSameInstructions)
{
    std::vector<uint32_t> code;
    std::string sError;
    // One shader gathers the parts that are easily lost in encoding: a definition, a result shift
    // with saturation, three kinds of source modifier, replicated components and a paired
    // instruction.
    ASSERT_TRUE(AssembleShader("fx.shd", "ps.1.3\ndef c1, 0.5, -1, 0, 1\ntex t0\nmad_x2_sat r0.rgb, t0_bx2, 1-v0, -c1.a\n"
                                         "+cnd r0.a, r0.a, v1.b, c1",
                               1, code, sError))
        << sError;
    // The count leaves itself out, and the decoder below starts one word further on for the same
    // reason.
    ASSERT_EQ(code.size() - 1, code[0]);
    ShaderProgram program;
    ASSERT_TRUE(DecodeShader(std::span(code).subspan(1), program, sError)) << sError;
    EXPECT_EQ(ShaderKind::PIXEL, program.eKind);
    EXPECT_EQ(3, program.nMinorVersion);
    // The definition counts as an instruction of its own: def, tex, mad and cnd, at indices 0 to
    // 3.
    ASSERT_EQ(4u, program.instructions.size());
    EXPECT_EQ(-1.0f, program.instructions[0].aValues[1]);
    const ShaderInstruction& mad = program.instructions[2];
    EXPECT_EQ(ShaderOpcode::MAD, mad.eOpcode);
    EXPECT_EQ(ResultShift::X2, mad.eShift);
    EXPECT_TRUE(mad.bSaturate);
    // One bit for each component from red up: 1 | 2 | 4 = 7 for .rgb, alpha left out.
    EXPECT_EQ(0x7, mad.nWriteMask);
    EXPECT_EQ(SourceModifier::BX2, mad.aSources[0].eModifier);
    EXPECT_EQ(SourceModifier::COMPLEMENT, mad.aSources[1].eModifier);
    EXPECT_TRUE(mad.aSources[2].bNegate);
    // Components are numbered from 0, so .a is 3.
    EXPECT_EQ(3, mad.aSources[2].aSwizzle[0]);
    EXPECT_TRUE(program.instructions[3].bCoissue);

    // Words that no assembly gave are refused: damaged, cut short, or of an unknown register.
    std::vector<uint32_t> damaged(code.begin() + 1, code.end());
    // A single flipped bit in the first word after the count must be enough for a refusal.
    damaged[0] ^= 0x10000;
    EXPECT_FALSE(DecodeShader(damaged, program, sError));
    // Only the last word is missing, so the decoder has to notice the end itself instead of
    // reading on.
    std::vector<uint32_t> shortened(code.begin() + 1, code.end() - 1);
    EXPECT_FALSE(DecodeShader(shortened, program, sError));
    std::vector<uint32_t> badRegister(code.begin() + 1, code.end());
    badRegister[1 + 9 + 1] = 0x0007000F;
    EXPECT_FALSE(DecodeShader(badRegister, program, sError));
}

} // namespace
