#pragma once
// What a shader program may hold, instruction by instruction: the checks that the assembler
// applies to parsed text and the device to code words it is given.
#include "Platform/ShaderAssembler/ShaderProgram.h"

#include <string>

namespace Platform {

// Whether the instruction may follow those already in the program; false with the reason.
bool CheckShaderInstruction(const ShaderProgram& program, const ShaderInstruction& instruction, std::string& sError);

// Constant registers a vertex shader names: -96 .. 95.
constexpr int32_t FIRST_VERTEX_CONSTANT = -96;
constexpr int32_t VERTEX_CONSTANT_COUNT = 192;
constexpr int32_t PIXEL_CONSTANT_COUNT = 8;

} // namespace Platform
