#pragma once
// THUD: the head-up display: a small scene of its own (its scene root) that it draws with its own
// camera over the level's picture, after the level and before the game-over rectangle. Its
// players' panels show each fighter's health, mutation levels and lives; the rates say how fast
// the bars follow their values and how fast a panel fades in and out.
//
// The panels, the life texture and the per-frame update of the bars come with the player's panels
// and the HUD bodies; until then the display holds its own properties and draws its scene.
#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"

class THUD : public TInstance {
    TAV_DECLARE_CLASS(THUD);
    // "SceneRoot", "Camera", "LifeTextureFilename", "SliderChangeSpeed", "SideFadeInSpeed" and
    // "SideFadeOutSpeed".
    TAV_DECLARE_FIELDS();

public:
    // The panels' step; there are no panels yet.
    void Update(float fFrameTime);
    // Draws the display's world through its camera; asserts "m_pCamera != NULL".
    void Render();

    TSceneRoot* GetSceneRoot() const { return m_pSceneRoot.GetLivePtr(); }
    void SetSceneRoot(TSceneRoot* pRoot) { m_pSceneRoot.Assign(pRoot); }
    TSceneCamera* GetCamera() const { return m_pCamera.GetLivePtr(); }
    void SetCamera(TSceneCamera* pCamera) { m_pCamera.Assign(pCamera); }
    const char* GetLifeTextureFilename() const { return m_sLifeTextureFilename; }
    void SetLifeTextureFilename(const char* pFileName) { m_sLifeTextureFilename.Assign(pFileName); }
    float GetSliderChangeSpeed() const { return m_fSliderChangeSpeed; }
    void SetSliderChangeSpeed(float fRate) { m_fSliderChangeSpeed = fRate; }
    float GetSideFadeInSpeed() const { return m_fSideFadeInSpeed; }
    void SetSideFadeInSpeed(float fRate) { m_fSideFadeInSpeed = fRate; }
    float GetSideFadeOutSpeed() const { return m_fSideFadeOutSpeed; }
    void SetSideFadeOutSpeed(float fRate) { m_fSideFadeOutSpeed = fRate; }

private:
    TRawPtr<TSceneRoot> m_pSceneRoot;
    TRawPtr<TSceneCamera> m_pCamera;
    TFixedString<256> m_sLifeTextureFilename;
    float m_fSliderChangeSpeed = 0.7f;
    float m_fSideFadeInSpeed = 0.5f;
    float m_fSideFadeOutSpeed = 4.0f;
};
