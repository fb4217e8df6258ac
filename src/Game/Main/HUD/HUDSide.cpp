/*
 * Runs one player's panel in two stages. Initialize gathers the panel's bodies into one flat list,
 * and Update, once a frame, fades that list as a whole and then moves the bars and sets which
 * planes show. The rates and the life texture are read from the display on each step, so a change
 * there takes effect on the next frame. Opacity and each bar's shift carry over from frame to
 * frame, as every step starts from the last result.
 */
#include "Game/Main/HUD/HUDSide.h"

#include "Game/Graphics/AtomicIterator.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/HUD/HUD.h"
#include "TAV/Core/Assert.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <algorithm>

TAV_IMPLEMENT_CLASS(THUDSide, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(THUDSide, TInstance);

// The package sets the links; the debug browser only shows them.
TAV_PROPERTIES(THUDSide) {
    TAV_REQUIRED_PROPERTY(POINTER, "HUD", GetHUD);
    TAV_REQUIRED_PROPERTY(POINTER, "Fighter", GetFighter);
    TAV_REQUIRED_PROPERTY(POINTER, "PowerupPickupPlane", GetPowerupPickupPlane);
    TAV_REQUIRED_PROPERTY(POINTER, "PowerupPickupSlider", GetPowerupPickupSlider);
    TAV_LIST_PROPERTY(POINTER, "SpecialPickupPlanes", GetSpecialPickupPlanes);
    TAV_LIST_PROPERTY(POINTER, "SpecialPickupSliders", GetSpecialPickupSliders);
    TAV_REQUIRED_PROPERTY(POINTER, "OrganicBar", GetOrganicBar);
    TAV_REQUIRED_PROPERTY(POINTER, "MechanicBar", GetMechanicBar);
    TAV_REQUIRED_PROPERTY(POINTER, "HealthBar", GetHealthBar);
    TAV_LIST_PROPERTY(POINTER, "LifePlanes", GetLifePlanes);
    TAV_LIST_PROPERTY(POINTER, "Backdrops", GetBackdrops);
}

namespace {

// A bar's shift moves part of the way to half its value, and stays within 0..0.5.
void FollowValue(TSceneHUDBody* pBar, float fValue, float fRate, float fFrameTime)
{
    if (pBar == nullptr)
        return;
    const float fShift = pBar->GetTextureShift();
    // With value 1, shift 0, rate 0.7 and a frame of 0.1 s the shift becomes 0 + 0.5 * 0.07 =
    // 0.035. The step shrinks as the gap closes.
    const float fNext = fShift + (fValue / 2.0f - fShift) * fRate * fFrameTime;
    // When rate times frame time exceeds 1 the step overshoots its goal; the clamp keeps the
    // result within the bar's range.
    pBar->SetTextureShift(std::clamp(fNext, 0.0f, 0.5f));
}

// Dresses every material of the plane's model in the texture. The display draws one material a
// part; a model with more (which its body names) shows the texture on each.
void PutOnTexture(TSceneHUDBody* pPlane, RwTexture* pTexture)
{
    TAtomicIterator atomics(pPlane->GetRpClump());
    while (atomics.Next()) {
        RpGeometry* pGeometry = RpAtomicGetGeometry(atomics.Get());
        // An atomic without geometry ends the loop at once and the next atomic is tried.
        for (int32_t i = 0; pGeometry != nullptr && i < RpGeometryGetNumMaterials(pGeometry); ++i) {
            RpMaterial* pMaterial = RpGeometryGetMaterial(pGeometry, i);
            // This runs every frame, so a material that already wears the texture is left
            // untouched.
            if (RpMaterialGetTexture(pMaterial) != pTexture)
                RpMaterialSetTexture(pMaterial, pTexture);
        }
    }
}

} // namespace

template <class TArchive>
void THUDSide::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "HUD", m_pHUD);
    ExchangeNamedValue(pArchive, "Fighter", m_pFighter);
    ExchangeNamedValue(pArchive, "PowerupPickupPlane", m_pPowerupPickupPlane);
    ExchangeNamedValue(pArchive, "PowerupPickupSlider", m_pPowerupPickupSlider);
    ExchangeNamedValue(pArchive, "SpecialPickupPlanes", "Item", m_SpecialPickupPlanes);
    ExchangeNamedValue(pArchive, "SpecialPickupSliders", "Item", m_SpecialPickupSliders);
    ExchangeNamedValue(pArchive, "OrganicBar", m_pOrganicBar);
    ExchangeNamedValue(pArchive, "MechanicBar", m_pMechanicBar);
    ExchangeNamedValue(pArchive, "HealthBar", m_pHealthBar);
    ExchangeNamedValue(pArchive, "LifePlanes", "Item", m_LifePlanes);
    ExchangeNamedValue(pArchive, "Backdrops", "Item", m_Backdrops);
}

// The accessors of these two links are defined here because HUD.h includes HUDSide.h, which
// therefore only forward-declares the classes.
THUD* THUDSide::GetHUD() const { return m_pHUD.GetLivePtr(); }

void THUDSide::SetHUD(THUD* pHUD) { m_pHUD.Assign(pHUD); }

TFighterActor* THUDSide::GetFighter() const { return m_pFighter.GetLivePtr(); }

void THUDSide::SetFighter(TFighterActor* pFighter) { m_pFighter.Assign(pFighter); }

void THUDSide::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // Kept for Update and UpdateBars, which pass it along whenever they look up a link.
    m_bReadFromPackage = bPropertiesRead;
    TAV_ASSERT(m_SpecialPickupPlanes.size() == 4);
    TAV_ASSERT(m_SpecialPickupSliders.size() == 4);
    TAV_ASSERT(m_LifePlanes.size() == 4);

    // Emptied first, so that a second initialisation does not list a body twice. A body linked
    // later is not faded until this runs again.
    m_AllBodies.clear();
    auto add = [this](TSceneHUDBody* pBody) {
        if (pBody != nullptr)
            m_AllBodies.push_back(pBody);
    };
    add(GetPowerupPickupPlane());
    add(GetPowerupPickupSlider());
    // Plane and slider alternate slot by slot. A list shorter than four yields null here, which
    // add drops, and entries past the fourth are ignored.
    for (size_t i = 0; i < NUM_SLOTS; ++i) {
        add(i < m_SpecialPickupPlanes.size() ? m_SpecialPickupPlanes[i] : nullptr);
        add(i < m_SpecialPickupSliders.size() ? m_SpecialPickupSliders[i] : nullptr);
    }
    add(GetOrganicBar());
    add(GetMechanicBar());
    add(GetHealthBar());
    for (size_t i = 0; i < std::min(m_LifePlanes.size(), NUM_SLOTS); ++i)
        add(m_LifePlanes[i]);
    for (TSceneHUDBody* pBackdrop : m_Backdrops)
        add(pBackdrop);
}

void THUDSide::Update(float fFrameTime)
{
    const THUD* pHUD = m_pHUD.GetUnlessNamedAtLoad(m_bReadFromPackage);
    const TFighterActor* pFighter = m_pFighter.GetUnlessNamedAtLoad(m_bReadFromPackage);
    // Without both links the whole step is skipped, so opacity, bars and visibility stay as they
    // were.
    if (pHUD == nullptr || pFighter == nullptr)
        return;
    Fade(*pHUD, *pFighter, fFrameTime);
    if (TSceneHUDBody* pPlane = GetPowerupPickupPlane())
        pPlane->SetVisible(false);
    UpdateBars(*pHUD, *pFighter, fFrameTime);
    UpdateLifePlanes(*pHUD, *pFighter);
    HidePickupPlanes();
}

// At a fade-in rate of 0.5 and frames of 0.1 s, opacity goes from 0 to 0.05 and then to 0.0975. At
// a fade-out rate of 4 it falls from 1 to 0.6 and then to 0.36.
void THUDSide::Fade(const THUD& hud, const TFighterActor& fighter, float fFrameTime)
{
    if (fighter.GetIsEnabled()) {
        m_fTargetOpacity = 1.0f;
        m_fFadeSpeed = hud.GetSideFadeInSpeed();
    } else {
        m_fTargetOpacity = 0.0f;
        m_fFadeSpeed = hud.GetSideFadeOutSpeed();
    }
    // A proportional approach: fast at first, slower near the target.
    m_fOpacity += (m_fTargetOpacity - m_fOpacity) * fFrameTime * m_fFadeSpeed;
    // A long frame can step past the target: at rate 4 and 0.3 s, opacity 1 would become -0.2, and
    // is held at 0.
    m_fOpacity = std::clamp(m_fOpacity, 0.0f, 1.0f);
    for (TSceneHUDBody* pBody : m_AllBodies)
        if (pBody != nullptr)
            pBody->SetBlendColor({1.0f, 1.0f, 1.0f, m_fOpacity});
}

void THUDSide::UpdateBars(const THUD& hud, const TFighterActor& fighter, float fFrameTime)
{
    const float fRate = hud.GetSliderChangeSpeed();
    TSceneHUDBody* pOrganicBar = m_pOrganicBar.GetUnlessNamedAtLoad(m_bReadFromPackage);
    TSceneHUDBody* pMechanicBar = m_pMechanicBar.GetUnlessNamedAtLoad(m_bReadFromPackage);
    TSceneHUDBody* pHealthBar = m_pHealthBar.GetUnlessNamedAtLoad(m_bReadFromPackage);
    // For a fighter without mutation levels these two bars keep their last shift, while the health
    // bar still follows.
    if (const TMutationLevel* pMutation = fighter.GetMutationLevel()) {
        FollowValue(pOrganicBar, pMutation->GetNormalizedOrganicLevel(), fRate, fFrameTime);
        FollowValue(pMechanicBar, pMutation->GetNormalizedMechanicLevel(), fRate, fFrameTime);
    }
    FollowValue(pHealthBar, fighter.GetHealth(), fRate, fFrameTime);
}

void THUDSide::UpdateLifePlanes(const THUD& hud, const TFighterActor& fighter)
{
    // The same limit as in Initialize, so a plane past the fourth is neither faded nor shown or
    // hidden here.
    const size_t nPlanes = std::min(m_LifePlanes.size(), NUM_SLOTS);
    for (size_t i = 0; i < nPlanes; ++i) {
        TSceneHUDBody* pPlane = m_LifePlanes[i];
        if (pPlane == nullptr)
            continue;
        // Every frame: a plane whose model another user re-dressed wears the life texture again.
        if (RwTexture* pTexture = hud.GetLifeTexture())
            PutOnTexture(pPlane, pTexture);
        // With two lives left, planes 0 and 1 show and 2 and 3 hide. An empty entry still uses up
        // its index, so no later plane takes its place.
        pPlane->SetVisible(static_cast<int32_t>(i) < fighter.GetNumLivesLeft());
    }
}

// Repeated each frame, so a plane that something else made visible is hidden again at the next
// update.
void THUDSide::HidePickupPlanes()
{
    for (size_t i = 0; i < std::min(m_SpecialPickupPlanes.size(), NUM_SLOTS); ++i)
        if (TSceneHUDBody* pPlane = m_SpecialPickupPlanes[i])
            pPlane->SetVisible(false);
}
