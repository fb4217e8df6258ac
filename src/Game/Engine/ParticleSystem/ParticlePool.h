#pragma once
// TParticlePool: a bounded set of simple particles, all drawn in one call as one particle tank
// with one texture. The pool does not move its particles: whoever takes one writes its position
// and colour, and every Render copies them into the tank and draws it, blended and without the
// depth test, over everything drawn before it. An emitter drives all particles of its own pool;
// a bullet holds one particle of the level's bullet pool.
//
// Whoever builds a pool sets MaxPoolSize, Size, Angle, BlendMode and TexturePath and then
// initialises it: those take effect only then. Size and SizeMultiplier apply again at every
// Render, OpacityMultiplier only there. Particles are taken and given back only after Initialize;
// those a client still holds die with the pool.
#include "Game/Engine/ActorSystem/ActivityContainer.h"
#include "Kits/RenderWare/RwVector.h"
#include "TAV/Core/FixedString.h"

#include <set>

struct RpAtomic;
struct RwFrame;
struct RwTexture;

// How a pool's particles blend with the frame.
enum EBlendMode : int32_t {
    EBlendMode_Multiply = 0, // ordinary alpha blending
    EBlendMode_Add = 1,      // additive
};

// One particle of a pool, written by its holder before the next Render. Colour channels are
// nominally 0..1; beyond that they saturate when drawn.
struct TBasicParticle {
    RwV3d m_Position; // world space
    float m_fAlpha;
    float m_fRed;
    float m_fGreen;
    float m_fBlue;
};

class TParticlePool : public TActivityContainer {
    TAV_DECLARE_CLASS(TParticlePool);
    TAV_DECLARE_FIELDS();

public:
    // Frees every live particle, the tank and its frame; the texture stays in the cache.
    ~TParticlePool() override;

    // Looks up the texture (asserts "m_pTexture != NULL" the first time a path is missing; the
    // pool then draws untextured) and makes the tank of MaxPoolSize particles on a frame of its
    // own that never moves, so particle positions are world positions. A size the kit refuses
    // leaves the pool without a tank: it says so once and then hands out and draws nothing.
    void Initialize(bool bPropertiesRead) override;
    // Copies the particles into the tank and draws it with alpha blending on and the depth test
    // off, then puts both states back and renders the pool's sub-activities.
    void Render() override;

    // A new particle, or NULL when MaxPoolSize particles live (the first refusal is reported).
    TBasicParticle* AllocateParticle();
    // Asserts "pParticle != NULL" and "it != m_lParticles.end()" for a particle not of this pool.
    void ReleaseParticle(TBasicParticle* pParticle);
    int32_t GetParticleCount() const { return static_cast<int32_t>(m_lParticles.size()); }

    int32_t GetMaxPoolSize() const { return m_nMaxPoolSize; }
    void SetMaxPoolSize(int32_t nSize) { m_nMaxPoolSize = nSize; }
    float GetSize() const { return m_fSize; }
    void SetSize(float fSize) { m_fSize = fSize; }
    float GetAngle() const { return m_fAngle; }
    void SetAngle(float fAngle) { m_fAngle = fAngle; }
    EBlendMode GetBlendMode() const { return m_eBlendMode; }
    void SetBlendMode(EBlendMode eMode) { m_eBlendMode = eMode; }
    const char* GetTexturePath() const { return m_sTexturePath.GetString(); }
    // Asserts "pSource != NULL" and "rwstrlen(pSource) < MAX_LENGTH" (512).
    void SetTexturePath(const char* pSource) { m_sTexturePath.Assign(pSource); }
    float GetSizeMultiplier() const { return m_fSizeMultiplier; }
    void SetSizeMultiplier(float fMultiplier) { m_fSizeMultiplier = fMultiplier; }
    float GetOpacityMultiplier() const { return m_fOpacityMultiplier; }
    void SetOpacityMultiplier(float fMultiplier) { m_fOpacityMultiplier = fMultiplier; }

    // The tank; NULL before Initialize.
    RpAtomic* GetAtomic() const { return m_pAtomic; }
    RwTexture* GetTexture() const { return m_pTexture; }

private:
    void ApplySize();
    // The tank's active count follows the live particles.
    void UpdateActiveCount();
    void WriteTank();

    int32_t m_nMaxPoolSize = 100;
    float m_fSize = 1.0f;
    float m_fAngle = 1.5707964f; // pi/2
    EBlendMode m_eBlendMode = EBlendMode_Multiply;
    TFixedString<512> m_sTexturePath{"notset"};
    float m_fSizeMultiplier = 1.0f;
    float m_fOpacityMultiplier = 1.0f;
    std::set<TBasicParticle*> m_lParticles; // owned
    RpAtomic* m_pAtomic = nullptr;
    RwFrame* m_pFrame = nullptr;
    RwTexture* m_pTexture = nullptr; // the cache's
    bool m_bFullReported = false;
};
