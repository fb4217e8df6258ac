#pragma once
// The engine's own textures, loaded straight into device textures rather than through the
// graphics kit: the head-up display's screen rectangles and the shader plug-in's normalisation
// cube map. TTextureBase is the family's base; each class owns its device objects. The cache
// shares one loaded texture among all users of a file name by reference counting: users get
// textures with GetTexture or GetCubeTexture and give them back with ReleaseTexture, never
// destroying them themselves. Results are the device's 32-bit codes: 0 success, negative failure.
// Without an open graphics device (the package tool) no texture is loaded or made: the output
// says so and the call fails.
#include <cstdint>
#include <string>

// What a texture holds, as the texture-file loader reports it: five 32-bit words.
struct TImageInfo {
    uint32_t m_nWidth;
    uint32_t m_nHeight;
    uint32_t m_nDepth;
    uint32_t m_nMipLevels;
    uint32_t m_nFormat;
};

class TTextureBase {
public:
    // An empty or NULL name makes a texture that is not cached.
    explicit TTextureBase(const char* pFileName);
    virtual ~TTextureBase() = default;
    TTextureBase(const TTextureBase&) = delete;
    TTextureBase& operator=(const TTextureBase&) = delete;

    virtual bool IsCubeMap() = 0;

    const TImageInfo& GetImageInfo() const { return m_ImageInfo; }
    const std::string& GetFileName() const { return m_sFileName; }
    // The users that obtained the texture from the cache.
    int32_t GetRefCount() const { return m_nRefCount; }
    int32_t AddRef() { return ++m_nRefCount; }
    int32_t RemoveRef() { return --m_nRefCount; }

protected:
    TImageInfo m_ImageInfo = {};
    int32_t m_nRefCount = 0;
    std::string m_sFileName;
};

// A 2-D device texture.
class TTexture : public TTextureBase {
public:
    explicit TTexture(const char* pFileName = nullptr) : TTextureBase(pFileName) {}
    ~TTexture() override;

    bool IsCubeMap() override { return false; }
    // Loads a ".bmp", ".tga", ".jpg", ".png" or ".dds" file (extension in lower case) at its own
    // size; nMipLevels 0 makes the full chain, nFormat 0xFFFFFFFF keeps the file's format.
    virtual uint32_t Load(const char* pFileName, uint32_t nFormat, uint32_t nMipLevels);
    virtual uint32_t Create(uint32_t nWidth, uint32_t nHeight, uint16_t nMipLevels, uint32_t nFormat);

    // The device texture's handle, 0 when there is none.
    uint32_t GetD3DTexture() const { return m_hTexture; }

private:
    uint32_t m_hTexture = 0;
};

// A cube device texture of six square faces.
class TCubeTexture : public TTextureBase {
public:
    explicit TCubeTexture(const char* pFileName = nullptr) : TTextureBase(pFileName) {}
    ~TCubeTexture() override;

    bool IsCubeMap() override { return true; }
    // Loads a ".dds" cube map with the full chain of its edge.
    virtual uint32_t Load(const char* pFileName, uint32_t nFormat);
    virtual uint32_t Create(uint32_t nEdgeLength, uint16_t nMipLevels, uint32_t nFormat);

    uint32_t GetD3DCubeTexture() const { return m_hTexture; }

private:
    uint32_t m_hTexture = 0;
};

// A 2-D device texture of the console's own format 0x5348564E.
class TFourCCTexture : public TTextureBase {
public:
    static constexpr uint32_t FORMAT = 0x5348564E;

    TFourCCTexture() : TTextureBase(nullptr) {}
    ~TFourCCTexture() override;

    bool IsCubeMap() override { return false; }
    virtual uint32_t Create(uint32_t nWidth, uint32_t nHeight, uint16_t nMipLevels);

    uint32_t GetD3DTexture() const { return m_hTexture; }

private:
    uint32_t m_hTexture = 0;
};

// A colour texture and a depth texture to draw into: between BeginRender and EndRender their
// top levels are the device's render target and depth-stencil surface.
class TRenderTargetTexture : public TTextureBase {
public:
    TRenderTargetTexture() : TTextureBase(nullptr) {}
    ~TRenderTargetTexture() override;

    bool IsCubeMap() override { return false; }
    // A format of 0xFFFFFFFF leaves that texture out.
    virtual uint32_t Create(uint32_t nWidth, uint32_t nHeight, uint16_t nMipLevels, uint32_t nColorFormat,
                            uint32_t nDepthFormat);

    void BeginRender();
    void EndRender();

    TTexture* GetColorTexture() const { return m_pColorTexture; }
    TTexture* GetDepthTexture() const { return m_pDepthTexture; }

private:
    // Releases the surfaces and destroys the textures.
    void Clear();

    TTexture* m_pColorTexture = nullptr;
    TTexture* m_pDepthTexture = nullptr;
    uint32_t m_hColorSurface = 0;
    uint32_t m_hDepthSurface = 0;
    uint32_t m_hSavedRenderTarget = 0;
    uint32_t m_hSavedDepthSurface = 0;
};

// The cache, keyed by file name exactly as written (case-sensitive). NULL when the file does not
// load, or when the name is cached as the other kind of texture.
TTexture* GetTexture(const std::string& sFileName, uint32_t nFormat, uint32_t nMipLevels);
TCubeTexture* GetCubeTexture(const std::string& sFileName, uint32_t nFormat);
// Gives one reference back; the last destroys the texture. An unnamed texture is destroyed at
// once. False for NULL and for a name that is not cached.
bool ReleaseTexture(TTextureBase* pTexture);
// Destroys every cached texture and empties the cache.
void ReleaseAllTextures();
TTextureBase* FindCachedTexture(const std::string& sFileName);
// False for NULL, an unnamed texture and a name already cached.
bool AddTextureToCache(TTextureBase* pTexture);
// False for NULL, an unnamed texture and a name not cached.
bool RemoveTextureFromCache(TTextureBase* pTexture);
