/*
 * Creates, locks and releases textures whose colour texels live twice: in the device's format in
 * memory and as RGBA8 on the GPU. Create checks the description, allocates both copies and uploads
 * every level once. LockLevel hands out a pointer into the memory copy and records the level in
 * nLocked; UnlockLevel decodes that level and uploads it. Apart from the locks, which touch memory
 * only, the work needs a current OpenGL context, the destructor's included.
 */
#include "Platform/Device/TextureStore.h"

#include "Platform/Device/DeviceReport.h"
#include "Platform/Display/Gl.h"
#include "Platform/Textures/PixelFormats.h"

namespace Platform {

namespace {

// Decodes one level of the memory copy and sends it whole. nIndex counts face by face, so in a
// cube texture with 4 levels per face index 9 is face 2 (9 / 4), level 1 (9 % 4). The texture must
// be a colour texture, since a depth texture has no entries in levels.
void Upload(const Texture& texture, uint32_t nIndex)
{
    const uint32_t nFace = nIndex / texture.nLevels;
    const uint32_t nLevel = nIndex % texture.nLevels;
    const uint32_t nWidth = LevelExtent(texture.nWidth, nLevel);
    const uint32_t nHeight = LevelExtent(texture.nHeight, nLevel);
    // Four bytes per texel, rows without padding: every row is a multiple of 4 bytes, which suits
    // OpenGL's default unpack alignment. The size is computed in size_t.
    std::vector<uint8_t> rgba(size_t{nWidth} * nHeight * 4);
    DecodeTextureLevel(texture.nFormat, texture.levels[nIndex].data(), nWidth, nHeight, rgba.data());
    const auto nGlLevel = static_cast<GLint>(nLevel);
    // The direct-state-access calls address a cube map's faces as layers, so the face goes in as
    // the z offset with a depth of 1.
    if (texture.bCube)
        glTextureSubImage3D(texture.nGlTexture, nGlLevel, 0, 0, static_cast<GLint>(nFace), static_cast<GLsizei>(nWidth),
                            static_cast<GLsizei>(nHeight), 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    else
        glTextureSubImage2D(texture.nGlTexture, nGlLevel, 0, 0, static_cast<GLsizei>(nWidth),
                            static_cast<GLsizei>(nHeight), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

} // namespace

TextureStore::~TextureStore()
{
    m_Textures.ForEach([](Texture& texture) { glDeleteTextures(1, &texture.nGlTexture); });
}

uint32_t TextureStore::Create(uint32_t nWidth, uint32_t nHeight, uint32_t& hTexture)
{
    return Create({nWidth, nHeight, 1, TextureFormat::A8R8G8B8, false}, hTexture);
}

uint32_t TextureStore::Create(const TextureDesc& desc, uint32_t& hTexture)
{
    // Set before the checks, so that a refused request leaves the caller with an invalid handle
    // and not an old one.
    hTexture = INVALID_HANDLE;
    if (desc.nWidth == 0 || desc.nHeight == 0 || desc.nWidth > MAX_TEXTURE_SIZE || desc.nHeight > MAX_TEXTURE_SIZE ||
        (desc.bCube && desc.nWidth != desc.nHeight))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unsupported texture size %u x %u",
                            static_cast<unsigned>(desc.nWidth), static_cast<unsigned>(desc.nHeight));
    const bool bDepth = desc.nFormat == TextureFormat::D24S8;
    // D24S8 is accepted for 2-D textures only; a depth cube is refused here.
    if (!IsColourFormat(desc.nFormat) && !(bDepth && !desc.bCube))
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unsupported texture format 0x%08X",
                            static_cast<unsigned>(desc.nFormat));
    const uint32_t nFullChain = FullChainLength(desc.nWidth, desc.nHeight);
    // A request for 0 levels passes this test and becomes the full chain below, so nLevels is at
    // least 1 in every stored texture and Upload can divide by it.
    if (desc.nLevels > nFullChain)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "%u mip levels for a %u x %u texture",
                            static_cast<unsigned>(desc.nLevels), static_cast<unsigned>(desc.nWidth),
                            static_cast<unsigned>(desc.nHeight));
    Texture texture;
    texture.nWidth = desc.nWidth;
    texture.nHeight = desc.nHeight;
    texture.nLevels = desc.nLevels == 0 ? nFullChain : desc.nLevels;
    texture.nFormat = desc.nFormat;
    // The linear layout is dropped without an error for a cube texture.
    texture.bLinear = desc.bLinear && !desc.bCube;
    texture.bCube = desc.bCube;
    glCreateTextures(desc.bCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, 1, &texture.nGlTexture);
    // This storage is immutable: size, format and level count are fixed from here on. Every colour
    // format shares GL_RGBA8 because Upload decodes to it.
    glTextureStorage2D(texture.nGlTexture, static_cast<GLsizei>(texture.nLevels),
                       bDepth ? GL_DEPTH24_STENCIL8 : GL_RGBA8, static_cast<GLsizei>(desc.nWidth),
                       static_cast<GLsizei>(desc.nHeight));
    if (!bDepth) {
        // The order, faces outside and levels inside, must match the index LockLevel computes and
        // Upload takes apart.
        for (uint32_t nFace = 0; nFace < texture.FaceCount(); ++nFace)
            for (uint32_t nLevel = 0; nLevel < texture.nLevels; ++nLevel)
                texture.levels.emplace_back(TextureLevelSize(desc.nFormat, LevelExtent(desc.nWidth, nLevel),
                                                             LevelExtent(desc.nHeight, nLevel)),
                                            0);
        // New OpenGL storage has undefined contents, so the zeroed levels are sent at once to make
        // both copies agree.
        for (uint32_t nIndex = 0; nIndex < texture.levels.size(); ++nIndex)
            Upload(texture, nIndex);
    }
    hTexture = m_Textures.Add(std::move(texture));
    return RESULT_OK;
}

uint32_t TextureStore::Release(uint32_t hTexture)
{
    Texture* pTexture = m_Textures.Find(hTexture);
    if (pTexture == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "release of unknown texture 0x%08X",
                            static_cast<unsigned>(hTexture));
    // The OpenGL name is read through pTexture, so it is deleted before the table entry goes.
    glDeleteTextures(1, &pTexture->nGlTexture);
    m_Textures.Remove(hTexture);
    return RESULT_OK;
}

uint32_t TextureStore::Lock(uint32_t hTexture, void*& pData, uint32_t& nPitch)
{
    return LockLevel(hTexture, 0, 0, pData, nPitch);
}

// No level is passed because nLocked remembers it; this therefore ends a lock made by LockLevel as
// well.
uint32_t TextureStore::Unlock(uint32_t hTexture) { return UnlockLevel(hTexture); }

uint32_t TextureStore::LockLevel(uint32_t hTexture, uint32_t nFace, uint32_t nLevel, void*& pData, uint32_t& nPitch)
{
    pData = nullptr;
    nPitch = 0;
    Texture* pTexture = m_Textures.Find(hTexture);
    if (pTexture == nullptr)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "lock of unknown texture 0x%08X", static_cast<unsigned>(hTexture));
    // An empty levels list means a depth texture, which has no memory copy to hand out. A second
    // lock is refused until the unlock, since nLocked can hold only one level.
    if (pTexture->levels.empty() || nFace >= pTexture->FaceCount() || nLevel >= pTexture->nLevels ||
        pTexture->nLocked >= 0)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "lock of level %u of face %u of texture 0x%08X",
                            static_cast<unsigned>(nLevel), static_cast<unsigned>(nFace),
                            static_cast<unsigned>(hTexture));
    // Face 2, level 1 of a cube with 4 levels per face gives 2 * 4 + 1 = 9.
    pTexture->nLocked = static_cast<int32_t>(nFace * pTexture->nLevels + nLevel);
    pData = pTexture->levels[static_cast<size_t>(pTexture->nLocked)].data();
    nPitch = TextureRowPitch(pTexture->nFormat, LevelExtent(pTexture->nWidth, nLevel));
    return RESULT_OK;
}

uint32_t TextureStore::UnlockLevel(uint32_t hTexture)
{
    Texture* pTexture = m_Textures.Find(hTexture);
    if (pTexture == nullptr || pTexture->nLocked < 0)
        return DeviceRefuse(RESULT_INVALID_ARGUMENT, "unlock of texture 0x%08X, which is not locked",
                            static_cast<unsigned>(hTexture));
    // The whole level is decoded and sent, however few texels the caller changed.
    Upload(*pTexture, static_cast<uint32_t>(pTexture->nLocked));
    pTexture->nLocked = -1;
    return RESULT_OK;
}

} // namespace Platform
