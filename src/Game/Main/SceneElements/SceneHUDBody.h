#pragma once
// TSceneHUDBody: one piece of the head-up display: a bar, a slider, a life marker or a backdrop.
// It is a scene body of the display's own scene whose model draws without the shader effects,
// added onto the picture (source alpha, one), with no depth test, culling or fog. "BlendColor"
// tints the model's material colour while it draws (each byte of the colour times the matching
// component, the component kept within 0..1), and "TextureShift" slides the model's texture
// sideways by that many texture units: a bar whose texture is empty on one half and full on the
// other fills as the shift goes from 0 to 0.5. The HUD's player panels set both every frame.
//
// Each atomic of the body's model is hooked (TSceneBody) and draws through a geometry of its own,
// so that two bodies of one model show their own shifts. The shift reaches the texture coordinates only when the atomic is
// drawn: a hidden body draws nothing and shifts nothing until it shows again. The display draws
// one material a part: a model with a part of another count is named once a run, in one line, and
// drawn as it can be, each of its materials tinted. The model's materials keep their own colours
// between draws, and its geometry keeps the modulate-material-colour flag from the first draw on.
//
// The model should be one that draws through the kit's own pipeline (its asset's
// "UseShaderPlugin" off): the shader pipeline's plain pass draws opaque and depth-tested.
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Kits/RenderWare/RpAtomic.h"
#include "TAV/Core/Color.h"

#include <vector>

class TSceneHUDBody : public TSceneBody {
    TAV_DECLARE_CLASS(TSceneHUDBody);
    // The body's part, then "BlendColor" and "TextureShift".
    TAV_DECLARE_FIELDS();

public:
    // The body's initialisation (its clone enters the root's world), then every atomic of the
    // clone takes a geometry of its own and draws through the body. Initialised again, the body
    // keeps its atomics as they are.
    void Initialize(bool bPropertiesRead) override;

    // The body's part of its atomics' render callback.
    void RenderAtomic(RpAtomic* pAtomic) override;

    const TColor& GetBlendColor() const { return m_BlendColor; }
    // Takes effect at the next draw.
    void SetBlendColor(const RwRGBAReal& color) { m_BlendColor.AsRwRGBAReal() = color; }
    float GetTextureShift() const { return m_fTextureShift; }
    // Takes effect at the next draw of a visible body.
    void SetTextureShift(float fShift) { m_fTextureShift = fShift; }

private:
    // An atomic the body draws: its texture coordinates (first set) as the model gave them, from
    // which each shift is reckoned.
    struct TDrawnAtomic {
        const RpAtomic* pAtomic;
        std::vector<float> aModelU;
        float fAppliedShift;
    };

    // The atomic takes a geometry of its own.
    void OnAtomicHooked(RpAtomic* pAtomic) override;
    TDrawnAtomic* FindDrawnAtomic(const RpAtomic* pAtomic);
    // Moves the atomic's texture coordinates to the body's shift, when they are not there yet.
    void ApplyTextureShift(RpAtomic* pAtomic, TDrawnAtomic& drawn) const;
    // Draws the atomic tinted by the blend colour and puts the materials' own colours back.
    void DrawTinted(RpAtomic* pAtomic) const;

    TColor m_BlendColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fTextureShift = 0.0f;
    std::vector<TDrawnAtomic> m_DrawnAtomics;
};
