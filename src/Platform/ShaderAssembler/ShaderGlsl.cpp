/*
 * Translates an instruction list into GLSL text. VertexShaderGlsl and PixelShaderGlsl lay out a
 * program in the same order: prelude, inputs or samplers, the shader's own constants, then a main
 * that declares the registers as local variables, runs the translated instructions and copies the
 * outputs. Translator supplies the constants and the instructions; its text relies on the names
 * that the preludes and the two functions declare, so these must change together. The fog
 * functions build FogFactor, which a pixel shader's fog register calls.
 */
#include "Platform/ShaderAssembler/ShaderGlsl.h"

#include "Platform/ShaderAssembler/ShaderRules.h"

#include <bit>
#include <cstdio>
#include <map>

namespace Platform {

namespace {

constexpr char COMPONENTS[] = "xyzw";

// Exact, and valid for any value (a literal cannot spell infinity).
std::string FloatLiteral(float fValue)
{
    char sText[48];
    // The bit pattern is spelled out, so 1.0 becomes uintBitsToFloat(0x3F800000u). The text is
    // always 28 characters and fits the buffer.
    std::snprintf(sText, sizeof(sText), "uintBitsToFloat(0x%08Xu)", static_cast<unsigned>(std::bit_cast<uint32_t>(fValue)));
    return sText;
}

std::string Vec4Literal(const float (&aValues)[4])
{
    return "vec4(" + FloatLiteral(aValues[0]) + ", " + FloatLiteral(aValues[1]) + ", " + FloatLiteral(aValues[2]) +
           ", " + FloatLiteral(aValues[3]) + ")";
}

// Bit 0 is x and bit 3 is w: a mask of 9 gives "xw".
std::string MaskLetters(uint8_t nMask)
{
    std::string sLetters;
    for (int i = 0; i < 4; ++i)
        if (nMask & (1u << i))
            sLetters += COMPONENTS[i];
    return sLetters;
}

// The second digit of the macro's name is its row count. 0 means no matrix macro, which Compute
// and Write use as their test.
uint32_t MatrixRows(ShaderOpcode eOpcode)
{
    switch (eOpcode) {
    case ShaderOpcode::M4X4: case ShaderOpcode::M3X4: return 4;
    case ShaderOpcode::M4X3: case ShaderOpcode::M3X3: return 3;
    case ShaderOpcode::M3X2: return 2;
    default: return 0;
    }
}

// Keeps a reference to the program and pointers to its def instructions, so the program must
// outlive it and its instruction list must not change meanwhile.
class Translator {
public:
    Translator(const ShaderProgram& program, uint32_t nCubeStages) : m_Program(program), m_nCubeStages(nCubeStages)
    {
        m_bPixel = program.eKind == ShaderKind::PIXEL;
        // Vertex constants begin at a negative register, while GLSL arrays begin at 0. The base
        // shifts c-96 to slot 0 and c95 to slot 191; pixel constants keep their numbers.
        m_nConstantBase = m_bPixel ? 0 : -FIRST_VERTEX_CONSTANT;
        for (const ShaderInstruction& instruction : program.instructions)
            if (instruction.eOpcode == ShaderOpcode::DEF)
                m_Defined[instruction.destination.nIndex + m_nConstantBase] = &instruction;
    }

    // Constants of the shader itself, and the reader of relatively addressed registers.
    std::string Definitions() const
    {
        std::string sText;
        for (const auto& [nSlot, pDef] : m_Defined)
            sText += "const vec4 k" + std::to_string(nSlot) + " = " + Vec4Literal(pDef->aValues) + ";\n";
        if (m_bPixel)
            return sText;
        // An address known only at run time cannot pick a constant by name, so ReadConstant
        // compares the slot with each defined one first and only then reads the device's array. A
        // def of c5 gives "if (i == 101) return k101;". The range test returns zeros for slots
        // outside 0..191.
        sText += "vec4 ReadConstant(int i)\n{\n";
        for (const auto& [nSlot, pDef] : m_Defined)
            sText += "    if (i == " + std::to_string(nSlot) + ") return k" + std::to_string(nSlot) + ";\n";
        sText += "    return i >= 0 && i < 192 ? c[i] : vec4(0.0);\n}\n";
        return sText;
    }

    std::string Body() const
    {
        std::string sText;
        const std::vector<ShaderInstruction>& instructions = m_Program.instructions;
        for (size_t i = 0; i < instructions.size(); ++i) {
            const ShaderInstruction& instruction = instructions[i];
            if (instruction.eOpcode == ShaderOpcode::DEF || instruction.eOpcode == ShaderOpcode::NOP)
                continue;
            // A pair runs on the values both found: both results first, then both writes.
            bool bPaired = i + 1 < instructions.size() && instructions[i + 1].bCoissue;
            // Each instruction or pair gets a scope of its own, so that dA and dB can be declared
            // anew every time.
            sText += "    {\n        vec4 dA;\n        vec4 dB;\n";
            sText += Compute(instruction, "dA");
            if (bPaired)
                sText += Compute(instructions[i + 1], "dB");
            sText += Write(instruction, "dA");
            if (bPaired)
                sText += Write(instructions[i + 1], "dB");
            sText += "    }\n";
            // The second half of the pair is already written out; the loop must not translate it
            // again.
            if (bPaired)
                ++i;
        }
        return sText;
    }

private:
    std::string Constant(const ShaderRegister& reg, int32_t nRow) const
    {
        // nRow steps through the registers of a matrix macro: m4x4 with c4 reads slots 100 to 103.
        // A relative c[a0.x + 5] becomes ReadConstant(a0 + 101).
        int32_t nSlot = reg.nIndex + nRow + m_nConstantBase;
        const std::string sSlot = std::to_string(nSlot);
        if (reg.bRelative)
            return "ReadConstant(a0 + " + sSlot + ")";
        // A constant defined by the shader hides the device's one in the same slot. For pixel
        // shaders both kinds are clamped at the read, since the device's values may lie outside
        // -1..1.
        std::string sValue = m_Defined.contains(nSlot) ? "k" + sSlot : (m_bPixel ? "pc[" : "c[") + sSlot + "]";
        return m_bPixel ? "clamp(" + sValue + ", -1.0, 1.0)" : sValue;
    }

    std::string Register(const ShaderRegister& reg) const
    {
        std::string sIndex = std::to_string(reg.nIndex);
        switch (reg.eKind) {
        case ShaderRegisterKind::TEMP: return "r" + sIndex;
        case ShaderRegisterKind::INPUT: return "v" + sIndex;
        case ShaderRegisterKind::CONSTANT: return Constant(reg, 0);
        case ShaderRegisterKind::TEXTURE: return "t" + sIndex;
        case ShaderRegisterKind::POSITION: return "oPos";
        case ShaderRegisterKind::COLOR: return "oD" + sIndex;
        case ShaderRegisterKind::TEXCOORD: return "oT" + sIndex;
        case ShaderRegisterKind::FOG_OUT: return "oFog";
        // The fog register has no variable: every read calls FogFactor and repeats the factor in
        // all four components.
        case ShaderRegisterKind::FOG: return "vec4(FogFactor(o_Fog))";
        default: return "a0";
        }
    }

    std::string Source(const ShaderSource& source) const
    {
        // The order matters: swizzle, then modifier, then sign. A negated _bx2 of 0.75 gives -(2 *
        // 0.75 - 1) = -0.5.
        std::string sValue = Register(source.reg);
        if (source.aSwizzle[0] != 0 || source.aSwizzle[1] != 1 || source.aSwizzle[2] != 2 || source.aSwizzle[3] != 3) {
            sValue += '.';
            for (uint8_t nComponent : source.aSwizzle)
                sValue += COMPONENTS[nComponent];
        }
        switch (source.eModifier) {
        case SourceModifier::BIAS: sValue = "(" + sValue + " - 0.5)"; break;
        case SourceModifier::BX2: sValue = "(2.0 * " + sValue + " - 1.0)"; break;
        case SourceModifier::COMPLEMENT: sValue = "(1.0 - " + sValue + ")"; break;
        default: break;
        }
        return source.bNegate ? "(-" + sValue + ")" : sValue;
    }

    // The result of one instruction as an expression of s0, s1 and s2.
    std::string Result(const ShaderInstruction& instruction) const
    {
        // Scalar instructions read a replicated component, or w.
        const ShaderSource& first = instruction.aSources[0];
        bool bIdentity = first.aSwizzle[0] == 0 && first.aSwizzle[1] == 1 && first.aSwizzle[2] == 2 &&
                         first.aSwizzle[3] == 3;
        // Compute has already applied the swizzle when it filled s0. A replicated .z therefore
        // stands in s0.x, while a source without a swizzle still has its w in s0.w.
        std::string x = bIdentity ? "s0.w" : "s0.x";
        switch (instruction.eOpcode) {
        case ShaderOpcode::MOV: return "s0";
        case ShaderOpcode::ADD: return "s0 + s1";
        case ShaderOpcode::SUB: return "s0 - s1";
        case ShaderOpcode::MUL: return "s0 * s1";
        case ShaderOpcode::MAD: return "s0 * s1 + s2";
        case ShaderOpcode::DP3: return "vec4(dot(s0.xyz, s1.xyz))";
        case ShaderOpcode::DP4: return "vec4(dot(s0, s1))";
        case ShaderOpcode::RCP: return "vec4(Rcp(" + x + "))";
        case ShaderOpcode::RSQ: return "vec4(Rsq(" + x + "))";
        case ShaderOpcode::MIN: return "min(s0, s1)";
        case ShaderOpcode::MAX: return "max(s0, s1)";
        case ShaderOpcode::SLT: return "vec4(lessThan(s0, s1))";
        case ShaderOpcode::SGE: return "vec4(greaterThanEqual(s0, s1))";
        case ShaderOpcode::EXP: return "vec4(exp2(" + x + "))";
        // For 2.5 this gives 4, 0.5, about 5.657 and 1: the power of the whole part, the fraction,
        // the full power, and 1.
        case ShaderOpcode::EXPP: return "vec4(exp2(floor(" + x + ")), fract(" + x + "), exp2(" + x + "), 1.0)";
        case ShaderOpcode::LOG: return "vec4(log2(abs(" + x + ")))";
        case ShaderOpcode::LOGP: return "Logp(" + x + ")";
        case ShaderOpcode::LIT: return "Lit(s0)";
        case ShaderOpcode::DST: return "vec4(1.0, s0.y * s1.y, s0.z, s1.w)";
        case ShaderOpcode::FRC: return "fract(s0)";
        // GLSL's mix takes the weight last and returns its first argument at weight 0, hence the
        // reversed order: s0 of 1 gives s1, s0 of 0 gives s2.
        case ShaderOpcode::LRP: return "mix(s2, s1, s0)";
        // One condition decides for all four components. With r0.a as the source, the replicated
        // alpha stands in s0.x.
        case ShaderOpcode::CND: return "(s0.x > 0.5 ? s1 : s2)";
        // Unlike cnd this chooses per component: mix with a bool vector takes s1 where s0 is at
        // least 0, and s2 elsewhere.
        case ShaderOpcode::CMP: return "mix(s2, s1, greaterThanEqual(s0, vec4(0.0)))";
        default: break;
        }
        // Matrix macros: one dot product per row of constants.
        bool bThree = instruction.eOpcode == ShaderOpcode::M3X4 || instruction.eOpcode == ShaderOpcode::M3X3 ||
                      instruction.eOpcode == ShaderOpcode::M3X2;
        std::string sResult = "vec4(";
        for (uint32_t nRow = 0; nRow < 4; ++nRow) {
            if (nRow < MatrixRows(instruction.eOpcode)) {
                // The rows come straight from Constant, not through Source, so no swizzle or
                // modifier of the second source has any effect.
                std::string sRow = Constant(instruction.aSources[1].reg, static_cast<int32_t>(nRow));
                sResult += bThree ? "dot(s0.xyz, " + sRow + ".xyz)" : "dot(s0, " + sRow + ")";
            } else {
                // Only fills up the vec4; Write masks out the components without a row.
                sResult += "0.0";
            }
            sResult += nRow < 3 ? ", " : ")";
        }
        return sResult;
    }

    std::string Compute(const ShaderInstruction& instruction, const char* pResult) const
    {
        // The inner scope lets both halves of a pair declare their own s0 to s2. These are copies
        // taken before any write, so a destination may also be a source.
        std::string sText = "        {\n";
        uint32_t nSources = MatrixRows(instruction.eOpcode) != 0 ? 1 : instruction.nSourceCount;
        for (uint32_t i = 0; i < nSources; ++i)
            sText += "            vec4 s" + std::to_string(i) + " = " + Source(instruction.aSources[i]) + ";\n";
        std::string sResult;
        std::string sIndex = std::to_string(instruction.destination.nIndex);
        switch (instruction.eOpcode) {
        case ShaderOpcode::TEX:
            // The same stage bits choose the sampler's declaration in PixelShaderGlsl, so the
            // names sc_N and s_N agree.
            sResult = (m_nCubeStages & (1u << instruction.destination.nIndex)) != 0
                          ? "texture(sc_" + sIndex + ", o_T" + sIndex + ".xyz)"
                          : "texture(s_" + sIndex + ", o_T" + sIndex + ".xy)";
            break;
        case ShaderOpcode::TEXCOORD: sResult = "vec4(clamp(o_T" + sIndex + ".xyz, 0.0, 1.0), 1.0)"; break;
        case ShaderOpcode::TEXKILL:
            sText += "            if (any(lessThan(o_T" + sIndex + ".xyz, vec3(0.0)))) discard;\n";
            // The register is assigned to itself, so Write leaves its value as it was.
            sResult = "t" + sIndex;
            break;
        default: sResult = Result(instruction); break;
        }
        // Shift and clamp apply to pixel arithmetic only; texture instructions and vertex shaders
        // keep their results as computed.
        if (m_bPixel && instruction.eOpcode != ShaderOpcode::TEX && instruction.eOpcode != ShaderOpcode::TEXCOORD &&
            instruction.eOpcode != ShaderOpcode::TEXKILL) {
            switch (instruction.eShift) {
            case ResultShift::X2: sResult = "(" + sResult + ") * 2.0"; break;
            case ResultShift::X4: sResult = "(" + sResult + ") * 4.0"; break;
            case ResultShift::D2: sResult = "(" + sResult + ") * 0.5"; break;
            default: break;
            }
            // The clamp comes after the shift: 0.75 + 0.75 with _d2 gives 0.75, where clamping the
            // sum first would give 0.5.
            sResult = instruction.bSaturate ? "clamp(" + sResult + ", 0.0, 1.0)" : "clamp(" + sResult + ", -1.0, 1.0)";
        }
        sText += "            " + std::string(pResult) + " = " + sResult + ";\n        }\n";
        return sText;
    }

    std::string Write(const ShaderInstruction& instruction, const char* pResult) const
    {
        // a0 is an int, not a vec4, and needs its own form. The floor matters below zero: -0.5
        // becomes -1, while int() alone would cut it to 0.
        if (instruction.destination.eKind == ShaderRegisterKind::ADDRESS)
            return "        a0 = int(floor(" + std::string(pResult) + ".x));\n";
        uint32_t nRows = MatrixRows(instruction.eOpcode);
        uint8_t nMask = instruction.nWriteMask;
        // Keeps just the components that have a row: m3x3 with a full mask writes xyz and leaves
        // the destination's w untouched.
        if (nRows != 0)
            nMask = static_cast<uint8_t>(nMask & ((1u << nRows) - 1));
        std::string sDestination = Register(instruction.destination);
        if (nMask == WRITE_ALL)
            return "        " + sDestination + " = " + pResult + ";\n";
        std::string sLetters = MaskLetters(nMask);
        return "        " + sDestination + "." + sLetters + " = " + pResult + "." + sLetters + ";\n";
    }

    const ShaderProgram& m_Program;
    uint32_t m_nCubeStages = 0;
    bool m_bPixel = false;
    int32_t m_nConstantBase = 0;
    // The def instructions by slot, that is with m_nConstantBase already added.
    std::map<int32_t, const ShaderInstruction*> m_Defined;
};

// The o_ outputs must match the inputs of PIXEL_PRELUDE in name and type, and c must keep the 192
// slots that ReadConstant tests for. Logp shifts frexp's mantissa from 0.5..1 to 1..2: 10 gives
// exponent 3 and mantissa 1.25. UnpackNormal converts to int first so that bitfieldExtract extends
// the sign; its max catches the lowest value, as -1024 / 1023 lies below -1.
const char* const VERTEX_PRELUDE = R"(#version 450 core
invariant gl_Position;
uniform vec4 c[192];
out vec4 o_D0;
out vec4 o_D1;
out vec4 o_T0;
out vec4 o_T1;
out vec4 o_T2;
out vec4 o_T3;
out float o_Fog;
float Rcp(float x) { return x == 1.0 ? 1.0 : 1.0 / x; }
float Rsq(float x) { float a = abs(x); return a == 1.0 ? 1.0 : inversesqrt(a); }
vec4 Logp(float x)
{
    int nExponent;
    float fMantissa = frexp(abs(x), nExponent);
    return vec4(float(nExponent - 1), fMantissa * 2.0, log2(abs(x)), 1.0);
}
vec4 Lit(vec4 s)
{
    float fPower = clamp(s.w, -128.0, 128.0);
    return vec4(1.0, max(s.x, 0.0), s.x > 0.0 && s.y > 0.0 ? pow(s.y, fPower) : 0.0, 1.0);
}
// Three signed components packed 11:11:10 into one word.
vec4 UnpackNormal(uint n)
{
    int x = bitfieldExtract(int(n), 0, 11);
    int y = bitfieldExtract(int(n), 11, 11);
    int z = bitfieldExtract(int(n), 22, 10);
    return vec4(max(float(x) / 1023.0, -1.0), max(float(y) / 1023.0, -1.0), max(float(z) / 511.0, -1.0), 1.0);
}
)";

const char* const PIXEL_PRELUDE = R"(#version 450 core
uniform vec4 pc[8];
in vec4 o_D0;
in vec4 o_D1;
in vec4 o_T0;
in vec4 o_T1;
in vec4 o_T2;
in vec4 o_T3;
in float o_Fog;
out vec4 f_Color;
)";

// The factor for one table mode, in d, the distance's magnitude; a mode without a formula reads
// the distance itself.
const char* FogFormula(int32_t nMode)
{
    // These are expressions to be placed after "return" in the function that FogFunction builds,
    // which declares d and u_Fog. With start 10 and end 50, mode 3 at distance 20 gives (50 - 20)
    // / 40 = 0.75. Equal start and end would divide by zero, so that case returns 1.
    switch (nMode) {
    case PixelShaderVariant::FOG_MODE_OFF: return "1.0";
    case 1: return "clamp(exp(-d * u_Fog.y), 0.0, 1.0)";
    case 2: return "clamp(exp(-(d * u_Fog.y) * (d * u_Fog.y)), 0.0, 1.0)";
    case 3: return "u_Fog.w != u_Fog.z ? clamp((u_Fog.w - d) / (u_Fog.w - u_Fog.z), 0.0, 1.0) : 1.0";
    // Reads fDistance and not d, so a negative value gives 0 instead of its magnitude.
    default: return "clamp(fDistance, 0.0, 1.0)";
    }
}

std::string FogFunction(const std::string& sBody)
{
    return "uniform vec4 u_Fog;\nfloat FogFactor(float fDistance)\n{\n    float d = abs(fDistance);\n" + sBody + "}\n";
}

} // namespace

std::string FogFactorGlslForAnyMode()
{
    std::string sBody = "    int nMode = int(u_Fog.x);\n";
    // Fog off is tested as "< 0", so any negative mode in u_Fog.x counts as off. Modes that match
    // no test fall through to the formula of mode 0.
    for (int32_t nMode : {PixelShaderVariant::FOG_MODE_OFF, 1, 2, 3})
        sBody += std::string("    if (nMode ") + (nMode < 0 ? "< 0" : "== " + std::to_string(nMode)) + ")\n        return " +
                 FogFormula(nMode) + ";\n";
    return FogFunction(sBody + "    return " + FogFormula(0) + ";\n");
}

std::string FogFactorGlsl(int32_t nMode) { return FogFunction(std::string("    return ") + FogFormula(nMode) + ";\n"); }

uint32_t TextureStagesRead(const ShaderProgram& program)
{
    uint32_t nStages = 0;
    // Only tex counts, as texcoord and texkill read coordinates and no texture. The index test
    // keeps the shift within stages 0..3: tex t0 and tex t2 give 5.
    for (const ShaderInstruction& instruction : program.instructions)
        if (instruction.eOpcode == ShaderOpcode::TEX && instruction.destination.nIndex >= 0 &&
            instruction.destination.nIndex < static_cast<int32_t>(CUBE_TEXTURE_UNIT_BASE))
            nStages |= 1u << instruction.destination.nIndex;
    return nStages;
}

bool ReadsFog(const ShaderProgram& program)
{
    for (const ShaderInstruction& instruction : program.instructions)
        for (uint32_t i = 0; i < instruction.nSourceCount; ++i)
            if (instruction.aSources[i].reg.eKind == ShaderRegisterKind::FOG)
                return true;
    return false;
}

std::string VertexShaderGlsl(const ShaderProgram& program, uint32_t nDeclared, uint32_t nPacked)
{
    Translator translator(program, 0);
    std::string sText = VERTEX_PRELUDE;
    // Register N takes attribute location N. A packed input must be declared as uint, so that its
    // bits arrive unconverted for UnpackNormal.
    for (uint32_t n = 0; n < 16; ++n)
        if (nDeclared & (1u << n))
            sText += "layout(location = " + std::to_string(n) + ") in " + ((nPacked & (1u << n)) ? "uint" : "vec4") +
                     " a_v" + std::to_string(n) + ";\n";
    sText += translator.Definitions();
    sText += "void main()\n{\n";
    // All sixteen inputs become vec4 variables whatever their source, so the translated
    // instructions need not know the declaration. A bit in nPacked has no effect without the same
    // bit in nDeclared.
    for (uint32_t n = 0; n < 16; ++n) {
        std::string sName = std::to_string(n);
        if (!(nDeclared & (1u << n)))
            sText += "    vec4 v" + sName + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
        else if (nPacked & (1u << n))
            sText += "    vec4 v" + sName + " = UnpackNormal(a_v" + sName + ");\n";
        else
            sText += "    vec4 v" + sName + " = a_v" + sName + ";\n";
    }
    for (uint32_t n = 0; n < 12; ++n)
        sText += "    vec4 r" + std::to_string(n) + " = vec4(0.0);\n";
    // The outputs start at the values they have when the shader does not write them, because GLSL
    // leaves unassigned local variables undefined.
    sText += "    int a0 = 0;\n    vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0);\n    vec4 oD0 = vec4(1.0);\n"
             "    vec4 oD1 = vec4(0.0);\n";
    for (uint32_t n = 0; n < 4; ++n)
        sText += "    vec4 oT" + std::to_string(n) + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
    sText += "    vec4 oFog = vec4(0.0);\n";
    sText += translator.Body();
    // Colours are clamped here, once, and not at each write, so the shader can build them up in
    // several masked writes.
    sText += "    gl_Position = oPos;\n    o_D0 = clamp(oD0, 0.0, 1.0);\n    o_D1 = clamp(oD1, 0.0, 1.0);\n"
             "    o_T0 = oT0;\n    o_T1 = oT1;\n    o_T2 = oT2;\n    o_T3 = oT3;\n    o_Fog = oFog.x;\n}\n";
    return sText;
}

std::string PixelShaderGlsl(const ShaderProgram& program, const PixelShaderVariant& variant)
{
    Translator translator(program, variant.nCubeStages);
    std::string sText = PIXEL_PRELUDE;
    // FogFactor is defined even for a program that never reads fog; it must stand before main,
    // where the fog register calls it.
    sText += FogFactorGlsl(variant.nFogMode);
    const uint32_t nStages = TextureStagesRead(program);
    for (uint32_t nStage = 0; nStage < CUBE_TEXTURE_UNIT_BASE; ++nStage) {
        if ((nStages & (1u << nStage)) == 0)
            continue;
        const std::string sIndex = std::to_string(nStage);
        // Cube and 2-D textures of one stage use different units: stage 1 binds s_1 at 1 or sc_1
        // at 5. Stages that the program does not read get no sampler.
        if ((variant.nCubeStages & (1u << nStage)) != 0)
            sText += "layout(binding = " + std::to_string(nStage + CUBE_TEXTURE_UNIT_BASE) +
                     ") uniform samplerCube sc_" + sIndex + ";\n";
        else
            sText += "layout(binding = " + sIndex + ") uniform sampler2D s_" + sIndex + ";\n";
    }
    sText += translator.Definitions();
    // The registers start at zero, so a shader that never writes r0 gives 0, 0, 0, 0 as its
    // colour.
    sText += "void main()\n{\n    vec4 v0 = o_D0;\n    vec4 v1 = o_D1;\n    vec4 r0 = vec4(0.0);\n"
             "    vec4 r1 = vec4(0.0);\n    vec4 t0 = vec4(0.0);\n    vec4 t1 = vec4(0.0);\n"
             "    vec4 t2 = vec4(0.0);\n    vec4 t3 = vec4(0.0);\n";
    sText += translator.Body();
    sText += "    f_Color = r0;\n}\n";
    return sText;
}

} // namespace Platform
