#pragma once
// The assembled code of a shader: its instruction list packed into 32-bit words, as the device
// takes it. The first word counts the words after it; then a header word (kind and version) and
// nine words per instruction.
#include "Platform/ShaderAssembler/ShaderProgram.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

std::vector<uint32_t> EncodeShader(const ShaderProgram& program);
// The words after the count. False with the reason for words that no assembly gave.
bool DecodeShader(std::span<const uint32_t> words, ShaderProgram& program, std::string& sError);

} // namespace Platform
