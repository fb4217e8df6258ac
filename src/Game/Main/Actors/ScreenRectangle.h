#pragma once
// TScreenRectangle: a rectangle drawn straight in screen pixels over the rendered scene, with an
// optional texture tinted by its colour: the rocket marker and the game-over fade. Its position
// and size are fractions of a viewport (0 to 1 across it), and the viewport is given in fractions
// of the 720 x 480 screen. The position is the rectangle's centre or its top-left corner, as its
// Alignment says. Its corners move only when a position is set (or at initialisation): changing
// the size, the alignment or the viewport takes effect at the next SetPosX or SetPosY.
//
// It draws blended with its own source and destination factors (source alpha and one unless its
// user sets others), without depth test, culling or alpha test, and only while visible.
#include "Game/Graphics/Texture.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Color.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/Vector3.h"

#include <cstdint>

enum EScreenRectAlignment : int32_t {
    SCREEN_RECT_ALIGN_LEFT_TOP = 0,
    SCREEN_RECT_ALIGN_CENTER = 1,
};

class TScreenRectangle : public TInstance {
    TAV_DECLARE_CLASS(TScreenRectangle);
    // "TextureFileName", "PosX", "PosY", "Width", "Height", "Alignment", "Color",
    // "ViewportLeftTop", "ViewportSize" and "IsVisible".
    TAV_DECLARE_FIELDS();

public:
    static constexpr float SCREEN_WIDTH = 720.0f;
    static constexpr float SCREEN_HEIGHT = 480.0f;

    // One corner as the device draws it: pixels, depth, reciprocal w, 0xAARRGGBB, u and v.
    struct TVertex {
        float fX;
        float fY;
        float fZ;
        float fRhw;
        uint32_t nColor;
        float fU;
        float fV;
    };
    static_assert(sizeof(TVertex) == 28);

    // Gives the texture back to the texture cache.
    ~TScreenRectangle() override;

    // Loads the texture, then places the corners and colours them. A named texture that does not
    // load asserts "m_pTexture != NULL" for a rectangle made in code; for one read from a package
    // its file was named at the package line.
    void Initialize(bool bPropertiesRead) override;
    // Draws the rectangle when it is visible.
    void Render();

    const char* GetTextureFileName() const { return m_sTextureFileName; }
    // Takes effect at initialisation.
    void SetTextureFileName(const char* pFileName) { m_sTextureFileName.Assign(pFileName); }
    float GetPosX() const { return m_fPosX; }
    void SetPosX(float fX);
    float GetPosY() const { return m_fPosY; }
    void SetPosY(float fY);
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }
    EScreenRectAlignment GetAlignment() const { return static_cast<EScreenRectAlignment>(m_nAlignment); }
    const TColor& GetColor() const { return m_Color; }
    // Packs the colour into the corners: each channel kept within 0..1, times 255, cut to an integer.
    void SetColor(const RwRGBAReal& color);
    const TVector3& GetViewportLeftTop() const { return m_vViewportLeftTop; }
    const TVector3& GetViewportSize() const { return m_vViewportSize; }
    bool GetIsVisible() const { return m_bIsVisible; }
    void SetIsVisible(bool bVisible) { m_bIsVisible = bVisible; }
    // Blend factors in the device's numbering (0x302 source alpha, 0x303 one minus it, 1 one).
    uint32_t GetSrcBlend() const { return m_nSrcBlend; }
    void SetSrcBlend(uint32_t nFactor) { m_nSrcBlend = nFactor; }
    uint32_t GetDestBlend() const { return m_nDestBlend; }
    void SetDestBlend(uint32_t nFactor) { m_nDestBlend = nFactor; }

    TTexture* GetTexture() const { return m_pTexture; }
    const TVertex& GetVertex(int nIndex) const { return m_aVertices[nIndex]; }

private:
    // Where the rectangle starts along one axis of the screen and how long it is, in pixels.
    struct TSpan {
        float fStart;
        float fLength;
    };
    TSpan Place(float fPos, float fSize, float fScreen, float fViewportStart, float fViewportSize) const;

    TFixedString<256> m_sTextureFileName;
    float m_fPosX = 0.5f;
    float m_fPosY = 0.5f;
    float m_fWidth = 0.5f;
    float m_fHeight = 0.5f;
    int32_t m_nAlignment = SCREEN_RECT_ALIGN_CENTER;
    TColor m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    TVector3 m_vViewportLeftTop{0.0f, 0.0f, 0.0f};
    TVector3 m_vViewportSize{1.0f, 1.0f, 0.0f};
    bool m_bIsVisible = true;

    TTexture* m_pTexture = nullptr;
    uint32_t m_nSrcBlend = 0x302;
    uint32_t m_nDestBlend = 1;
    // Top-left, top-right, bottom-right, bottom-left.
    TVertex m_aVertices[4] = {};
};
