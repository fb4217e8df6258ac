#pragma once
// THUD: the head-up display: a small scene of its own (its scene root) that it draws with its own
// camera over the level's picture, after the level and before the game-over rectangle, clearing
// nothing. Its first two player panels (its sides) show each fighter's health, mutation levels
// and lives; the rates say how fast the panels' bars follow their values and how fast a panel
// fades in and out. The display owns the life texture that every life plane wears, read from
// "LifeTextureFilename" (a DDS file below the data root) when it is initialised.
#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Main/HUD/HUDSide.h"
#include "Kits/RenderWare/RwTexture.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/ReferenceList.h"

class THUD : public TInstance {
    TAV_DECLARE_CLASS(THUD);
    // "HUDSides", "SceneRoot", "Camera", "LifeTextureFilename", "SliderChangeSpeed",
    // "SideFadeInSpeed" and "SideFadeOutSpeed".
    TAV_DECLARE_FIELDS();

public:
    // Gives the life texture back to the kit.
    ~THUD() override;

    // Reads the life texture. When it does not load, a display made in code asserts
    // "m_pLifeTexture != NULL" ("Life texture not found"); one read from a package stays without
    // it, quiet, as its file was named at the package line (missing, or refused by the kit).
    void Initialize(bool bPropertiesRead) override;

    // The steps of the first two sides, in order; a display with fewer updates those it has.
    void Update(float fFrameTime);
    // Draws the display's world through its camera; asserts "m_pCamera != NULL".
    void Render();

    // The sides take effect at once; the display owns none of them.
    TReferenceList<THUDSide>& GetHUDSides() { return m_HUDSides; }
    TSceneRoot* GetSceneRoot() const { return m_pSceneRoot.GetLivePtr(); }
    void SetSceneRoot(TSceneRoot* pRoot) { m_pSceneRoot.Assign(pRoot); }
    TSceneCamera* GetCamera() const { return m_pCamera.GetLivePtr(); }
    void SetCamera(TSceneCamera* pCamera) { m_pCamera.Assign(pCamera); }
    const char* GetLifeTextureFilename() const { return m_sLifeTextureFilename; }
    // Takes effect at initialisation.
    void SetLifeTextureFilename(const char* pFileName) { m_sLifeTextureFilename.Assign(pFileName); }
    // NULL until initialised, or when the file did not load.
    RwTexture* GetLifeTexture() const { return m_pLifeTexture; }
    float GetSliderChangeSpeed() const { return m_fSliderChangeSpeed; }
    void SetSliderChangeSpeed(float fRate) { m_fSliderChangeSpeed = fRate; }
    float GetSideFadeInSpeed() const { return m_fSideFadeInSpeed; }
    void SetSideFadeInSpeed(float fRate) { m_fSideFadeInSpeed = fRate; }
    float GetSideFadeOutSpeed() const { return m_fSideFadeOutSpeed; }
    void SetSideFadeOutSpeed(float fRate) { m_fSideFadeOutSpeed = fRate; }

private:
    TReferenceList<THUDSide> m_HUDSides;
    TRawPtr<TSceneRoot> m_pSceneRoot;
    TRawPtr<TSceneCamera> m_pCamera;
    TFixedString<256> m_sLifeTextureFilename;
    float m_fSliderChangeSpeed = 0.7f;
    float m_fSideFadeInSpeed = 0.5f;
    float m_fSideFadeOutSpeed = 4.0f;

    RwTexture* m_pLifeTexture = nullptr;
};
