#pragma once
// The shader assembler that the effect files' assembly goes through: vertex shader 1.1 and pixel
// shader 1.0 .. 1.3 text parsed into an instruction list and packed into code words for the
// device (ShaderCode.h). Anything outside the set below is refused with its line and text.
//
// Both kinds: the version first ("vs.1.1"; "ps.1.0" .. "ps.1.3"), then "def" lines, then the
// instructions, one per line; comments run from ";" or "//" to the line end; letter case does
// not matter. "def cN, x, y, z, w" sets a constant of the shader itself, which hides the
// device's register of that number while the shader draws.
//
// Vertex shaders:
//   instructions  nop mov add sub mul mad dp3 dp4 rcp rsq min max slt sge exp expp log logp lit
//                 dst frc m4x4 m4x3 m3x4 m3x3 m3x2 (at most 128 slots; a matrix macro takes one
//                 slot per row)
//   read          v0..v15 (the declaration's inputs; one not declared reads 0,0,0,1), r0..r11,
//                 c-96..c95 as cN or c[N], c[a0.x], c[a0.x + N] (outside the registers: 0)
//   write         r0..r11, oPos, oD0, oD1 (clamped to 0..1), oT0..oT3, a0.x (mov only: floor),
//                 oFog.x (the eye distance that the device's table fog is reckoned from)
//   modifiers     source negation "-"; swizzles of one to four of xyzw (the last repeats);
//                 write masks of xyzw in order. rcp, rsq, exp, expp, log and logp read one
//                 component: a replicated one, or w. Matrix macros read rows of plain c
//                 registers and write all components or just the rows they have.
//   outputs not written: oD0 1,1,1,1; oD1 0,0,0,0; oTn 0,0,0,1; oFog 0.
//
// Pixel shaders (registers hold -1..1: every result and constant is clamped to it):
//   texture       tex tN (stage N's texture at texture coordinates N: x, y of a 2-D texture,
//                 the direction x, y, z of a cube texture), texcoord tN (the
//                 coordinates clamped to 0..1), texkill tN (no pixel where a coordinate of xyz is
//                 below 0); at most four, before any arithmetic, one per register
//   arithmetic    nop mov add sub mul mad lrp dp3 cnd, and dp4 cmp from 1.2; at most eight;
//                 "+" before an instruction runs it together with the one before, one writing
//                 .rgb and the other .a. cnd reads r0.a as its condition (> 0.5).
//   read          v0 (diffuse), v1 (specular), t0..t3, r0, r1, c0..c7, fog (the fog factor of
//                 the device's fog states and the vertex shader's oFog, 1 with fog off: the
//                 share of the pixel's own colour);  write r0, r1, t0..t3
//   modifiers     results _x2 _x4 _d2 and _sat; sources "-", "1-", _bias, _bx2; selectors
//                 .a (.w) and .b (.z); write masks .rgb (.xyz), .a (.w) or all
//   output        r0 is the pixel's colour.
#include "Platform/ShaderAssembler/ShaderProgram.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// False with "SOURCE(LINE): reason: text" in sError. nFirstLine: the line of the source file
// that the text begins on.
bool ParseShader(std::string_view sSourceName, std::string_view sText, uint32_t nFirstLine, ShaderProgram& program,
                 std::string& sError);

// The code words for the device: the first counts the words after it.
bool AssembleShader(std::string_view sSourceName, std::string_view sText, uint32_t nFirstLine,
                    std::vector<uint32_t>& code, std::string& sError);

} // namespace Platform
