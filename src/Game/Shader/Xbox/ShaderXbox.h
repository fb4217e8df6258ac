#pragma once
// The console side of the shader plug-in: the engine plug-in's start and stop. The first start
// brings the shader pipelines, the six effects and the normalisation cube map up; the stop that
// brings the count of starts back to 0 takes them down again, with the fog pass's resources.
#include <cstdint>

// Engine plug-in callbacks: the engine's plug-in data, offset and size -> the data, or NULL when
// the pipelines can't be brought up (the engine's start then fails).
void* _rpShaderOpen(void* instance, int32_t nOffset, int32_t nSize);
void* _rpShaderClose(void* instance, int32_t nOffset, int32_t nSize);
