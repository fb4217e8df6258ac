#include "Platform/Device/TextureStore.h"

#include "Platform/Device/DeviceReport.h"
#include "Platform/Display/Gl.h"

namespace Platform {

namespace {

void Upload(const Texture& texture)
{
    glTextureSubImage2D(texture.nGlTexture, 0, 0, 0, static_cast<GLsizei>(texture.nWidth),
                        static_cast<GLsizei>(texture.nHeight), GL_BGRA, GL_UNSIGNED_BYTE, texture.pixels.data());
}

} // namespace

TextureStore::~TextureStore()
{
    m_Textures.ForEach([](Texture& texture) { glDeleteTextures(1, &texture.nGlTexture); });
}

uint32_t TextureStore::Create(uint32_t nWidth, uint32_t nHeight, uint32_t& hTexture)
{
    hTexture = INVALID_HANDLE;
    if (nWidth == 0 || nHeight == 0 || nWidth > MAX_SIZE || nHeight > MAX_SIZE)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unsupported texture size %u x %u", static_cast<unsigned>(nWidth),
                            static_cast<unsigned>(nHeight));
    Texture texture;
    texture.nWidth = nWidth;
    texture.nHeight = nHeight;
    texture.pixels.assign(static_cast<size_t>(nWidth) * nHeight, 0);
    glCreateTextures(GL_TEXTURE_2D, 1, &texture.nGlTexture);
    glTextureStorage2D(texture.nGlTexture, 1, GL_RGBA8, static_cast<GLsizei>(nWidth), static_cast<GLsizei>(nHeight));
    glTextureParameteri(texture.nGlTexture, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTextureParameteri(texture.nGlTexture, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    Upload(texture);
    hTexture = m_Textures.Add(std::move(texture));
    return RESULT_OK;
}

uint32_t TextureStore::Release(uint32_t hTexture)
{
    Texture* pTexture = m_Textures.Find(hTexture);
    if (pTexture == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "release of unknown texture 0x%08X",
                            static_cast<unsigned>(hTexture));
    glDeleteTextures(1, &pTexture->nGlTexture);
    m_Textures.Remove(hTexture);
    return RESULT_OK;
}

uint32_t TextureStore::Lock(uint32_t hTexture, void*& pData, uint32_t& nPitch)
{
    pData = nullptr;
    nPitch = 0;
    Texture* pTexture = m_Textures.Find(hTexture);
    if (pTexture == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "lock of unknown texture 0x%08X", static_cast<unsigned>(hTexture));
    pTexture->bLocked = true;
    pData = pTexture->pixels.data();
    nPitch = pTexture->nWidth * 4;
    return RESULT_OK;
}

uint32_t TextureStore::Unlock(uint32_t hTexture)
{
    Texture* pTexture = m_Textures.Find(hTexture);
    if (pTexture == nullptr || !pTexture->bLocked)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unlock of texture 0x%08X, which is not locked",
                            static_cast<unsigned>(hTexture));
    Upload(*pTexture);
    pTexture->bLocked = false;
    return RESULT_OK;
}

} // namespace Platform
