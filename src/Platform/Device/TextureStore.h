#pragma once
// The device's textures: one-level A8R8G8B8 pictures, rows top first, sampled at the nearest
// texel and repeated outside 0..1. Each keeps a copy of its pixels in memory: a lock hands out
// that copy and the unlock sends it to the GPU.
#include "Platform/Device/HandleTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

struct Texture {
    uint32_t nGlTexture = 0;
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB
    bool bLocked = false;
};

class TextureStore {
public:
    // The widest and tallest texture the device makes.
    static constexpr uint32_t MAX_SIZE = 4096;

    TextureStore() = default;
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;
    ~TextureStore();

    // A new texture is transparent black.
    uint32_t Create(uint32_t nWidth, uint32_t nHeight, uint32_t& hTexture);
    uint32_t Release(uint32_t hTexture);
    // The whole picture; nPitch is the number of bytes from one row to the next.
    uint32_t Lock(uint32_t hTexture, void*& pData, uint32_t& nPitch);
    uint32_t Unlock(uint32_t hTexture);
    Texture* Find(uint32_t hTexture) { return m_Textures.Find(hTexture); }
    size_t Count() const { return m_Textures.Size(); }

private:
    HandleTable<Texture> m_Textures;
};

} // namespace Platform
