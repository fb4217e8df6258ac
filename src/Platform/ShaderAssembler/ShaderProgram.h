#pragma once
// A vertex or pixel shader as a list of instructions: what the assembler parses from the text of
// an effect file, what the assembled code words carry to the device, and what the device turns
// into GLSL. The rules of what a program may hold are ShaderAssembler.h's.
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

enum class ShaderKind : uint8_t { VERTEX, PIXEL };

enum class ShaderOpcode : uint8_t {
    NOP, MOV, ADD, SUB, MUL, MAD, DP3, DP4, RCP, RSQ, MIN, MAX, SLT, SGE, EXP, EXPP, LOG, LOGP, LIT, DST, FRC,
    M4X4, M4X3, M3X4, M3X3, M3X2, LRP, CND, CMP, TEX, TEXCOORD, TEXKILL, DEF,
    COUNT
};

enum class ShaderRegisterKind : uint8_t {
    TEMP,      // r
    INPUT,     // v
    CONSTANT,  // c, numbered from -96 in vertex shaders
    ADDRESS,   // a0
    TEXTURE,   // t
    POSITION,  // oPos
    COLOR,     // oD
    TEXCOORD,  // oT
    FOG_OUT,   // oFog: the eye distance of fog (vertex shaders write .x)
    FOG,       // fog: the fog factor of the pixel, in every component (pixel shaders read it)
    COUNT
};

struct ShaderRegister {
    ShaderRegisterKind eKind = ShaderRegisterKind::TEMP;
    int32_t nIndex = 0;
    // c[a0.x + nIndex]
    bool bRelative = false;
};

enum class SourceModifier : uint8_t { NONE, BIAS, BX2, COMPLEMENT, COUNT };

struct ShaderSource {
    ShaderRegister reg;
    // Component read into each of x, y, z, w: 0..3.
    uint8_t aSwizzle[4] = {0, 1, 2, 3};
    bool bNegate = false;
    SourceModifier eModifier = SourceModifier::NONE;
};

// Result scaling of pixel shader instructions.
enum class ResultShift : uint8_t { NONE, X2, X4, D2, COUNT };

constexpr uint8_t WRITE_ALL = 0xF;

struct ShaderInstruction {
    ShaderOpcode eOpcode = ShaderOpcode::NOP;
    ShaderRegister destination;
    uint8_t nWriteMask = WRITE_ALL; // bit 0 x .. bit 3 w
    ResultShift eShift = ResultShift::NONE;
    bool bSaturate = false;
    // Runs together with the instruction before it (pixel shaders: "+").
    bool bCoissue = false;
    uint8_t nSourceCount = 0;
    ShaderSource aSources[3];
    float aValues[4] = {}; // def
};

struct ShaderProgram {
    ShaderKind eKind = ShaderKind::VERTEX;
    // x of version 1.x.
    uint8_t nMinorVersion = 1;
    std::vector<ShaderInstruction> instructions;
};

} // namespace Platform
