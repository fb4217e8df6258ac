#pragma once
// THUDSide: one player's panel of the head-up display. It shows that player's fighter: the
// organic and mechanic mutation levels and the health as three bars, the lives left as up to four
// life planes wearing the display's life texture, and any number of backdrops. The panel fades in
// while its fighter takes part in the game and out while it does not: each frame its opacity
// moves part of the way to 1 or 0 (the display's fade-in or fade-out rate times the frame time),
// and every body of the panel is tinted white with that opacity. A bar's texture shift follows
// half its value (0 to 1) at the display's slider rate, kept within 0..0.5.
//
// The power-up and special pickup planes stay hidden whatever the package says; their sliders and
// the backdrops are only faded. The panel owns none of its bodies, its fighter or its display;
// entries of its lists that name no body are passed over. A panel whose display or fighter is
// missing stands idle, and one without a bar leaves that bar be: a link that died under the panel
// (a reload of its package's context) was reported as it died, and one that a package left unset
// is named at its line; only a panel made in code asserts on a link its code never set.
#include "Game/Main/SceneElements/SceneHUDBody.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/ReferenceList.h"

#include <cstddef>

class TFighterActor;
class THUD;

class THUDSide : public TInstance {
    TAV_DECLARE_CLASS(THUDSide);
    // "HUD", "Fighter", "PowerupPickupPlane", "PowerupPickupSlider", "SpecialPickupPlanes",
    // "SpecialPickupSliders", "OrganicBar", "MechanicBar", "HealthBar", "LifePlanes", "Backdrops".
    TAV_DECLARE_FIELDS();

public:
    // Entries of each of the lists of special pickup planes, special pickup sliders and life planes.
    static constexpr size_t NUM_SLOTS = 4;

    // Builds the list of every body of the panel; asserts that the three lists of four hold four.
    void Initialize(bool bPropertiesRead) override;

    // The panel's step of the frame: fade, bars, life planes and the hidden planes.
    void Update(float fFrameTime);

    // Each answers the target, NULL when unset or dead.
    THUD* GetHUD() const;
    void SetHUD(THUD* pHUD);
    TFighterActor* GetFighter() const;
    void SetFighter(TFighterActor* pFighter);
    TSceneHUDBody* GetPowerupPickupPlane() const { return m_pPowerupPickupPlane.GetLivePtr(); }
    void SetPowerupPickupPlane(TSceneHUDBody* pBody) { m_pPowerupPickupPlane.Assign(pBody); }
    TSceneHUDBody* GetPowerupPickupSlider() const { return m_pPowerupPickupSlider.GetLivePtr(); }
    void SetPowerupPickupSlider(TSceneHUDBody* pBody) { m_pPowerupPickupSlider.Assign(pBody); }
    TSceneHUDBody* GetOrganicBar() const { return m_pOrganicBar.GetLivePtr(); }
    void SetOrganicBar(TSceneHUDBody* pBody) { m_pOrganicBar.Assign(pBody); }
    TSceneHUDBody* GetMechanicBar() const { return m_pMechanicBar.GetLivePtr(); }
    void SetMechanicBar(TSceneHUDBody* pBody) { m_pMechanicBar.Assign(pBody); }
    TSceneHUDBody* GetHealthBar() const { return m_pHealthBar.GetLivePtr(); }
    void SetHealthBar(TSceneHUDBody* pBody) { m_pHealthBar.Assign(pBody); }
    // The lists take effect at initialisation.
    TReferenceList<TSceneHUDBody>& GetSpecialPickupPlanes() { return m_SpecialPickupPlanes; }
    TReferenceList<TSceneHUDBody>& GetSpecialPickupSliders() { return m_SpecialPickupSliders; }
    TReferenceList<TSceneHUDBody>& GetLifePlanes() { return m_LifePlanes; }
    TReferenceList<TSceneHUDBody>& GetBackdrops() { return m_Backdrops; }

    // Every body of the panel in the order of the panel's fade, as built at initialisation.
    const TReferenceList<TSceneHUDBody>& GetAllBodies() const { return m_AllBodies; }
    float GetOpacity() const { return m_fOpacity; }
    float GetTargetOpacity() const { return m_fTargetOpacity; }
    float GetFadeSpeed() const { return m_fFadeSpeed; }

private:
    void Fade(const THUD& hud, const TFighterActor& fighter, float fFrameTime);
    void UpdateBars(const THUD& hud, const TFighterActor& fighter, float fFrameTime);
    // Puts the display's life texture on every life plane and shows as many as lives are left.
    void UpdateLifePlanes(const THUD& hud, const TFighterActor& fighter);
    void HidePickupPlanes();

    TRawPtr<THUD> m_pHUD;
    TRawPtr<TFighterActor> m_pFighter;
    TRawPtr<TSceneHUDBody> m_pPowerupPickupPlane;
    TRawPtr<TSceneHUDBody> m_pPowerupPickupSlider;
    TReferenceList<TSceneHUDBody> m_SpecialPickupPlanes;
    TReferenceList<TSceneHUDBody> m_SpecialPickupSliders;
    TRawPtr<TSceneHUDBody> m_pOrganicBar;
    TRawPtr<TSceneHUDBody> m_pMechanicBar;
    TRawPtr<TSceneHUDBody> m_pHealthBar;
    TReferenceList<TSceneHUDBody> m_LifePlanes;
    TReferenceList<TSceneHUDBody> m_Backdrops;

    TReferenceList<TSceneHUDBody> m_AllBodies;
    // Read from a package, whose load names every link it leaves unset.
    bool m_bReadFromPackage = false;
    float m_fOpacity = 0.0f;
    float m_fTargetOpacity = 0.0f;
    float m_fFadeSpeed = 0.0f;
};
