#pragma once
// The fixed-function path for draws without a vertex shader: positions transformed by world,
// view and projection (or already in screen pixels), the diffuse colour as the pixel colour,
// modulated by the first stage's texture at the first texture coordinates. A format without a
// diffuse colour draws white.
#include <cstdint>
#include <string>

namespace Platform {

class FixedFunction {
public:
    FixedFunction() = default;
    FixedFunction(const FixedFunction&) = delete;
    FixedFunction& operator=(const FixedFunction&) = delete;
    ~FixedFunction();

    bool Build(std::string& sError);
    // pWorldViewProjection: 16 floats, row-major, for row vectors (position x world x view x
    // projection). nGlTexture: the texture to modulate by, 0 for none.
    void Use(const float* pWorldViewProjection, bool bPretransformed, uint32_t nScreenWidth,
             uint32_t nScreenHeight, uint32_t nGlTexture);

private:
    uint32_t m_nProgram = 0;
    int m_nWorldViewProjection = -1;
    int m_nPretransformed = -1;
    int m_nScreenSize = -1;
    int m_nTextured = -1;
};

} // namespace Platform
