#pragma once
// The device's textures: 2-D textures and cube textures of six square faces, each with a chain
// of mip levels in one of the device's formats (see PixelFormats.h, which also sets the largest
// side, MAX_TEXTURE_SIZE), and depth textures (D24S8) that serve as depth surfaces. Every colour
// level keeps a copy of its texels in memory, rows top first: a lock hands out that copy and the
// unlock sends the level to the GPU, where the device samples it as R, G, B, A bytes. A depth
// texture lives on the GPU only.
#include "Platform/Device/HandleTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

struct TextureDesc {
    uint32_t nWidth = 0;  // the edge of a cube texture
    uint32_t nHeight = 0; // equal to nWidth for a cube texture
    uint32_t nLevels = 1; // 0: the full chain down to 1 x 1
    uint32_t nFormat = 0;
    bool bCube = false;
    // The console's linear layout of a render target that is drawn with the back buffer's depth:
    // its rows lie as the back buffer's, and the fixed-function path reads it at texel
    // coordinates (0 .. width, 0 .. height) rather than 0 .. 1.
    bool bLinear = false;
};

struct Texture {
    uint32_t nGlTexture = 0;
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    uint32_t nLevels = 0;
    uint32_t nFormat = 0;
    bool bCube = false;
    bool bLinear = false;
    // Face by face, each face's levels largest first; empty for a depth texture.
    std::vector<std::vector<uint8_t>> levels;
    int32_t nLocked = -1; // index into levels of the locked level, -1 when none is

    uint32_t FaceCount() const { return bCube ? 6 : 1; }
};

class TextureStore {
public:
    TextureStore() = default;
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;
    ~TextureStore();

    // A one-level A8R8G8B8 texture, transparent black.
    uint32_t Create(uint32_t nWidth, uint32_t nHeight, uint32_t& hTexture);
    // A new texture's texels are all zero. An unknown format answers RESULT_INVALID_ARGUMENT.
    uint32_t Create(const TextureDesc& desc, uint32_t& hTexture);
    uint32_t Release(uint32_t hTexture);
    // Level 0 (of face 0); nPitch is the number of bytes from one row (of blocks) to the next.
    uint32_t Lock(uint32_t hTexture, void*& pData, uint32_t& nPitch);
    uint32_t Unlock(uint32_t hTexture);
    // One level of one face (0 for a 2-D texture); one level of a texture is locked at a time.
    uint32_t LockLevel(uint32_t hTexture, uint32_t nFace, uint32_t nLevel, void*& pData, uint32_t& nPitch);
    uint32_t UnlockLevel(uint32_t hTexture);
    Texture* Find(uint32_t hTexture) { return m_Textures.Find(hTexture); }
    size_t Count() const { return m_Textures.Size(); }

private:
    HandleTable<Texture> m_Textures;
};

} // namespace Platform
